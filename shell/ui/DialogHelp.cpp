// Dialog help through a replaceable host.
#include "shell/ui/DialogHelp.h"

#include "platform/qt/QtText.h"
#include "shell/HelpTopics.h"
#include "shell/ui/MainFrame.h"
#include "views/FrameState.h"

#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWhatsThis>

namespace qv {
namespace {

// Default help host. When the main frame target is a CMainFrame, the topic opens through its
// WinHelp. Otherwise the topic's text is converted from cp1252 and shown as a What's This tip at
// the mouse pointer. The second argument, pop-up or not, is not used here.
void ShowThroughFrame(uint32_t topic, bool)
{
    if (auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget())) {
        frame->WinHelp(topic);
        return;
    }
    QWhatsThis::showText(QCursor::pos(), FromCp1252(HelpTopicText(topic)));
}

// A function-local static, so the host exists on first use. It starts as ShowThroughFrame, and
// every help call reads it at the moment of the call.
DialogHelpHost& Host()
{
    static DialogHelpHost host = ShowThroughFrame;
    return host;
}

// F1 on a control that has a help topic shows that control's help and ends the key there. Every
// other key, and F1 on a control with no topic, goes on as usual.
class ControlHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return QObject::eventFilter(watched, event);
        // The key reaches the control that has the keyboard focus.
        auto* control = qobject_cast<QWidget*>(watched);
        // A control with no topic leaves F1 to the dialog's own handling instead of swallowing it.
        if (ControlHelpTopic(control) == 0)
            return QObject::eventFilter(watched, event);
        ShowControlHelp(control);
        return true;
    }
};

} // namespace

// Returns the host it replaces so a caller can put it back later. An empty host restores
// ShowThroughFrame, so Host() always holds something to call.
DialogHelpHost SetDialogHelpHost(DialogHelpHost host)
{
    DialogHelpHost previous = Host();
    Host() = host ? std::move(host) : DialogHelpHost(ShowThroughFrame);
    return previous;
}

// The bool tells the host whether the help is for the whole dialog (false) or a pop-up for a
// single control (true).
void ShowDialogHelp(uint32_t topic) { Host()(topic, false); }
void ShowPopupHelp(uint32_t topic) { Host()(topic, true); }

// Walks from the widget up through its parents. The first widget whose object name reads as a
// nonzero unsigned number gives kHelpCommandBase plus that number. For example, the Help button
// named "9" gives kHelpCommandBase + 9. A name such as "1105grid" does not parse, so the walk
// moves on to the parent. Returns 0 for null input or when no widget in the chain has a number.
uint32_t ControlHelpTopic(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        bool ok = false;
        uint32_t id = widget->objectName().toUInt(&ok);
        if (ok && id != 0)
            return kHelpCommandBase + id;
    }
    return 0;
}

void ShowControlHelp(const QWidget* control)
{
    if (uint32_t topic = ControlHelpTopic(control))
        Host()(topic, true);
}

// Safe to call more than once: a second call finds the named filter and returns. The filter is
// owned by the dialog. It watches only the children that exist at this call, so widgets added
// later get no F1 help.
void InstallControlHelp(QDialog& dialog)
{
    // The filter has no meta-object of its own, so it is found by its name.
    static const QString kName = QStringLiteral("controlHelpFilter");
    if (dialog.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ControlHelpFilter(&dialog);
    filter->setObjectName(kName);
    dialog.installEventFilter(filter);
    for (QWidget* child : dialog.findChildren<QWidget*>())
        child->installEventFilter(filter);
}

// A null helpButton still gets control help, but no dialog-level help and no closing of help when
// the dialog finishes.
void InstallDialogHelp(QDialog& dialog, uint32_t topic, QPushButton* helpButton)
{
    if (helpButton) {
        QObject::connect(helpButton, &QPushButton::clicked, &dialog, [topic] { ShowDialogHelp(topic); });
        // The dialog's topic says nothing once the dialog is gone.
        QObject::connect(&dialog, &QDialog::finished, &dialog, [topic] {
            if (auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget()))
                frame->CloseHelp(topic);
        });
    }
    InstallControlHelp(dialog);
}

// The names "1", "2" and "9" are what ControlHelpTopic reads for each button's help. The box is
// parented to the dialog but not placed in any layout, so the caller has to place it.
QDialogButtonBox* OkCancelHelpButtons(QDialog& dialog, uint32_t helpTopic)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    box->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("9"));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    InstallDialogHelp(dialog, helpTopic, box->button(QDialogButtonBox::Help));
    return box;
}

} // namespace qv

// Qt implementations of the platform hosts.
#include "platform/qt/QtPlatform.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/KeptLines.h"
#include "platform/qt/QtDisplay.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtReportPrinter.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <clocale>
#include <vector>

namespace qv {
namespace {

std::vector<QMessageBox::StandardButton> ButtonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::Ok: return {B::Ok};
    case MsgButtons::OkCancel: return {B::Ok, B::Cancel};
    case MsgButtons::YesNo: return {B::Yes, B::No};
    case MsgButtons::YesNoCancel: return {B::Yes, B::No, B::Cancel};
    case MsgButtons::RetryCancel: return {B::Retry, B::Cancel};
    case MsgButtons::AbortRetryIgnore: return {B::Abort, B::Retry, B::Ignore};
    }
    return {B::Ok};
}

MsgAnswer AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Ok;
    }
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The program's main window: the visible top-level main window, else none.
QWidget* ProgramMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

} // namespace

// A window that deletes itself when it closes (a modeless dialog on its timer, a view) would take
// the box with it while the box runs its loop: its parent window owns the box instead. Just after a
// dialog closes no window is active yet: the dialog still running, else the main window, owns it,
// or an unowned box could sit behind a main window kept on top and the program would look hung.
QWidget* MessageBoxOwner(QWidget* window)
{
    if (!window)
        window = QApplication::activeModalWidget();
    if (!window)
        window = ProgramMainWindow();
    while (window && window->testAttribute(Qt::WA_DeleteOnClose))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

namespace {

class QtMessageBoxHost : public MessageBoxHost {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        // On the heap and watched: should its owner go all the same, the box goes with it and the
        // answer is the one its close button gives.
        QPointer<QMessageBox> box = new QMessageBox(MessageBoxOwner(QApplication::activeWindow()));
        box->setWindowTitle(request.caption.empty() ? QStringLiteral("Quorvantis") : FromCp1252(request.caption));
        box->setText(FromCp1252(request.text));
        // A text broken into lines by its writer keeps those lines.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setMinimumWidth(KeptLinesWidth(label->fontMetrics(), label->text(), 0, 560));
        box->setIcon(IconOf(request.icon));
        auto buttons = ButtonsOf(request.buttons);
        for (auto b : buttons)
            box->addButton(b);
        const size_t index = size_t(DefaultButtonIndex(request));
        box->setDefaultButton(buttons[index]);
        // The close button and Escape answer as Cancel where there is one, else as No, else as the
        // default: taking a question away never answers Yes to it.
        const QMessageBox::StandardButton escape = box->button(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                   : box->button(QMessageBox::No)   ? QMessageBox::No
                                                                                    : buttons[index];
        box->setEscapeButton(escape);
        const int result = ExecHeld(*box);
        if (!box)
            return AnswerOf(escape);
        delete box;
        return AnswerOf(result);
    }
};

} // namespace

MessageBoxHost& QtMessageBoxes()
{
    static QtMessageBoxHost host;
    return host;
}

void KeepCNumberForm() { std::setlocale(LC_NUMERIC, "C"); }

void InstallQtPlatform()
{
    KeepCNumberForm();
    SetMessageBoxHost(&QtMessageBoxes());
    static QtDisplayHost display;
    SetDisplayHost(&display);
    InstallFaceSubstitutes();
    InstallQtReportPrinter();
    SetBeepHandler([] { QApplication::beep(); });
    SetPostWakeup([] {
        QMetaObject::invokeMethod(qApp, [] { DeliverPostedMessages(); }, Qt::QueuedConnection);
    });
}

} // namespace qv

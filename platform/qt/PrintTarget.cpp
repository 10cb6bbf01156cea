// The check of a print's output file, in the print dialog and after any dialog.
#include "platform/qt/PrintTarget.h"

#include "platform/FileRead.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace qv {
namespace {

void RefuseFile() { ShowMessage("Unable to create file", {}, MsgButtons::Ok, MsgIcon::Exclamation); }

std::filesystem::path FilePath(const QString& name) { return QFile::encodeName(name).toStdString(); }

void CheckFileFirst(QPrintDialog& dialog)
{
    // The output file's field, enabled while the dialog prints to a file.
    const auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (file && file->isEnabled() && HoldsOtherThanAFile(FilePath(file->text()))) {
        RefuseFile();
        return;
    }
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
}

// The preview makes its print dialog when its Print button is pressed. A child is watched from the
// moment it is added, while it is still being made, and a print dialog is guarded as it shows.
class PreviewPrintGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QPrintDialog*>(watched))
                GuardPrintDialog(*dialog);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool PrintTargetUsable(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty() || RegularFileWritable(FilePath(file)))
        return true;
    RefuseFile();
    return false;
}

// The dialog's own check is replaced by ours, which hands over to it. Where the dialog has no such
// check (or it is replaced already) the button is left as it is, and the check after the dialog
// still stands.
void GuardPrintDialog(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (buttons && QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] { CheckFileFirst(dialog); });
}

void GuardPreviewPrinting(QPrintPreviewDialog& preview)
{
    preview.installEventFilter(new PreviewPrintGuard(&preview));
}

CPrintDialog::CPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    GuardPrintDialog(*this);
}

} // namespace qv

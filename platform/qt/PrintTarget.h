// The file a print goes to when the user prints to a file: only one the printer can write at once.
#pragma once

#include <QPrintDialog>

class QPrinter;
class QPrintPreviewDialog;

namespace qv {

// Whether the printer may start. A print to a file needs an ordinary file at the name the user
// typed, or none yet: the printer's own open of a pipe would hold the window until a reader came,
// and a device or a folder would lose the pages unseen. A refusal says "Unable to create file".
bool PrintTargetUsable(const QPrinter& printer);

// Makes a print dialog's Print button refuse an output file that is a pipe, a device or a folder
// with the same message, leaving the dialog open, before the dialog's own check of its fields: that
// check opens the file, and on a pipe would wait until a reader came.
void GuardPrintDialog(QPrintDialog& dialog);

// The same for the print dialog a preview opens from its Print button.
void GuardPreviewPrinting(QPrintPreviewDialog& preview);

// The print dialog of the program's prints, guarded.
class CPrintDialog : public QPrintDialog {
public:
    CPrintDialog(QPrinter* printer, QWidget* parent);
};

} // namespace qv

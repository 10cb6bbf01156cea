// The breadth build's progress dialog: shown centred, advanced by the build, painted as it goes.
#include "chartmodel/ui/SeriesProgressDialog.h"

#include "shell/ui/ProgressDlg.h"

#include <QApplication>

namespace qv {
namespace {

// Only the dialog is painted: the build runs inside a chart's painting, and events dispatched from
// there would paint the frame's windows again inside that painting (and end it in a crash).
void Paint(CProgressDlg& dialog)
{
    dialog.repaint();
}

} // namespace

SeriesProgressDialog::SeriesProgressDialog() = default;
SeriesProgressDialog::~SeriesProgressDialog() = default;

void SeriesProgressDialog::Open(const std::string& title)
{
    dialog_ = std::make_unique<CProgressDlg>(QApplication::activeWindow());
    dialog_->caption = QString::fromLatin1(title.c_str());
    dialog_->autoStart = false;
    dialog_->centre = true;
    dialog_->show();
    Paint(*dialog_);
}

void SeriesProgressDialog::SetPosition(int percent)
{
    if (!dialog_)
        return;
    dialog_->SetPos(percent);
    Paint(*dialog_);
}

void SeriesProgressDialog::Close()
{
    dialog_.reset();
}

void InstallSeriesProgressDialog()
{
    static SeriesProgressDialog dialog;
    SetSeriesProgress(&dialog);
}

} // namespace qv

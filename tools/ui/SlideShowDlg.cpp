// The slide-show dialog.
#include "tools/ui/SlideShowDlg.h"

#include "platform/MessageBox.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Help topic that InstallDialogHelp ties to this dialog's Help button.
constexpr uint32_t kHelpTopic = 0x20000 + 673;

} // namespace

// Both widgets are parented to the dialog. seconds_ and loop_ start as the caller's values and
// change only in a successful accept, so a cancelled dialog reports them unchanged.
CSlideShow::CSlideShow(double seconds, bool loop, QWidget* parent)
    : QDialog(parent), delay_(new QLineEdit(this)), loopBox_(new QCheckBox(QStringLiteral("Loop at end of list"), this)),
      seconds_(seconds), loop_(loop)
{
    setObjectName(QStringLiteral("673"));
    setWindowTitle(QStringLiteral("Slide show"));
    delay_->setObjectName(QString::number(kDelay));
    loopBox_->setObjectName(QString::number(kLoop));
    delay_->setText(ShortFigureText(seconds, 3));
    delay_->setMaximumWidth(80);
    // TakeNumber gets the same kShortest and kLongest bounds that accept checks, plus the 3 used
    // to format the starting text.
    TakeNumber(*delay_, kShortest, kLongest, 3);
    loopBox_->setChecked(loop);
    auto* about = new QLabel(
        QStringLiteral("The slide show will go through the current view or portfolio showing the chart for each share."), this);
    about->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Delay between shares"), this));
    row->addWidget(delay_);
    row->addWidget(new QLabel(QStringLiteral("sec."), this));
    row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* start = buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("1"));
    start->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    // Start goes through the overridden accept, which can refuse to close. Cancel goes straight to
    // QDialog::reject with no check.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSlideShow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallDialogHelp(*this, kHelpTopic, help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(row);
    layout->addWidget(loopBox_);
    layout->addWidget(new QLabel(QStringLiteral("NOTE: The 'ESC' key stops the slide show."), this));
    layout->addWidget(buttons);
}

void CSlideShow::accept()
{
    // A field that holds no number gives an empty optional, and the !typed test rejects it before
    // the 0 from value_or is used. Any value outside kShortest..kLongest takes the same path: a
    // warning, then focus and selection return to the field, and the dialog stays open.
    const std::optional<double> typed = NumberInField(*delay_);
    const double seconds = typed.value_or(0);
    if (!typed || seconds < kShortest || seconds > kLongest) {
        ShowMessage("Please enter a number between 0.1 and 60.", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        delay_->setFocus();
        delay_->selectAll();
        return;
    }
    // Reached only with an in-range value. The fields are stored before QDialog::accept so they
    // are ready when the modal run returns.
    seconds_ = seconds;
    loop_ = loopBox_->isChecked();
    QDialog::accept();
}

// seconds and loop are in/out: they seed the dialog and are overwritten only when it is accepted.
// The function returns false, leaving both untouched, on any other result.
bool RunSlideShowDialog(double& seconds, bool& loop)
{
    CSlideShow dialog(seconds, loop, QApplication::activeWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    seconds = dialog.seconds();
    loop = dialog.loop();
    return true;
}

} // namespace qv

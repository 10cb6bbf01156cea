// The one-day price editor.
#include "tools/ui/EditDayPriceDlg.h"

#include "chartmodel/EodPriceEdit.h"
#include "chartmodel/TrainingMode.h"
#include "core/DateText.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace qv {
namespace {

// Row labels for the grid. Index i here, kFields[i] and the field id kOpen + i must all keep the
// same order: open, high, low, close, volume.
constexpr const char* kNames[5] = {"Open", "High", "Low", "Close", "Volume"};

// Member pointers read and written as day.*kFields[i]. Indexes 0 to 3 are the prices; index 4 is
// volume, which the constructor shows with no decimals and PriceLeft does not read.
float DayRecord::*const kFields[5] = {&DayRecord::open, &DayRecord::high, &DayRecord::low, &DayRecord::close,
                                      &DayRecord::volume};

// Upper bound passed to TakeNumber for all five fields, volume included.
constexpr double kMostFieldValue = 1e15;

// Prices show with two decimals and volume with none, so a volume of 1500 reads "1500" and a price
// of 3.5 reads with two decimals.
QString Value(float v, bool volume) { return FigureText(double(v), volume ? 0 : 2); }

// Each warning may be turned off for good.
bool& WarningsOff()
{
    // A function-local static, so once the user turns warnings off they stay off for the rest of
    // the run and for every later dialog.
    static bool off = false;
    return off;
}

// "Editing the Opening price above the High will update the High price also." and the like; the high
// or low then moves to the price. Only the open, only the close, or both are looked at.
void KeepInsideHighAndLow(DayRecord& day, std::initializer_list<bool> prices = {true, false})
{
    // The return of SuppressibleInfo becomes the off flag, so once it returns true no later
    // warning is shown. With no SuppressibleInfo set, nothing is shown and the flag stays false.
    auto warn = [](const char* which, bool above) {
        if (WarningsOff())
            return;
        char text[160];
        std::snprintf(text, sizeof text, "Editing the %s price %s the %s will update the %s price also.", which,
                      above ? "above" : "below", above ? "High" : "Low", above ? "High" : "Low");
        WarningsOff() = SuppressibleInfo() ? SuppressibleInfo()(text) : false;
    };
    // A true entry checks the open and a false entry checks the close. The default checks both,
    // open first: with high 11, open 12 and close 13, the high moves to 12 and then to 13, with
    // two warnings.
    for (const bool open : prices) {
        const float price = open ? day.open : day.close;
        const char* which = open ? "Opening" : "Closing";
        if (price > day.high) {
            warn(which, true);
            day.high = price;
        }
        // A price of 0 never lowers the low; with low 5 and close 0, the low stays 5.
        if (price < day.low && price > 0) {
            warn(which, false);
            day.low = price;
        }
    }
}

} // namespace

CEditDayPriceDlg::CEditDayPriceDlg(const DayPriceEdit& edit, QWidget* parent)
    : QDialog(parent), edit_(edit), saved_(new QRadioButton(QStringLiteral("Values will be saved"), this)),
      temporary_(new QRadioButton(QStringLiteral("Values are temporary"), this))
{
    setObjectName(QStringLiteral("27278"));
    setWindowTitle(QStringLiteral("Edit Prices for ") + FromCp1252(edit_.shareName));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Edited Values"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Original Values"), this), 0, 2);
    for (int i = 0; i < 5; ++i) {
        const bool volume = i == 4;
        // Each field starts with the edited value; the original value only appears as the label in
        // column 2.
        fields_[i] = new QLineEdit(Value(edit_.edited.*kFields[i], volume), this);
        // The object names run from kOpen to kVolume in array order, the same mapping that field()
        // uses by subtracting kOpen.
        fields_[i]->setObjectName(QString::number(kOpen + i));
        TakeNumber(*fields_[i], 0, kMostFieldValue, 4);
        // Only the open (0) and close (3) fields react on leaving; high, low and volume are not
        // checked until OK.
        if (i == 0 || i == 3)
            connect(fields_[i], &QLineEdit::editingFinished, this, [this, open = i == 0] { PriceLeft(open); });
        grid->addWidget(new QLabel(QString::fromLatin1(kNames[i]), this), i + 1, 0);
        grid->addWidget(fields_[i], i + 1, 1);
        grid->addWidget(new QLabel(Value(edit_.original.*kFields[i], volume), this), i + 1, 2);
    }
    auto* date = new QLabel(QString::fromStdString(FormatDateWithDay(edit_.edited.date)), this);
    date->setObjectName(QString::number(kDate));
    // The status is worked out once, at construction, and does not follow later typing.
    auto* status = new QLabel(PriceRecordDiffers(&edit_.edited, &edit_.original) ? QStringLiteral("Edited")
                                                                                   : QStringLiteral("Not edited"),
                              this);
    status->setObjectName(QString::number(kStatus));
    saved_->setObjectName(QString::number(kSaved));
    temporary_->setObjectName(QString::number(kTemporary));
    auto* group = new QButtonGroup(this);
    group->addButton(saved_);
    group->addButton(temporary_);
    (edit_.saved ? saved_ : temporary_)->setChecked(true);
    temporary_->setEnabled(edit_.temporaryAllowed);
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, 0x20000 + 27278);
    QPushButton* reset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ActionRole);
    reset->setObjectName(QString::number(kReset));
    QPushButton* resetAll = buttons->addButton(QStringLiteral("Reset All"), QDialogButtonBox::ActionRole);
    resetAll->setObjectName(QString::number(kResetAll));
    // Reset and ResetAll also close the dialog as accepted, with a different answer_, so callers
    // must read answer() and not only the accepted result.
    connect(reset, &QPushButton::clicked, this, &CEditDayPriceDlg::Reset);
    connect(resetAll, &QPushButton::clicked, this, &CEditDayPriceDlg::ResetAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(date);
    layout->addLayout(grid);
    layout->addWidget(saved_);
    layout->addWidget(temporary_);
    layout->addWidget(status);
    layout->addWidget(buttons);
}

QLineEdit* CEditDayPriceDlg::field(int id) const
{
    // kOpen (4037) gives fields_[0] and kVolume (4041) gives fields_[4]; any other id, kDate for
    // one, gives null.
    return id >= kOpen && id <= kVolume ? fields_[id - kOpen] : nullptr;
}

void CEditDayPriceDlg::PriceLeft(bool open)
{
    // Starting from the stored record keeps the date and volume, which this method does not read.
    DayRecord day = edit_.edited;
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> typed = NumberInField(*fields_[i]);
        // An empty, unreadable or negative price ends the check silently and leaves every field as
        // typed.
        if (!typed || *typed < 0)
            return; // the field's own check at OK tells
        day.*kFields[i] = float(*typed);
    }
    // The copy lets the changes made by KeepInsideHighAndLow be found by comparing against it.
    const DayRecord before = day;
    // Only the field just left is checked, so leaving the open never warns about the close.
    KeepInsideHighAndLow(day, {open});
    // The moved high or low shows the price as it was typed, so that OK reads the same figure.
    const QString typed = fields_[open ? 0 : 3]->text().trimmed();
    // With high 12 and open typed as " 12.5 ", the high field becomes "12.5", the trimmed text,
    // not a reformatted float.
    if (day.high != before.high)
        fields_[1]->setText(typed);
    if (day.low != before.low)
        fields_[2]->setText(typed);
}

void CEditDayPriceDlg::accept()
{
    DayRecord day = edit_.edited;
    // All five fields are checked in order. The first bad one gets focus and the dialog stays open
    // with edit_ unchanged.
    for (int i = 0; i < 5; ++i) {
        const std::optional<double> typed = NumberInField(*fields_[i]);
        // value_or avoids the exception that value() would throw on an empty optional; the !typed
        // test still rejects that case.
        const float value = float(typed.value_or(0));
        if (!typed || value < 0) {
            ShowMessage("Please type a number of 0 or more", {}, MsgButtons::Ok, MsgIcon::Exclamation);
            fields_[i]->setFocus();
            return;
        }
        day.*kFields[i] = value;
    }
    // Both the open and the close are checked again, because high or low may have been typed after
    // the price field was left.
    KeepInsideHighAndLow(day);
    // edit_ changes only here, so Cancel, Reset and ResetAll leave it as it was passed in.
    edit_.edited = day;
    edit_.saved = saved_->isChecked();
    answer_ = DayPriceAnswer::Ok;
    QDialog::accept();
}

void CEditDayPriceDlg::Reset()
{
    answer_ = DayPriceAnswer::Reset;
    QDialog::accept();
}

void CEditDayPriceDlg::ResetAll()
{
    // Answering Cancel to the question leaves the dialog open.
    if (ShowMessage(kPriceEditResetQuestion, {}, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return;
    answer_ = DayPriceAnswer::ResetAll;
    QDialog::accept();
}

DayPriceAnswer RunEditDayPrice(DayPriceEdit& edit)
{
    CEditDayPriceDlg dialog(edit, QApplication::activeWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return DayPriceAnswer::Cancel;
    // On Reset or ResetAll, edit_ still holds the constructor's copy, so the caller's record comes
    // back with its values unchanged.
    edit = dialog.edit();
    return dialog.answer();
}

} // namespace qv

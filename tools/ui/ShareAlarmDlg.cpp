// The share alarm editor.
#include "tools/ui/ShareAlarmDlg.h"

#include "core/DateText.h"
#include "core/FormatValue.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/SettingRecordStore.h"
#include "core/SystemDate.h"
#include "lists/ui/ColumnDialogs.h"
#include "portfolio/AlarmPortfolios.h"
#include "platform/qt/QtText.h"
#include "portfolio/PresetPortfolios.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "tools/options/ui/OptionPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

// The help topic passed to OkCancelHelpButtons.
constexpr uint32_t kHelpTopic = 0x20000 + 560;
// These are the upper limits of the fields' validators. Read checks against the same limits,
// except falls and stop-loss, which it caps at 99.99.
constexpr double kMostPrice = 1e7, kMostPercent = 1000;
// Read stores day counts in uint8_t, and 255 is the largest value that fits.
constexpr int kMostDays = 255;
constexpr int kFieldDecimals = 4;

// The id becomes the field's object name, and the width caps how wide it can grow.
QLineEdit* Field(QWidget* parent, int id, int width = 60)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaximumWidth(width);
    return edit;
}

// The fields' room: what each alarm takes is checked on OK, with its own message.
QLineEdit* PriceField(QWidget* parent, int id)
{
    QLineEdit* edit = Field(parent, id);
    // While typing, the field takes values from 0 to kMostPrice with up to four decimals. Read
    // then requires at least 0.0001.
    TakeNumber(*edit, 0, kMostPrice, kFieldDecimals);
    return edit;
}

QLineEdit* PercentField(QWidget* parent, int id)
{
    QLineEdit* edit = Field(parent, id, 50);
    // While typing, the field takes up to 1000, and Read narrows falls and stop-loss to 99.99.
    TakeNumber(*edit, 0, kMostPercent, kFieldDecimals);
    return edit;
}

QLineEdit* DaysField(QWidget* parent, int id)
{
    QLineEdit* edit = Field(parent, id, 40);
    // The day fields take whole numbers from 1 to 255, the range Read checks again.
    TakeWholeNumber(*edit, 1, kMostDays);
    return edit;
}

QCheckBox* Box(QWidget* parent, int id, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

// At most four places and never an exponent, which the fields do not take ("1.23457e+06" would
// also have stored 1234570 for a price of 1234567).
QString Number(float v) { return ShortFigureText(v, kFieldDecimals); }

} // namespace

CShareAlarmDlg::CShareAlarmDlg(const QString& name, const QString& code, const QString& priceLine,
                               const ShareAlarmRecord& record, PackedDate today, QWidget* parent)
    : QDialog(parent), record_(record), today_(today)
{
    setObjectName(QStringLiteral("560"));
    setWindowTitle(QStringLiteral("Set or edit alarms for %1 (%2)").arg(name, code));
    auto* fixed = new QGroupBox(QStringLiteral(" Fixed price "), this);
    increaseOn_ = Box(fixed, kIncreaseOn, QStringLiteral("Price increases to"));
    increase_ = PriceField(fixed, kIncreaseLevel);
    decreaseOn_ = Box(fixed, kDecreaseOn, QStringLiteral("Price decreases to"));
    decrease_ = PriceField(fixed, kDecreaseLevel);
    auto* fixedGrid = new QGridLayout(fixed);
    fixedGrid->addWidget(increaseOn_, 0, 0);
    fixedGrid->addWidget(increase_, 0, 1);
    fixedGrid->addWidget(decreaseOn_, 1, 0);
    fixedGrid->addWidget(decrease_, 1, 1);

    // Builds a group of three rows and writes them into the given array. Row i uses the id ids[i]
    // for its box, ids[i] + 1 for the percent field and ids[i] + 2 for the days field.
    auto moveBox = [this](const QString& title, const int* ids, Row* rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            rows[i] = {Box(box, ids[i], QString()), PercentField(box, ids[i] + 1), DaysField(box, ids[i] + 2)};
            grid->addWidget(rows[i].on, i, 0);
            grid->addWidget(rows[i].percent, i, 1);
            grid->addWidget(new QLabel(QStringLiteral("%  in"), box), i, 2);
            grid->addWidget(rows[i].days, i, 3);
            grid->addWidget(new QLabel(QStringLiteral("days"), box), i, 4);
        }
        return box;
    };
    QGroupBox* rises = moveBox(QStringLiteral(" Percentage increase in price "), kRiseOn, rises_);
    QGroupBox* falls = moveBox(QStringLiteral(" Percentage decrease in price "), kFallOn, falls_);

    auto* stop = new QGroupBox(QStringLiteral(" Stop-loss "), this);
    stopOn_ = Box(stop, kStopOn, QString());
    stopPercent_ = PercentField(stop, kStopPercent);
    stopCapped_ = Box(stop, kStopCapped, QStringLiteral("Down as well as up"));
    auto* stopRow = new QHBoxLayout(stop);
    stopRow->addWidget(stopOn_);
    stopRow->addWidget(stopPercent_);
    stopRow->addWidget(new QLabel(QStringLiteral("percent from high"), stop));
    stopRow->addWidget(stopCapped_);
    stopRow->addStretch();

    dealings_ = Box(this, kDealings, QStringLiteral("Directors' Dealings"));
    dateOn_ = Box(this, kDateOn, QStringLiteral("On this"));
    // The date field starts at the record's date, or at a week after today when the record has
    // none.
    date_ = MakeDialogDateField(this, 18112, record.date ? record.date : PackedDate(today + 7), "alarmDate");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateOn_);
    dateRow->addWidget(date_);
    dateRow->addWidget(new QLabel(QStringLiteral("date only"), this));
    dateRow->addStretch();
    // 16777215 is Qt's largest widget size, so the note field has no width cap.
    note_ = Field(this, kNote, 16777215);

    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kHelpTopic);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QString::number(kDefault));
    // Default fills every control from ShareAlarmRecord::Defaults(today_) but leaves record_
    // alone. Only OK replaces record_.
    connect(defaults, &QPushButton::clicked, this, &CShareAlarmDlg::SetDefaults);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(priceLine, this));
    layout->addWidget(fixed);
    auto* moves = new QHBoxLayout;
    moves->addWidget(rises);
    moves->addWidget(falls);
    layout->addLayout(moves);
    layout->addWidget(stop);
    layout->addWidget(dealings_);
    layout->addLayout(dateRow);
    layout->addWidget(new QLabel(QStringLiteral("Alarm note:"), this));
    layout->addWidget(note_);
    layout->addWidget(buttons);

    // findChildren also finds the boxes inside the group boxes, so every toggle brings the fields'
    // enabled state up to date.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, &CShareAlarmDlg::Enable);
    Show(record);
}

void CShareAlarmDlg::Show(const ShareAlarmRecord& r)
{
    // Each setChecked may run Enable through the connections. Show still calls Enable at the end,
    // so the state is correct even when no box changed.
    increaseOn_->setChecked(r.increaseOn);
    increase_->setText(Number(r.increaseLevel));
    decreaseOn_->setChecked(r.decreaseOn);
    decrease_->setText(Number(r.decreaseLevel));
    for (int i = 0; i < 3; ++i) {
        rises_[i].on->setChecked(r.riseOn[i]);
        rises_[i].percent->setText(Number(r.risePercent[i]));
        rises_[i].days->setText(WholeFigureText(r.riseDays[i]));
        falls_[i].on->setChecked(r.fallOn[i]);
        falls_[i].percent->setText(Number(r.fallPercent[i]));
        falls_[i].days->setText(WholeFigureText(r.fallDays[i]));
    }
    stopOn_->setChecked(r.stopOn);
    stopPercent_->setText(Number(r.stopPercent));
    stopCapped_->setChecked(r.stopCapped);
    dealings_->setChecked(r.dealingsOn);
    dateOn_->setChecked(r.dateOn);
    date_->date = r.date;
    date_->FormatDate(true);
    // The note is handled as Latin-1 in both directions; Read converts it back with toLatin1.
    note_->setText(QString::fromLatin1(r.note.c_str()));
    Enable();
}

void CShareAlarmDlg::SetDefaults() { Show(ShareAlarmRecord::Defaults(today_)); }

void CShareAlarmDlg::Enable()
{
    // Each field is enabled exactly when its own check box is on, and Read skips the disabled
    // ones.
    increase_->setEnabled(increaseOn_->isChecked());
    decrease_->setEnabled(decreaseOn_->isChecked());
    for (Row* rows : {rises_, falls_})
        for (int i = 0; i < 3; ++i) {
            rows[i].percent->setEnabled(rows[i].on->isChecked());
            rows[i].days->setEnabled(rows[i].on->isChecked());
        }
    stopPercent_->setEnabled(stopOn_->isChecked());
    stopCapped_->setEnabled(stopOn_->isChecked());
    date_->EnableWindow(dateOn_->isChecked());
}

bool CShareAlarmDlg::Read(ShareAlarmRecord& r)
{
    // Only the fields of alarms that are on are checked; the others keep what they held.
    auto real = [](QLineEdit* edit, double low, double high, float& out) {
        // A disabled field is skipped, so an alarm that is off keeps the value already in r, even
        // if its text would not pass the check.
        if (!edit->isEnabled())
            return true;
        // On a failed check Read returns false at once, so accept keeps the dialog open and leaves
        // record_ unchanged.
        if (!CheckRealField(edit, low, high))
            return false;
        out = float(ReadNumberField(*edit));
        return true;
    };
    auto whole = [](QLineEdit* edit, int low, int high, uint8_t& out) {
        if (!edit->isEnabled())
            return true;
        if (!CheckWholeField(edit, low, high))
            return false;
        // The range checked above is at most kMostDays, which fits in uint8_t.
        out = uint8_t(ReadWholeNumberField(*edit));
        return true;
    };
    r.increaseOn = increaseOn_->isChecked();
    r.decreaseOn = decreaseOn_->isChecked();
    // An alarm that is on must have a price of at least 0.0001, so 0 is refused.
    if (!real(increase_, 0.0001, kMostPrice, r.increaseLevel) || !real(decrease_, 0.0001, kMostPrice, r.decreaseLevel))
        return false;
    for (int i = 0; i < 3; ++i) {
        r.riseOn[i] = rises_[i].on->isChecked();
        r.fallOn[i] = falls_[i].on->isChecked();
        // The checks run in order: rise percent, rise days, fall percent, fall days. They stop at
        // the first failure. Rises accept up to kMostPercent, while falls accept only up to 99.99.
        if (!real(rises_[i].percent, 0.01, kMostPercent, r.risePercent[i]) ||
            !whole(rises_[i].days, 1, kMostDays, r.riseDays[i]) || !real(falls_[i].percent, 0.01, 99.99, r.fallPercent[i]) ||
            !whole(falls_[i].days, 1, kMostDays, r.fallDays[i]))
            return false;
    }
    r.stopOn = stopOn_->isChecked();
    r.stopCapped = stopCapped_->isChecked();
    if (!real(stopPercent_, 0.01, 99.99, r.stopPercent))
        return false;
    r.dealingsOn = dealings_->isChecked();
    r.dateOn = dateOn_->isChecked();
    // The date is read only when the date alarm is on. A typed date of 0 falls back to the date
    // the field already holds.
    if (r.dateOn) {
        const PackedDate typed = date_->ReadDate();
        r.date = typed ? typed : date_->date;
    }
    r.note = note_->text().toLatin1().toStdString();
    return true;
}

void CShareAlarmDlg::accept()
{
    // Read works on a copy, so a failed check leaves record_ as it was.
    ShareAlarmRecord r = record_;
    if (!Read(r))
        return;
    record_ = std::move(r);
    QDialog::accept();
}

bool EditShareAlarms(uint16_t shareId, uint8_t stream)
{
    const uint8_t* share = FindShareRecord(shareId);
    // An unknown share opens no dialog and returns false.
    if (!share)
        return false;
    const PackedDate today = GetTodayDate(0);
    // The defaults are used when no record is stored or when the stored bytes do not parse.
    ShareAlarmRecord record = ShareAlarmRecord::Defaults(today);
    if (const uint8_t* stored = GetSettingRecord(shareId, stream, kShareAlarmSettingId))
        if (auto read = ShareAlarmRecord::Read(std::span<const uint8_t>(stored, SettingDataSize(stored))))
            record = *read;
    const std::vector<AlarmDay> days = DecodeAlarmHistory(const_cast<uint8_t*>(share), stream, 0);
    const RecordCursor cursor{const_cast<uint8_t*>(share), stream};
    // The price line uses the close of the last decoded day, and shows n/a when there is no
    // history.
    const QString price = days.empty() ? QStringLiteral("Current price: n/a")
                                       : FromCp1252(CurrentPriceText(cursor, double(days.back().close)));
    std::string code;
    GetShareFileCode(RecordCursor{const_cast<uint8_t*>(share), stream}, code, false);
    const std::string_view name = GetRecordName(share);
    CShareAlarmDlg dialog(QString::fromLatin1(name.data(), qsizetype(name.size())), QString::fromLatin1(code.c_str()),
                          price, record, today, QApplication::activeWindow());
    // The alarm record is stored only when the user presses OK.
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    StoreShareAlarmRecord(shareId, stream, dialog.record());
    return true;
}

} // namespace qv

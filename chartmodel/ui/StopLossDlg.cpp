// The daily and intraday stop-loss dialogs.
#include "chartmodel/ui/StopLossDlg.h"

#include "charts/IntradayChartView.h"
#include "core/RecordCursor.h"
#include "core/TimeZones.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "realtime/RTMarketTable.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/FilteredEdit.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/StyleButton.h"
#include "shell/ui/TimeEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace qv {

namespace {

constexpr uint32_t kStopLossHelp = 91626;

// Names a widget by its decimal id and returns it, so members can be built and named within the
// constructor's initializer list.
template <class W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}


} // namespace

// Fills in the reset time and, for a share's own stop, the zone name that the intraday dialog
// shows. A share uses its market's opening time (market 0 without an entry or record, and market
// 0's row when the market lies past the table); the global stop uses market 0's opening shifted by
// its UTC bias.
void SetIntradayStopTimes(StopLossContext& context, const RecordCursor* entry)
{
    const auto& hours = ExchangeTimesTable();
    if (context.individual) {
        const uint8_t market = entry && entry->record ? IntradayMarketOf(*entry) : 0;
        context.resetTime = market < hours.size() ? hours[market].first : hours[0].first;
        const std::optional<StopRecord> own = ShareStopRecord(context.share, true);
        // The zone is looked up for the share's record start date when the share has a record,
        // otherwise for the latest trading date; an empty name keeps the previous zoneName.
        const std::string_view zone = GetMarketTimeZoneName(market, own ? own->startDate : context.latestTradingDate);
        if (!zone.empty())
            context.zoneName = std::string(zone);
    } else {
        // The bias is multiplied by 60 and added to a time of day in seconds: an opening of 28800
        // with a bias of -60 gives 25200. The clamp keeps the result within one day, so 1800 with
        // -60 becomes 0.
        const int64_t open = int64_t(hours[0].first) + int64_t(GetMarketUtcBias(0, context.today)) * 60;
        context.resetTime = uint32_t(std::clamp<int64_t>(open, 0, 86399));
    }
}

// Loads the record to edit, either the share's own or the global one, and saves the global record,
// mask and new-record pen as they stand, so reject can restore them after any Preview.
CStopLossDlg::CStopLossDlg(const StopLossContext& context, QWidget* parent)
    : QDialog(parent), context_(context), percent_(Named(new QLineEdit(this), 1339)), date_(new CDateEdit(this)),
      pen_(Named(new CStyleButton(this), 1457)),
      moveBoth_(Named(new QCheckBox(QStringLiteral("Move down as well as up"), this), 1262)),
      startAtDate_(Named(new QCheckBox(QStringLiteral("Start at date"), this), 1264)),
      stopLoss_(Named(new QRadioButton(QStringLiteral("Stop-Loss"), this), 3420)),
      stopGain_(Named(new QRadioButton(QStringLiteral("Stop-Gain"), this), 3421)),
      applyTo_(Named(new QLabel(this), 2126))
{
    const bool intraday = context.intraday;
    setObjectName(QString::number(intraday ? 27245 : 342));

    // Record offered when there is none: it starts on the latest trading date with the new-record
    // pen, at 1 percent intraday or 10 percent daily.
    const StopRecord fresh{0, context.latestTradingDate, NewStopRecordPen(), intraday ? 1.0f : 10.0f, 0};
    if (context.individual) {
        std::optional<StopRecord> own = ShareStopRecord(context.share, intraday);
        shareBefore_ = own;
        if (own) {
            record_ = *own;
        } else {
            record_ = fresh;
            isNew_ = true;
        }
        // The bit of the setting the dialog was opened from is added in both branches, so the stop
        // covers at least that setting.
        mask_ = uint16_t(IndividualStopMask(intraday) | (1u << context.setting));
    } else {
        // A global record never set is all zeros: the dialog offers the fresh record's level and date
        // instead of 0.00 percent from the first day of the calendar.
        record_ = GlobalStopRecord(intraday);
        if (record_.percent <= 0)
            record_ = fresh;
        mask_ = uint16_t(GlobalStopMask(intraday) | (1u << context.setting));
    }
    // Saved before any substitution by the fresh record, so Cancel restores a never-set global
    // record as it was.
    globalBefore_ = GlobalStopRecord(intraday);
    maskBefore_ = context.individual ? IndividualStopMask(intraday) : GlobalStopMask(intraday);
    penBefore_ = NewStopRecordPen();

    auto* group = new QButtonGroup(this);
    group->addButton(stopLoss_);
    group->addButton(stopGain_);
    pen_->setFixedSize(110, 24);
    date_->Create(1829, this, QRect(0, 0, 220, 24), nullptr, record_.startDate);
    date_->setMinimumWidth(220);

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(stopLoss_, row, 0);
    grid->addWidget(stopGain_, row++, 1);
    grid->addWidget(percent_, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("percent"), this), row++, 1);
    grid->addWidget(moveBoth_, row++, 0, 1, 2);
    grid->addWidget(startAtDate_, row, 0);
    grid->addWidget(date_, row++, 1);
    if (intraday) {
        startTime_ = Named(new QCheckBox(QStringLiteral("Start time"), this), 3658);
        time_ = new CTimeEdit(this);
        time_->Create(3665, this, QRect(0, 0, 120, 24), nullptr, nullptr, true);
        time_->setMinimumSize(120, 24);
        // The global intraday stop is shown in GMT; a share's stop shows its market's zone name.
        zone_ = Named(new QLabel(context.individual ? FromCp1252(context.zoneName) : QStringLiteral("GMT"), this), 3716);
        grid->addWidget(startTime_, row, 0);
        grid->addWidget(time_, row, 1);
        grid->addWidget(zone_, row++, 2);
        auto* basis = new QButtonGroup(this);
        const char* names[] = {"Mid", "Bid", "Offer"};
        for (int i = 0; i < 3; ++i) {
            basis_[size_t(i)] = Named(new QRadioButton(QString::fromLatin1(names[i]), this), 3660 + i);
            basis->addButton(basis_[size_t(i)]);
            grid->addWidget(basis_[size_t(i)], row, i);
        }
        ++row;
        reset_ = Named(new QPushButton(QStringLiteral("Reset start date/time to now"), this), 3659);
        reset_->setEnabled(context.feedState >= 7);
        grid->addWidget(reset_, row++, 0, 1, 2);
        connect(reset_, &QPushButton::clicked, this, [this] { ResetToNow(); });
        connect(startTime_, &QCheckBox::toggled, this, [this] {
            UpdateEnabling();
            UpdateTitle();
        });
    }
    grid->addWidget(new QLabel(QStringLiteral("Line"), this), row, 0);
    grid->addWidget(pen_, row++, 1);
    grid->addWidget(applyTo_, row, 0);
    auto* select = Named(new QPushButton(QStringLiteral("Select Settings"), this), 26566);
    grid->addWidget(select, row++, 1);
    connect(select, &QPushButton::clicked, this, [this] { SelectSettings(); });

    auto* buttons = OkCancelHelpButtons(*this, kStopLossHelp);
    auto* preview = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ApplyRole);
    preview->setObjectName(QStringLiteral("18127"));
    connect(preview, &QPushButton::clicked, this, [this] { Apply(); });
    delete_ = Named(buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole), 26564);
    deleteAll_ = Named(buttons->addButton(QStringLiteral("Delete All"), QDialogButtonBox::ActionRole), 26565);
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(deleteAll_, &QPushButton::clicked, this, [this] { DeleteAll(); });
    grid->addWidget(buttons, row, 0, 1, 3);

    if (context.individual) {
        // Delete needs a stored record for this share, and Delete All needs one for any share; the
        // global dialog shows neither button.
        delete_->setEnabled(!isNew_);
        deleteAll_->setEnabled(AnyShareStopRecord(intraday));
    } else {
        delete_->hide();
        deleteAll_->hide();
    }

    // Typing a date ticks Start at date, so the typed date takes effect.
    connect(date_->edit(), &QLineEdit::textEdited, this, [this] { startAtDate_->setChecked(true); });
    // Room for 100, so that the check on leaving resets it rather than the field refusing a digit.
    TakeNumber(*percent_, 0, 100, 2);
    // Leaving the field rewrites its text through CheckPercent.
    connect(percent_, &QLineEdit::editingFinished, this, [this] { CheckPercent(); });
    connect(startAtDate_, &QCheckBox::toggled, this, [this] {
        UpdateEnabling();
        UpdateTitle();
    });
    connect(stopLoss_, &QRadioButton::toggled, this, [this] { UpdateTitle(); });
    ShowRecord();
}

CStopLossDlg::~CStopLossDlg()
{
    // A dialog that goes while shown hides in QDialog's destructor, and the field losing the focus
    // then would check its text on a dialog that is no longer whole.
    percent_->disconnect(this);
}

// Puts record_ and mask_ into the controls, then sets enabling and title from the boxes just
// ticked, which is why those two calls come last.
void CStopLossDlg::ShowRecord()
{
    percent_->setText(FigureText(record_.percent, 2));
    pen_->CreateFromPackedStyle(record_.pen, context_.background, false);
    moveBoth_->setChecked(record_.flags & StopFlag::MoveBothWays);
    startAtDate_->setChecked(record_.flags & StopFlag::StartAtDate);
    (record_.flags & StopFlag::StopGain ? stopGain_ : stopLoss_)->setChecked(true);
    if (context_.intraday) {
        startTime_->setChecked(record_.flags & StopFlag::StartTime);
        time_->SetTime(int(record_.startTime), true);
        // The price basis occupies the flag bits from bit 4 up, as Apply writes it: a value of 1
        // ticks Bid, and anything above 2 falls back to Offer.
        basis_[size_t(std::min((record_.flags & StopFlag::PriceBasisMask) >> 4, 2))]->setChecked(true);
    }
    ShowMask();
    UpdateEnabling();
    UpdateTitle();
}

// Start time depends on Start at date: unticking the date also unticks and disables the time,
// which in turn disables the time field and its zone label.
void CStopLossDlg::UpdateEnabling()
{
    bool atDate = startAtDate_->isChecked();
    date_->EnableWindow(atDate);
    if (!context_.intraday)
        return;
    if (!atDate)
        startTime_->setChecked(false);
    startTime_->setEnabled(atDate);
    time_->EnableWindow(startTime_->isChecked());
    zone_->setEnabled(startTime_->isChecked());
}

void CStopLossDlg::UpdateTitle()
{
    const char* kind = stopGain_->isChecked() ? "gain" : "loss";
    if (context_.intraday) {
        setWindowTitle(QStringLiteral("%1 Intraday Stop-%2 settings")
                           .arg(context_.individual ? QStringLiteral("This Graph's") : QStringLiteral("Global"),
                                QString::fromLatin1(kind)));
    } else if (context_.individual) {
        setWindowTitle(QStringLiteral("Set this Graph's Stop-Loss settings"));
    } else {
        setWindowTitle(QStringLiteral("Change the Global Stop-%1 settings").arg(QString::fromLatin1(kind)));
    }
}

QString CStopLossDlg::applyText() const { return applyTo_->text(); }

void CStopLossDlg::ShowMask() { applyTo_->setText(QString::fromStdString(StopApplyText(mask_, context_.setting))); }

// A figure out of the range, or none, is the default percentage.
double CStopLossDlg::TypedPercent() const { return CheckStopPercent(NumberInField(*percent_).value_or(0)); }

void CStopLossDlg::CheckPercent()
{
    // Any text that does not give a figure in range, such as "abc", is replaced by the default
    // percentage.
    percent_->setText(FigureText(TypedPercent(), 2));
}

// Passes a copy of the mask to the context's picker; a missing or cancelled picker leaves mask_
// alone. A returned mask with 0x8000 set becomes kAllSettingsMask; otherwise bits outside
// kAllSettingsMask are dropped.
void CStopLossDlg::SelectSettings()
{
    uint16_t mask = mask_;
    if (!context_.selectSettings || !context_.selectSettings(context_.setting, mask))
        return;
    mask_ = (mask & 0x8000) ? kAllSettingsMask : uint16_t(mask & kAllSettingsMask);
    ShowMask();
}

// Sets the date to today and the time to the reset time from SetIntradayStopTimes, then ticks both
// boxes. Only the intraday dialog has this button, and time_ and startTime_ exist only there.
void CStopLossDlg::ResetToNow()
{
    date_->date = context_.today;
    date_->FormatDate(true);
    time_->SetTime(int(context_.resetTime), true);
    startAtDate_->setChecked(true);
    startTime_->setChecked(true);
}

// Writes the controls straight into the stored records, so Preview changes the chart at once;
// reject is what undoes it.
void CStopLossDlg::Apply()
{
    // The percent text is rewritten first, so the figure stored is the one the field then shows.
    CheckPercent();
    const bool intraday = context_.intraday;
    // Flags the dialog does not control are kept from the record; the ones it does control are
    // cleared and rebuilt from the boxes.
    uint16_t flags = uint16_t(record_.flags & ~(StopFlag::StopGain | StopFlag::MoveBothWays | StopFlag::StartAtDate |
                                                StopFlag::StartTime | StopFlag::PriceBasisMask));
    if (stopGain_->isChecked())
        flags |= StopFlag::StopGain;
    if (moveBoth_->isChecked())
        flags |= StopFlag::MoveBothWays;
    if (startAtDate_->isChecked())
        flags |= StopFlag::StartAtDate;
    if (intraday) {
        if (startTime_->isChecked())
            flags |= StopFlag::StartTime;
        for (int i = 0; i < 3; ++i)
            if (basis_[size_t(i)]->isChecked())
                flags |= uint16_t(i << 4);
        // A negative time read back is stored as 0.
        record_.startTime = uint32_t(std::max(0, time_->ReadTime()));
    }
    record_.flags = flags;
    PackedDate typed = date_->ReadDate();
    // A read of 0 keeps the date the edit already holds.
    record_.startDate = typed != 0 ? typed : date_->date;
    record_.pen = pen_->GetColour(0) | pen_->GetPackedStyle();
    record_.percent = float(TypedPercent());
    if (context_.individual) {
        SetIndividualStopMask(intraday, mask_);
        // The share's pen also becomes the pen for the next new record, which is why the
        // constructor saved penBefore_.
        SetNewStopRecordPen(record_.pen);
        StoreShareStopRecord(context_.share, intraday, record_);
        // Once stored, the record exists, so Delete is meaningful; shareBefore_ stays empty for a
        // new record, so Cancel still deletes it.
        isNew_ = false;
    } else {
        SetGlobalStopMask(intraday, mask_);
        SetGlobalStopRecord(intraday, record_);
    }
    if (context_.notify)
        context_.notify();
}

void CStopLossDlg::accept()
{
    // OK refuses nothing, because CheckPercent turns any percent text into a usable figure.
    Apply();
    QDialog::accept();
}

// Undoes every Preview: the saved mask, new-record pen and share record are put back, and a share
// that had no record beforehand loses the one Apply made. The global dialog restores its mask and
// record.
void CStopLossDlg::reject()
{
    const bool intraday = context_.intraday;
    if (context_.individual) {
        SetIndividualStopMask(intraday, maskBefore_);
        SetNewStopRecordPen(penBefore_);
        if (shareBefore_)
            StoreShareStopRecord(context_.share, intraday, *shareBefore_);
        else
            DeleteShareStopRecord(context_.share, intraday);
    } else {
        SetGlobalStopMask(intraday, maskBefore_);
        SetGlobalStopRecord(intraday, globalBefore_);
    }
    if (context_.notify)
        context_.notify();
    QDialog::reject();
}

void CStopLossDlg::Delete()
{
    // Removes only this share's record and closes as Accepted, so reject's restoring does not run
    // and the deletion stands.
    DeleteShareStopRecord(context_.share, context_.intraday);
    if (context_.notify)
        context_.notify();
    QDialog::done(QDialog::Accepted);
}

void CStopLossDlg::DeleteAll()
{
    const char* question = context_.intraday
                               ? "Are you sure you want to delete all individual intraday stop-loss settings?"
                               : "Are you sure you want to delete all individual stop-loss settings?";
    // Nothing is deleted unless the user answers OK.
    if (ShowMessage(question, {}, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return;
    DeleteAllShareStopRecords(context_.intraday);
    if (context_.notify)
        context_.notify();
    // Closes as Accepted for the same reason as Delete, keeping the deletion.
    QDialog::done(QDialog::Accepted);
}

} // namespace qv

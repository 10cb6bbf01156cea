// The backfill, backfill progress and purge dialogs.
#include "realtime/ui/RTHistoryDialogs.h"

#include "core/DateText.h"
#include "core/StringPrintf.h"
#include "core/SystemDate.h"
#include "lists/ui/ColumnDialogs.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/feed/RTFeedClient.h"
#include "realtime/store/RTStoreFiles.h"
#include "realtime/ui/RTFeedDialogs.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/FilteredEdit.h"
#include "shell/ui/GridListBox.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/SuppressibleMessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// Holds the backfill, backfill progress and purge dialogs, plus the two entry functions for
// purging. The backfill dialog asks the server for its days once, then polls FeedServerInfo under
// its mutex every tick until an answer arrives or kWaitTicks pass. It lists each day, marks it
// PARTIAL against the checked exchanges, and packs the selection into request_ on accept. The
// progress dialog redraws its bars from the backfill counters every second. The purge dialog works
// on a history snapshot taken at construction and recomputes the after-purge days and size on each
// edit; it writes its fields back to settings whether it purges or is dismissed.
// RunNewDayPurgeCheck picks nothing, an immediate purge, or this dialog as a reminder.
constexpr const char* kExchangeNames[1 + kLevelGroups] = {"London", "NASDAQ", "NYSE/AMEX", "Forex", "Indices"};
constexpr const char* kUsNote = "Due to the large volume of data involved, backfill of\nUS exchange data is only "
                                "available outside of US\nexchange hours. Backfill of London Stock Exchange\ndata is "
                                "available all day.";
constexpr const char* kWaitBackfill = "Please wait until the intraday backfill has completed before purging";
constexpr uint16_t kIntradayOptionsPage = 0x1000;
// Bits of BackfillDayInfo::available; a day with both has value 3.
constexpr uint8_t kLondonData = 1, kOtherData = 2;

QString Text(const std::string& s) { return FromCp1252(s); }

QLabel* Bold(QWidget* parent)
{
    // Parented to the dialog, so the dialog owns and deletes it.
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

CRTBackfillDlg::CRTBackfillDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Intraday backfill"));
    caption1_ = Bold(this);
    caption2_ = Bold(this);
    auto* exchanges = new QVBoxLayout;
    for (int i = 0; i <= kLevelGroups; ++i) {
        boxes_[size_t(i)] = new QCheckBox(QString::fromLatin1(kExchangeNames[i]));
        boxes_[size_t(i)]->setObjectName(QString::fromLatin1(kExchangeNames[i]));
        // Every toggle rebuilds the day list and may show the non-London note.
        connect(boxes_[size_t(i)], &QCheckBox::toggled, this, [this] { ExchangeChanged(); });
        exchanges->addWidget(boxes_[size_t(i)]);
    }
    // This toggle fires ExchangeChanged during construction, but Rebuild returns early while
    // known_ is false and the note needs a visible dialog.
    boxes_[0]->setChecked(true);
    selectAll_ = new QPushButton(QStringLiteral("Select All"));
    levels_ = new QPushButton(QStringLiteral("Select Delivery Levels"));
    exchanges->addWidget(selectAll_);
    exchanges->addWidget(levels_);
    exchanges->addStretch();
    // The day in the first column and "PARTIAL" after the tab in the second.
    auto* days = new CGridListBox(true);
    days->SetNoLines(true);
    days->SetColumnCallback([](int rowWidth) {
        GridColumns columns;
        columns.stops[0] = 2;
        // Tab stops: the day at 2 and "PARTIAL" at three fifths of the row, so a 400-wide row puts
        // the second column at 240.
        columns.stops[1] = rowWidth * 3 / 5;
        return columns;
    });
    days_ = days;
    days_->setObjectName(QStringLiteral("days"));
    // MultiSelection lets each click toggle a day without modifier keys.
    days_->setSelectionMode(QAbstractItemView::MultiSelection);
    days_->setMinimumWidth(260);
    note_ = new QLabel;
    overwrite_ = new QCheckBox(QStringLiteral("Overwrite specified days"));
    overwrite_->setChecked(true);
    auto* list = new QVBoxLayout;
    list->addWidget(days_);
    list->addWidget(note_);
    list->addWidget(overwrite_);
    auto* middle = new QHBoxLayout;
    middle->addLayout(exchanges);
    middle->addLayout(list, 1);
    request_button_ = new QPushButton(QStringLiteral("Request"));
    request_button_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(request_button_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption1_);
    layout->addWidget(caption2_);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    setMinimumWidth(540);

    connect(selectAll_, &QPushButton::clicked, this, [this] { days_->selectAll(); });
    connect(levels_, &QPushButton::clicked, this, [this] {
        CRTFeedLevelsDlg dialog(this);
        // After the levels dialog is accepted, the backfill levels may have changed, so the group
        // boxes are re-enabled from settings.
        if (RunModalDialog(dialog) == QDialog::Accepted)
            EnableExchanges();
    });
    connect(days_, &QListWidget::itemSelectionChanged, this, [this] { UpdateRequest(); });
    connect(request_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    EnableExchanges();
    caption1_->setText(QStringLiteral("Please wait"));
    caption2_->setText(QStringLiteral("Querying server for available days."));
    // Request starts disabled: no days are known yet.
    UpdateRequest();
    // Sent once; the answer lands in FeedServerInfo and is picked up by Tick.
    RequestRTBackfillDays();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_->start(kTickMs);
}

void CRTBackfillDlg::EnableExchanges()
{
    const uint32_t backfill = CurrentRTFeedSettings().backfillLevels;
    for (int g = 0; g < kLevelGroups; ++g) {
        QCheckBox* box = boxes_[size_t(g + 1)];
        // A group with backfill level 0 cannot be chosen; unchecking it fires toggled and so
        // rebuilds the list.
        box->setEnabled(GroupLevel(backfill, g) != 0);
        if (!box->isEnabled())
            box->setChecked(false);
    }
}

void CRTBackfillDlg::Tick()
{
    if (known_)
        return;
    FeedServerInfo& info = TheFeedServerInfo();
    std::optional<std::vector<BackfillDayInfo>> days;
    {
        // The answer is copied while info.mutex is held and shown only after it is released.
        std::lock_guard guard(info.mutex);
        if (info.daysAnswered)
            days = info.days;
    }
    if (days) {
        timer_->stop();
        ShowDays(*days);
        return;
    }
    // ticks_ counts unanswered polls; the wait ends after kWaitTicks of them, about kWaitTicks ×
    // kTickMs.
    if (++ticks_ < kWaitTicks)
        return;
    timer_->stop();
    caption1_->setText(QStringLiteral("Service Unavailable."));
    caption2_->setText(QStringLiteral("The intraday server did not respond to the request for\nbackfill information. "
                                      "Please try again later."));
    // Request needs no disabling here: known_ is still false, so UpdateRequest keeps it off.
    for (QCheckBox* box : boxes_)
        box->setEnabled(false);
    selectAll_->setEnabled(false);
    levels_->setEnabled(false);
    days_->setEnabled(false);
    overwrite_->setEnabled(false);
}

void CRTBackfillDlg::ShowDays(const std::vector<BackfillDayInfo>& days)
{
    known_ = true;
    // Kept so Rebuild can re-mark days when exchanges change without asking the server again.
    serverDays_ = days;
    caption1_->setText(QStringLiteral("Please select the exchanges you wish to backfill and the days available will "
                                      "be shown. Multiple days can be selected."));
    caption2_->setText(QStringLiteral("If the data on a particular day is not available for all the selected "
                                      "exchanges, this will be indicated."));
    Rebuild();
}

void CRTBackfillDlg::ExchangeChanged()
{
    Rebuild();
    bool foreign = false;
    for (int g = 1; g <= kLevelGroups; ++g)
        foreign |= boxes_[size_t(g)]->isChecked();
    RTFeedSettings s = CurrentRTFeedSettings();
    // The note needs a checked non-London box, no earlier suppression, and a visible dialog; the
    // last skips toggles made while the dialog is being built.
    if (!foreign || s.usBackfillNoteOff || !isVisible())
        return;
    CSuppressibleMessage note(Text(kUsNote), CSuppressibleMessage::Options{.singleButton = true}, this);
    note.run();
    // The suppression is stored only when its box was ticked.
    if (note.suppressChecked()) {
        s.usBackfillNoteOff = true;
        StoreRTFeedSettings(s);
    }
}

void CRTBackfillDlg::Rebuild()
{
    if (!known_)
        return;
    const BackfillChoice choice = Choice();
    bool foreign = false;
    for (bool g : choice.groups)
        foreign |= g;
    const PackedDate today = GetTodayDate(0);
    // Clearing drops the current selection, so changing exchanges deselects every day.
    days_->clear();
    uint8_t union_ = 0;
    for (const BackfillDayInfo& d : serverDays_) {
        // PARTIAL when London is chosen but the day lacks London data, or any other group is
        // chosen but it lacks other data: available 1 with London and Forex checked is partial.
        const bool partial = (choice.london && !(d.available & kLondonData)) || (foreign && !(d.available & kOtherData));
        std::string text = FormatDateWithDay(d.day);
        if (d.day == today)
            text += " (today)";
        if (partial)
            text += "\tPARTIAL";
        auto* item = new QListWidgetItem(Text(text), days_);
        // The packed day is kept in UserRole for Choice to read back.
        item->setData(Qt::UserRole, int(d.day));
        union_ |= d.available;
    }
    // The union of all days picks the note: 3 is both, 1 only London, 2 only non-London; 0 leaves
    // the note empty.
    const char* which = union_ == (kLondonData | kOtherData) ? "Both London and non-London"
                        : union_ == kLondonData              ? "Only London"
                                                             : "Only non-London";
    note_->setText(union_ ? QStringLiteral(" data available for %1").arg(QString::fromLatin1(which)) : QString());
    UpdateRequest();
}

BackfillChoice CRTBackfillDlg::Choice() const
{
    BackfillChoice c;
    c.london = boxes_[0]->isChecked();
    for (int g = 0; g < kLevelGroups; ++g)
        c.groups[size_t(g)] = boxes_[size_t(g + 1)]->isChecked();
    c.overwrite = overwrite_->isChecked();
    // Selected days are collected in list order.
    for (int row = 0; row < days_->count(); ++row)
        if (days_->item(row)->isSelected())
            c.days.push_back(PackedDate(days_->item(row)->data(Qt::UserRole).toInt()));
    return c;
}

void CRTBackfillDlg::UpdateRequest() { request_button_->setEnabled(known_ && !days_->selectedItems().isEmpty()); }

void CRTBackfillDlg::accept()
{
    BackfillChoice c = Choice();
    // With no days selected the dialog stays open.
    if (c.days.empty())
        return;
    // request_ is set only on this accepting path.
    request_ = PackBackfillRequest(c, CurrentRTFeedSettings().backfillLevels);
    QDialog::accept();
}

CRTBackfillProgressDlg::CRTBackfillProgressDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Backfill progress"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    detail_ = new QLabel;
    detail_->setObjectName(QStringLiteral("detail"));
    overall_ = new QProgressBar;
    overall_->setTextVisible(false);
    perExchange_ = new QWidget;
    auto* grid = new QGridLayout(perExchange_);
    // Five fixed rows, one per kExchangeNames entry.
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(kExchangeNames[i])), i, 0);
        bars_[size_t(i)] = new QProgressBar;
        bars_[size_t(i)]->setTextVisible(false);
        grid->addWidget(bars_[size_t(i)], i, 1);
    }
    // Hidden until More Info is pressed.
    perExchange_->setVisible(false);
    moreButton_ = new QPushButton(QStringLiteral("More Info >>"));
    auto* abort = new QPushButton(QStringLiteral("Abort"));
    auto* abortAll = new QPushButton(QStringLiteral("Abort All"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    connect(moreButton_, &QPushButton::clicked, this, [this] { ToggleMore(); });
    // Abort and Abort All differ only in the flag passed to AbortRTBackfill.
    connect(abort, &QPushButton::clicked, this, [] { AbortRTBackfill(false); });
    connect(abortAll, &QPushButton::clicked, this, [] { AbortRTBackfill(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(moreButton_);
    buttons->addStretch();
    buttons->addWidget(abort);
    buttons->addWidget(abortAll);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(overall_);
    layout->addWidget(detail_);
    layout->addWidget(perExchange_);
    layout->addLayout(buttons);
    // A fixed-size layout makes the dialog grow and shrink as the per-exchange panel is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Refresh(); });
    timer->start(1000);
    Refresh();
}

void CRTBackfillProgressDlg::Refresh()
{
    const FeedServerInfo& info = TheFeedServerInfo();
    if (RTConnectionStep() < kFeedBackfilling) {
        status_->setText(QStringLiteral("Backfill Status: None in progress"));
        detail_->setText(QStringLiteral("No backfill in progress"));
        // A range of 0..1 draws an empty bar; 0..0 would make QProgressBar show a busy indicator.
        overall_->setRange(0, 1);
        overall_->setValue(0);
        for (QProgressBar* bar : bars_) {
            bar->setRange(0, 1);
            bar->setValue(0);
        }
        return;
    }
    // done is clamped to total so the bar never overfills.
    const uint32_t total = info.backfillTotal, done = std::min<uint32_t>(info.backfillDone, info.backfillTotal);
    // The stand-in's feed backfills London only.
    status_->setText(total ? QStringLiteral("Currently backfilling %1 ").arg(QString::fromLatin1(kExchangeNames[0]))
                           : QStringLiteral("Awaiting information"));
    detail_->setText(QStringLiteral("%1 of %2").arg(done).arg(total));
    // A floor of 1 keeps a zero total from turning the bar into a busy indicator.
    overall_->setRange(0, int(std::max<uint32_t>(total, 1)));
    overall_->setValue(int(done));
    // Only the first bar is driven.
    bars_[0]->setRange(0, int(std::max<uint32_t>(total, 1)));
    bars_[0]->setValue(int(done));
}

void CRTBackfillProgressDlg::ToggleMore()
{
    more_ = !more_;
    perExchange_->setVisible(more_);
    moreButton_->setText(more_ ? QStringLiteral("<< Less Info") : QStringLiteral("More Info >>"));
}

CRTPurgeHistoryDlg::CRTPurgeHistoryDlg(bool automatic, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(automatic ? QStringLiteral("Auto purge intraday history") : QStringLiteral("Purge Intraday History"));
    // History is copied once; every Recompute measures this snapshot, not the files.
    for (const auto& [day, bytes] : ListRTHistory())
        history_.push_back({day, bytes});
    const RTFeedSettings s = CurrentRTFeedSettings();
    method_ = new QButtonGroup(this);
    auto* time = new QRadioButton(QStringLiteral("Keep"));
    auto* storage = new QRadioButton(QStringLiteral("Keep"));
    auto* date = new QRadioButton(QStringLiteral("Purge items up to"));
    // Button ids are PurgeMethod values, which Method casts back.
    method_->addButton(time, int(PurgeMethod::Time));
    method_->addButton(storage, int(PurgeMethod::Storage));
    method_->addButton(date, int(PurgeMethod::Date));
    days_ = new QLineEdit;
    days_->setObjectName(QStringLiteral("days"));
    // The days range fits keepDays' uint16_t.
    TakeWholeNumber(*days_, 0, 65535);
    mbytes_ = new QLineEdit;
    mbytes_->setObjectName(QStringLiteral("mbytes"));
    TakeWholeNumber(*mbytes_, 0, 1000000);
    // The reminder opens on the limit it measured the history by (the page's days or MBytes), not on
    // whatever method the dialog was last left with.
    const PurgeMethod opening = automatic ? PurgeLimitMethod(s) : s.purgeMethod;
    // The stored purge date is used only when opening on the date method with one stored;
    // otherwise GetTodayDate(25) seeds the field.
    date_ = MakeDialogDateField(this, 0, opening == PurgeMethod::Date && s.purgeDate ? s.purgeDate : GetTodayDate(25),
                                "date");
    auto* grid = new QGridLayout;
    grid->addWidget(time, 0, 0);
    grid->addWidget(days_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("days")), 0, 2);
    grid->addWidget(storage, 1, 0);
    grid->addWidget(mbytes_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("MBytes")), 1, 2);
    grid->addWidget(date, 2, 0);
    grid->addWidget(date_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Note : Items up to this date will be purged")), 3, 0, 1, 3);
    auto* columns = new QGridLayout;
    columns->addWidget(new QLabel(QStringLiteral("Before purge")), 0, 1);
    columns->addWidget(new QLabel(QStringLiteral("After purge")), 0, 2);
    columns->addWidget(new QLabel(QStringLiteral("Days")), 1, 0);
    columns->addWidget(new QLabel(QStringLiteral("MBytes")), 2, 0);
    beforeDays_ = new QLabel;
    beforeMb_ = new QLabel;
    afterDays_ = new QLabel;
    afterMb_ = new QLabel;
    beforeDays_->setObjectName(QStringLiteral("beforeDays"));
    beforeMb_->setObjectName(QStringLiteral("beforeMb"));
    afterDays_->setObjectName(QStringLiteral("afterDays"));
    afterMb_->setObjectName(QStringLiteral("afterMb"));
    columns->addWidget(beforeDays_, 1, 1);
    columns->addWidget(beforeMb_, 2, 1);
    columns->addWidget(afterDays_, 1, 2);
    columns->addWidget(afterMb_, 2, 2);
    auto* purge = new QPushButton(QStringLiteral("Purge intraday history"));
    auto* dontPurge = new QPushButton(QStringLiteral("Don't purge"));
    auto* options = new QPushButton(QStringLiteral("Options"));
    dontPurge->setDefault(true);
    connect(purge, &QPushButton::clicked, this, [this] { Purge(); });
    connect(dontPurge, &QPushButton::clicked, this, [this] { DontPurge(); });
    connect(options, &QPushButton::clicked, this, [this] {
        if (!CheckFigureField(*days_) || !CheckFigureField(*mbytes_))
            return;
        // The fields are validated and stored, without the date, before the options sheet opens,
        // and reloaded from settings afterwards in case the sheet changed them.
        Store(false);
        if (FrameDialogs().optionsSheet)
            FrameDialogs().optionsSheet(kIntradayOptionsPage);
        ShowStored();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(purge);
    buttons->addWidget(dontPurge);
    buttons->addWidget(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Fields are filled before their textChanged links exist, so loading them triggers no
    // recompute.
    ShowStored();
    method_->button(int(opening))->setChecked(true);
    connect(method_, &QButtonGroup::idClicked, this, [this] { Enable(); Recompute(); });
    connect(days_, &QLineEdit::textChanged, this, [this] { Recompute(); });
    connect(mbytes_, &QLineEdit::textChanged, this, [this] { Recompute(); });
    connect(date_->edit(), &QLineEdit::textChanged, this, [this] { Recompute(); });
    // Enable after the opening method is checked; setChecked does not emit idClicked.
    Enable();
    int64_t sizeKb = 0;
    int32_t days = 0;
    GetRTHistorySize(sizeKb, days);
    beforeDays_->setText(QString::number(days));
    // Kilobytes to megabytes with two decimals: 2560 kB shows "2.50".
    beforeMb_->setText(Text(StringPrintf("%0.2f", double(sizeKb) / 1024.0)));
    Recompute();
    if (automatic) {
        autoTimer_ = new QTimer(this);
        autoTimer_->setSingleShot(true);
        connect(autoTimer_, &QTimer::timeout, this, [this] { DontPurge(); });
        // Left alone, the reminder closes as "Don't purge", which still stores the fields.
        autoTimer_->start(kAutomaticCloseMs);
    }
}

void CRTPurgeHistoryDlg::ShowStored()
{
    const RTFeedSettings s = CurrentRTFeedSettings();
    days_->setText(WholeFigureText(s.keepDays));
    mbytes_->setText(WholeFigureText(s.keepMBytes));
}

// With nothing checked, checkedId -1 is clamped to the PurgeMethod of value 0.
PurgeMethod CRTPurgeHistoryDlg::Method() const { return PurgeMethod(std::max(method_->checkedId(), 0)); }

void CRTPurgeHistoryDlg::Enable()
{
    days_->setEnabled(Method() == PurgeMethod::Time);
    mbytes_->setEnabled(Method() == PurgeMethod::Storage);
    date_->EnableWindow(Method() == PurgeMethod::Date);
}

void CRTPurgeHistoryDlg::Recompute()
{
    // Unreadable date text falls back to the field's last date.
    const PackedDate from = date_->ReadDate() ? date_->ReadDate() : date_->date;
    PurgeOutcome after = RTPurgeOutcome(history_, Method(), uint32_t(ReadWholeNumberField(*days_)),
                                        uint32_t(ReadWholeNumberField(*mbytes_)), from);
    afterDays_->setText(QString::number(after.days));
    afterMb_->setText(Text(PurgeMBytesText(after.bytes)));
}

QString CRTPurgeHistoryDlg::BeforeText() const { return beforeDays_->text() + QLatin1Char(' ') + beforeMb_->text(); }
QString CRTPurgeHistoryDlg::AfterText() const { return afterDays_->text() + QLatin1Char(' ') + afterMb_->text(); }

void CRTPurgeHistoryDlg::Store(bool withDate)
{
    RTFeedSettings s = CurrentRTFeedSettings();
    s.purgeMethod = Method();
    // The days and MBytes methods are the Intraday page's limit choice, one setting seen from two places.
    if (s.purgeMethod != PurgeMethod::Date)
        s.purgeLimit = s.purgeMethod == PurgeMethod::Storage ? 1 : 0;
    // A limit not taken (left by "Don't purge") keeps the stored one.
    if (FigureFieldTaken(*days_))
        s.keepDays = uint16_t(ReadWholeNumberField(*days_));
    if (FigureFieldTaken(*mbytes_))
        s.keepMBytes = uint32_t(ReadWholeNumberField(*mbytes_));
    // Only Purge stores the date.
    if (withDate)
        s.purgeDate = date_->ReadDate() ? date_->ReadDate() : date_->date;
    StoreRTFeedSettings(s);
}

void CRTPurgeHistoryDlg::Purge()
{
    // An invalid field keeps the dialog open.
    if (!CheckFigureField(*days_) || !CheckFigureField(*mbytes_))
        return;
    Store(true);
    const RTFeedSettings s = CurrentRTFeedSettings();
    // The outcome is rebuilt from the settings just stored, so the purge matches what was saved.
    PurgeOutcome keep = RTPurgeOutcome(history_, s.purgeMethod, s.keepDays, s.keepMBytes, s.purgeDate);
    // The dialog counts as automatic exactly when it has an auto-close timer.
    PurgeRTHistory(keep.days, autoTimer_ != nullptr, keep.days);
    accept();
}

// Routed through reject so Store(false) runs for the button and for the auto-close timer alike.
void CRTPurgeHistoryDlg::DontPurge() { reject(); }

void CRTPurgeHistoryDlg::reject()
{
    // Escape and the close box also store the fields.
    Store(false);
    QDialog::reject();
}

void RunNewDayPurgeCheck(QWidget* parent)
{
    std::vector<RTHistoryDay> history;
    for (const auto& [day, bytes] : ListRTHistory())
        history.push_back({day, bytes});
    const RTFeedSettings s = CurrentRTFeedSettings();
    switch (PurgeDueOnNewDay(s, history)) {
    case PurgeDue::None: return;
    case PurgeDue::Automatic: {
        // "Automatic purge" cuts the history to its limit straight away, asking only the purge's question.
        const PurgeOutcome keep = RTPurgeOutcome(history, PurgeLimitMethod(s), s.keepDays, s.keepMBytes, 0);
        PurgeRTHistory(keep.days, true, keep.days);
        return;
    }
    case PurgeDue::Reminder: RunPurgeDialog(true, parent); return;
    }
}

bool RunPurgeDialog(bool automatic, QWidget* parent)
{
    // While a backfill runs the dialog is refused and reported as not accepted.
    if (RTConnectionStep() >= kFeedBackfilling) {
        ShowMessage(kWaitBackfill, {}, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    CRTPurgeHistoryDlg dialog(automatic, parent);
    return RunModalDialog(dialog) == QDialog::Accepted;
}

} // namespace qv

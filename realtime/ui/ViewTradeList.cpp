// The trade list view.
#include "realtime/ui/ViewTradeList.h"

#include "core/ColumnDef.h"
#include "core/DateText.h"
#include "core/Memory.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/SystemDate.h"
#include "core/UpperHooks.h"
#include "lists/CellValue.h"
#include "lists/ColumnCatalogues.h"
#include "lists/ListSettings.h"
#include "lists/ListTitle.h"
#include "platform/ByteOrder.h"
#include "platform/MessageDispatch.h"
#include "portfolio/TransactionRows.h"
#include "realtime/TimerQueue.h"
#include "realtime/TradeListSource.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTStore.h"
#include "realtime/ui/TradeDialogs.h"
#include "resources/MessageIds.h"
#include "shell/ui/FindShareDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ViewGroupFields.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// The three mode commands stand for modes 0, 1 and 2 in UpdateCommand; the others move the day
// shown.
enum : uint32_t {
    kShowTrades = 26890,
    kShowQuotes = 26891,
    kShowBoth = 26893,
    kPreviousDay = 27202,
    kNextDay = 27203,
    kChooseDay = 27204,
    kLatestDay = 27206,
};
// The add-column commands of templates 5-11 (trade price to bought or sold), which a list of quotes
// alone has no use for.
constexpr uint32_t kTradeOnlyColumns[] = {26817, 26818, 26824, 26821, 26820, 26972, 26973};
// Least time between rebuilds on new data. An update arriving sooner sets pending_, and the flush
// timer rebuilds later.
constexpr uint32_t kRebuildGapMs = 1000;
// How often OnFlushTimer runs while the view is shown.
constexpr uint32_t kFlushTimerMs = 500;
// Byte offset of each record's 32-bit change marks. The assert places them in the last four bytes
// of a TradeLayout::Size record.
constexpr size_t kChangeMarks = 28;
static_assert(kChangeMarks + 4 == TradeLayout::Size);

// Milliseconds truncated to 32 bits. The callers subtract unsigned values, so a gap stays right
// across a wrap.
uint32_t SteadyMs() { return uint32_t(QDateTime::currentMSecsSinceEpoch()); }

bool TradeOnlyColumn(uint32_t command)
{
    return std::ranges::find(kTradeOnlyColumns, command) != std::end(kTradeOnlyColumns);
}

// The share a trade list's view group names: the u16 at byte 2 of its trade block.
void NoteGroupShare(ShareList* list, uint16_t share)
{
    // A missing block is allocated as 4 zeroed bytes. If the allocation fails, the share is not
    // stored, but the fields are still written back.
    ViewGroupFields fields = GetViewGroupFields(list);
    if (!fields.tradeBlock)
        fields.tradeBlock = ProCalloc(1, 4, "Trade list");
    if (fields.tradeBlock)
        StoreU16(static_cast<uint8_t*>(fields.tradeBlock) + 2, share);
    SetViewGroupFields(list, fields);
}

uint8_t UnitOfShare(uint16_t share)
{
    RecordCursor cursor{FindShareRecord(share), 0};
    // The field type of the share's first field, or 7 when there is no record.
    return cursor.record ? uint8_t(GetShareFieldType(&cursor, 0)) : uint8_t(7);
}

uint16_t ProgramCurrentShare()
{
    // 0 when the current list has no current entry.
    const RecordCursor* entry = CurrentEntry(CurrentShareList());
    return entry ? EntryRecordId(*entry) : 0;
}

} // namespace

void WriteTradeRecord(const TradeListRow& row, uint8_t* r, bool london)
{
    // Zero-fills the record first, so any field not written below reads 0.
    std::fill(r, r + TradeLayout::Size, 0);
    StoreU32(r + TradeLayout::Time, row.time);
    StoreF32(r + TradeLayout::Bid, row.bid);
    StoreF32(r + TradeLayout::Offer, row.offer);
    StoreF32(r + TradeLayout::Price, row.price);
    // Rows that are not trades get a volume of -1.
    StoreF32(r + TradeLayout::Volume, row.IsTrade() ? float(row.volume) : -1.0f);
    r[TradeLayout::Class] = uint8_t(row.type & kTickKindMask);
    // London rows take their trade type from the low 5 bits of first (0x25 gives 5) and leave the
    // centre at 0. Other exchanges keep first as the centre and leave the trade type at 0.
    r[TradeLayout::TradeType] = london ? uint8_t(row.first & 0x1F) : uint8_t(0);
    r[TradeLayout::Flags] = (row.type & 0x4000) ? 1 : 0;
    r[TradeLayout::Direction] = uint8_t(row.direction);
    r[TradeLayout::Centre] = london ? uint8_t(0) : row.first;
    r[TradeLayout::Unit] = row.unit;
    // GetUpDownState reads these marks back.
    StoreU32(r + kChangeMarks, row.change);
}

CViewTradeList::CViewTradeList(PackedDate day, bool followLatest, QWidget* parent)
    : CViewBase(kViewTradeList), CViewListBase(kViewTradeList, parent), followLatest_(followLatest)
{
    const PackedDate newest = NewestDay();
    // A requested day is kept only when the view is not following the latest day and the day is
    // valid and within 1..newest. Any other case shows the newest day.
    day_ = !followLatest && day >= 1 && day <= newest && IsValidPackedDate(day) ? day : newest;
    // Made on a request, the view the user was on is still the active one: its share is the one
    // asked for, which a trade list in a window of its own has no linked list to follow.
    if (const CViewBase* from = MainFrameState().activeView; from && from->list) {
        uint32_t id = 0, sub = 0;
        // The second list's share if there is one, else the list's. An id above 0xFFFF does not
        // fit a share number and is ignored.
        GetViewShare(from->secondList ? from->secondList : from->list, &id, &sub);
        if (id <= 0xFFFF)
            askedShare_ = uint16_t(id);
    }
    AddCommandTarget(this);
}

CViewTradeList::~CViewTradeList()
{
    // Timer messages, the watch list and rows pointing into records_ are all dropped before the
    // view goes.
    RemoveCommandTarget(this);
    TimerQueue().RemoveMessage(*this);
    if (watching_)
        FreeRTWatchList(watch_);
    // Other trade lists on the lists this one emptied are asked to rebuild.
    RebuildOthersOn(ForgetRows());
}

// A list outlives the view that filled it (another window can keep it, and the frame takes the view
// off its list before deleting it): no list may keep rows in the records that go with the view.
std::vector<ShareList*> CViewTradeList::ForgetRows()
{
    // Nothing to forget before the first build.
    if (records_.empty())
        return {};
    // Returns the lists that held rows inside records_.
    return ForgetRowsWithin(records_.data(), records_.data() + records_.size(), list);
}

// Another trade list left on a list this one emptied builds its own rows again, rather than showing
// none until the next trade.
void CViewTradeList::RebuildOthersOn(const std::vector<ShareList*>& emptied)
{
    ForEachView([&](CViewBase* v) {
        if (v == this || v->kind != kViewTradeList || std::ranges::find(emptied, v->list) == emptied.end())
            return;
        if (auto* other = dynamic_cast<CViewTradeList*>(v))
            PostProgramMessage(*other, kMsgRTRefreshAll, 0);
    });
}

PackedDate CViewTradeList::NewestDay() const
{
    const PackedDate newest = NewestRTStoredDay();
    // Today's date when the store has no day.
    return newest ? newest : GetTodayDate(0);
}

// The list's tradeMarket clamped to 0..2; trades when there is no list.
int32_t CViewTradeList::mode() const { return list ? std::clamp(list->tradeMarket, 0, 2) : kTradeListTrades; }

void CViewTradeList::PickShare()
{
    uint32_t id = 0, sub = 0;
    // A second list that is itself a trade list gives no share.
    if (secondList && secondList->family != kFamilyTrades)
        GetViewShare(secondList, &id, &sub);
    // Without a list to follow: the share its own list holds (a window laid out again keeps the one
    // it showed), else the one asked for, else the program's current share.
    if (id == 0 && share_ == 0)
        id = list && list->currentId ? list->currentId : askedShare_ ? askedShare_ : ProgramCurrentShare();
    // Changes only on a share id that fits 16 bits and differs from the current one, and then
    // watches it.
    if (id != 0 && id <= 0xFFFF && id != share_) {
        share_ = uint16_t(id);
        Watch();
    }
}

void CViewTradeList::Watch()
{
    // Without an RT store there is nothing to watch.
    if (!RTStoreExists())
        return;
    if (!watching_) {
        // The watch list is created once; the destructor frees it.
        InitRTWatchList(this, targetId(), watch_);
        watching_ = true;
    }
    // The current share is added within a Begin/End update.
    BeginRTWatchListUpdate(watch_, true);
    if (share_)
        AddRTWatchShare(ShareRef{nullptr, 0, share_}, watch_);
    EndRTWatchListUpdate(watch_);
}

void CViewTradeList::ShowShare(uint16_t share)
{
    share_ = share;
    // Title and repaint are left to the caller, as OnFindShareKey does them.
    Watch();
    BuildRows();
}

void CViewTradeList::ShowDay(PackedDate day)
{
    day_ = day;
    // Follows the latest day exactly when the day chosen is the newest. This does not rebuild.
    followLatest_ = day_ == NewestDay();
}

void CViewTradeList::SetMode(int32_t mode)
{
    if (!list)
        return;
    list->tradeMarket = mode;
    // Selects the list's column setting again, never below 0, then rebuilds.
    qv::SelectColumnSetting(list, kind, std::max(list->tableSetting, 0), false, false);
    RebuildAndRepaint();
}

void CViewTradeList::BuildRows()
{
    // Stamped first, for the throttle in OnPriceUpdate; clock_, when set, replaces the steady
    // clock.
    lastBuild_ = clock_ ? clock_() : SteadyMs();
    built_ = true;
    if (!list)
        AttachListSource(kFamilyTrades, nullptr, 0);
    if (!list)
        return;
    const std::vector<IntradayTick> ticks = ReadRTShareDayTicksAsShown(share_, day_);
    rows_ = BuildTradeListRows(ticks, mode(), UnitOfShare(share_));
    const bool london = RTShareDayExchange(share_, day_) == kRTLondonExchange;
    // Must run before assign, which can reallocate records_ and leave any list's rows pointing
    // into the old buffer.
    ForgetRows();
    // One zeroed TradeLayout::Size record per row. The cursors point into records_, so records_
    // must keep its size while the list holds them.
    records_.assign(rows_.size() * TradeLayout::Size, 0);
    std::vector<RecordCursor> cursors;
    cursors.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        WriteTradeRecord(rows_[i], records_.data() + i * TradeLayout::Size, london);
        cursors.push_back(RecordCursor{records_.data() + i * TradeLayout::Size, 0});
    }
    SetListRows(list, cursors);
    // Records the share on the list, so a later PickShare keeps it when there is no second list.
    list->currentId = share_;
    NoteGroupShare(list, share_);
    list->firstVisible = 0;
    // Sorted in place by the list's column and direction; the trade layout stays.
    if (const auto& sort = CoreUpperHooks().sortList)
        sort(list, (list->sortColumn + 1) * list->sortDirection);
}

void CViewTradeList::RebuildAndRepaint()
{
    BuildRows();
    UpdateTitle();
    update();
}

void CViewTradeList::OnRefresh()
{
    if (!list)
        AttachListSource(kFamilyTrades, nullptr, 0);
    if (!list)
        return;
    // Picks the share before the columns and rows are set up, since BuildRows reads share_.
    PickShare();
    ApplyListSortSetting(list, 0);
    qv::SelectColumnSetting(list, kind, std::max(list->tableSetting, 0), false, false);
    BuildRows();
    CViewListBase::OnRefresh();
    UpdateTitle();
    update();
}

bool CViewTradeList::OnPriceUpdate()
{
    if (!list)
        return false;
    const uint32_t now = clock_ ? clock_() : SteadyMs();
    // A build less than 1 s old defers the update: after a build at t = 0, an update at 400 ms
    // only sets pending_.
    if (built_ && now - lastBuild_ < kRebuildGapMs) {
        pending_ = true;
        return false;
    }
    pending_ = false;
    const PackedDate newest = NewestDay();
    // A view following the latest day moves on when a newer day is stored.
    if (followLatest_ && newest > day_)
        day_ = newest;
    BuildRows();
    // Current row back to the first after the rebuild.
    list->current = 0;
    update();
    return true;
}

void CViewTradeList::OnFlushTimer()
{
    const uint32_t now = clock_ ? clock_() : SteadyMs();
    // Checked every kFlushTimerMs while shown; the deferred update runs once more than 1 s has
    // passed since the last build.
    if (pending_ && now - lastBuild_ > kRebuildGapMs)
        OnPriceUpdate();
}

intptr_t CViewTradeList::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kMsgRTNewData) {
        // New data: a throttled rebuild.
        OnPriceUpdate();
        return 0;
    }
    if (message == kMsgRTRefreshAll) {
        // Sent by RebuildOthersOn: an immediate rebuild.
        RebuildAndRepaint();
        return 0;
    }
    if (message == kWindowTimerMessage) {
        OnFlushTimer();
        return 0;
    }
    // Commands go to RunCommand by their low word. ID_REFRESH goes to the base class instead.
    if (message == WM_COMMAND && (wParam & 0xFFFF) != ID_REFRESH && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewListBase::onProgramMessage(message, wParam, lParam);
}

bool CViewTradeList::UpdateCommand(CommandUi& ui)
{
    // Not the active view: returns false, so this view does not handle the command.
    if (MainFrameState().activeView != static_cast<const CViewBase*>(this))
        return false;
    const PackedDate newest = NewestDay();
    switch (ui.command) {
    case kShowTrades:
    case kShowQuotes:
    case kShowBoth:
        ui.enabled = true;
        // Checked when the command's mode (0 trades, 1 quotes, 2 both) is the list's mode.
        ui.checked = int32_t(ui.command == kShowTrades ? 0 : ui.command == kShowQuotes ? 1 : 2) == mode();
        return true;
    case kPreviousDay:
    case kChooseDay: ui.enabled = true; return true;
    case kNextDay:
    // Next and latest are enabled only while an older day is shown.
    case kLatestDay: ui.enabled = day_ < newest; return true;
    default: break;
    }
    // A quotes-only list hides the trade-only add-column commands.
    if (mode() == kTradeListQuotes && TradeOnlyColumn(ui.command)) {
        ui.hidden = true;
        return true;
    }
    return UpdateListCommand(ui);
}

bool CViewTradeList::RunCommand(uint32_t command)
{
    if (MainFrameState().activeView != static_cast<const CViewBase*>(this))
        return false;
    const PackedDate newest = NewestDay();
    // In a quotes-only list, a trade-only column command is taken and does nothing.
    if (mode() == kTradeListQuotes && TradeOnlyColumn(command))
        return true;
    switch (command) {
    case kShowTrades: SetMode(kTradeListTrades); return true;
    case kShowQuotes: SetMode(kTradeListQuotes); return true;
    case kShowBoth: SetMode(kTradeListBoth); return true;
    case kPreviousDay:
        // Going back stops following the latest day.
        day_ = PreviousWeekday(day_, false);
        followLatest_ = false;
        RebuildAndRepaint();
        return true;
    case kNextDay:
        // Already at the newest day: nothing to do.
        if (day_ >= newest)
            return true;
        ShowDay(NextWeekday(day_));
        RebuildAndRepaint();
        return true;
    case kChooseDay: ChooseDay(); return true;
    case kLatestDay:
        day_ = newest;
        followLatest_ = true;
        RebuildAndRepaint();
        return true;
    default: return RunListCommand(command);
    }
}

void CViewTradeList::ChooseDay()
{
    CTradeListDateDlg dialog(day_, NewestDay(), this);
    // A cancelled dialog, or the same day, leaves the view as it is.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.day() == day_)
        return;
    ShowDay(dialog.day());
    RebuildAndRepaint();
}

bool CViewTradeList::GetTradeTotals(TradeTotals& out)
{
    const uint8_t unit = UnitOfShare(share_);
    // In quotes mode the totals are read from the store for the share and day; otherwise they are
    // summed from the rows built. Returns true only when count[0] is above 0.
    if (mode() == kTradeListQuotes) {
        out = ReadRTTradeTotals(share_, day_, unit);
    } else {
        out = SumTradeTotals(rows_);
        out.share = share_;
        out.day = day_;
        out.unit = unit;
    }
    return out.count[0] > 0;
}

bool CViewTradeList::OnFindShareKey(uint32_t character)
{
    // Only ASCII letters and digits open Find a share; any other key goes to the base class.
    const bool letterOrDigit = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
                               (character >= '0' && character <= '9');
    if (!letterOrDigit)
        return CViewListBase::OnFindShareKey(character);
    CFindShareDlg dialog(this);
    dialog.setFirstKey(character);
    // Cleared so that a second click arriving from the dialog is not taken as a double click here.
    pressedHere_ = false;
    // The key is taken even when the dialog is cancelled or chooses no record.
    if (dialog.run() != QDialog::Accepted || !dialog.chosen().record)
        return true;
    ShowShare(RecordId(dialog.chosen().record));
    InvalidateLinkedViews(false, false);
    UpdateTitle();
    update();
    return true;
}

int CViewTradeList::GetUpDownState(const uint8_t* column, int row, const CellValue&)
{
    const RecordCursor* entry = list ? ShareListEntry(list, row) : nullptr;
    if (!entry || !entry->record)
        return 0;
    // Column codes 2, 3 and 4 read the bid, mid and offer marks from the row's change marks; other
    // columns give 0.
    const uint32_t change = LoadU32(entry->record + kChangeMarks);
    switch (ColumnDefCode(column)) {
    case 2: return ChangeState(change, kChangeBidShift);
    case 3: return ChangeState(change, kChangeMidShift);
    case 4: return ChangeState(change, kChangeOfferShift);
    default: return 0;
    }
}

bool CViewTradeList::HasUpDownColour(const uint8_t* column)
{
    return TradeColumnShowsMoves(ColumnDefCode(column));
}

void CViewTradeList::ShowStatusTexts()
{
    CViewListBase::ShowStatusTexts();
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    // Shown only while the view is active and has a list.
    if (frame && frame->statusBarEx() && active && list)
        frame->statusBarEx()->SetPaneText(3, QStringLiteral("Trade List"));
}

void CViewTradeList::AddTitleParts(ListTitleParts& parts) const
{
    if (const uint8_t* record = share_ ? FindShareRecord(share_) : nullptr)
        parts.shareName = std::string(GetRecordName(record));
    parts.longDate = FormatFullDate(day_);
}

void CViewTradeList::paintEvent(QPaintEvent* event)
{
    uint32_t id = 0, sub = 0;
    if (secondList && secondList->family != kFamilyTrades)
        GetViewShare(secondList, &id, &sub);
    // The followed list now names another share: the rows are rebuilt before painting.
    if (id != 0 && id != share_) {
        PickShare();
        BuildRows();
    }
    CViewListBase::paintEvent(event);
}

void CViewTradeList::mousePressEvent(QMouseEvent* event)
{
    // Marks that a press began in this view, for mouseDoubleClickEvent.
    pressedHere_ = true;
    CViewListBase::mousePressEvent(event);
}

void CViewTradeList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    // Double clicks above headingTop_ or in the heading band go to the base class.
    if (!list || y < headingTop_ || InHeadingBand(y)) {
        CViewListBase::mouseDoubleClickEvent(event);
        return;
    }
    // A double click whose first click chose a share in Find a share began in that dialog: its
    // second click alone is no double click on the rows.
    if (std::exchange(pressedHere_, false))
        CTradeSummaryDlg::Open(this, this);
}

// "?" opens the summary of trades, as it does over the share's other windows.
void CViewTradeList::keyPressEvent(QKeyEvent* event)
{
    // Ctrl and Alt combinations go to the base class.
    if (event->text() == QStringLiteral("?") && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        CTradeSummaryDlg::Open(this, this);
        return;
    }
    CViewListBase::keyPressEvent(event);
}

void CViewTradeList::showEvent(QShowEvent* event)
{
    CViewListBase::showEvent(event);
    // The flush timer runs only while the view is shown; hideEvent and the destructor remove it.
    TimerQueue().AddMessage(*this, kFlushTimerMs);
}

void CViewTradeList::hideEvent(QHideEvent* event)
{
    TimerQueue().RemoveMessage(*this);
    CViewListBase::hideEvent(event);
}

void InstallTradeListViewClass()
{
    // The factory ignores its argument; the view starts on the newest day.
    RegisterViewClass(kViewTradeList, [](int32_t) -> CViewBaseWnd* { return new CViewTradeList; });
}

} // namespace qv

// The view base: attaching to a share list, the view chains, titles and re-syncing the group.
#include "views/ViewBase.h"

#include "core/ConfigState.h"
#include "core/RecordAccess.h"
#include "core/Database.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/SectorFilter.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/SystemDate.h"
#include "portfolio/TransactionRows.h"
#include "realtime/TradeListSource.h"
#include "resources/MessageIds.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewGroupFields.h"
#include "views/ViewKinds.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv {

// When zero, DecorateTitle adds no window number or "(Linked)" mark, and a highs/lows toggle also
// resets the other share lists' filters.
uint8_t WindowNumberingOption = 0;
uint8_t ListTipOption = 1;
// When nonzero, GetSettingIndex gives data-mining views their own secondKey instead of the list's
// tableSetting.
uint8_t DataMiningOwnSettingOption = 0;
// Returns a mutable static, so changes are seen by every later DecorateTitle call.
std::string& ApplicationTitle()
{
    static std::string title = "Quorvantis";
    return title;
}

namespace {

// Added to DatabaseElementCount for a default row capacity. SizeRowArray also uses it as the room
// it tolerates above the requested capacity.
constexpr int32_t kCapacitySlack = 4100;
// Posted to the main frame when a pending redraw is released.
constexpr uint32_t kRedrawReleased = 1098;

// Set through SetIntradayRowLoader. While null, LoadRowIntraday returns false without looking up
// the row's share.
IntradayRowLoader intradayLoader = nullptr;

// Every constructed view adds itself here and its destructor removes it. The unused-group checks,
// linked-view counts and LiveView indexing all walk this registry.
std::vector<CViewBase*>& LiveViews()
{
    static std::vector<CViewBase*> views;
    return views;
}

// Indexed by list code. ListCodeName gives an empty name for any code outside 0..34.
constexpr std::array<const char*, 35> kListNames{
    "All", "Shares", "Investment Trusts", "Indices", "FTSE 100", "FTSE 250", "FTSE SmallCap", "Fledgling",
    "Non-index", "AIM", "Warrant", "Preference", "Convertibles", "Income", "Capital", "Other", "Imports",
    "FTSE 350", "Unit Trusts", "TechMark", "FT 30", "TechMark 100", "Gilts", "Commodities", "Foreign Exchange",
    "Intraday Holding List", "Bonds", "Exchange Traded Funds", "LSE", "NASDAQ", "NYSE", "AMEX", "Europe", "U.S.",
    "U.K.",
};

// Pushes the view at the head of the list's chain. The scan first makes the call a no-op when the
// view is already there, so a chain never holds a view twice.
void LinkAtHead(CViewBase* view, ShareList* list)
{
    for (CViewBase* v = list->views; v; v = v->nextInList)
        if (v == view)
            return;
    view->nextInList = list->views;
    list->views = view;
}

// Walking pointers to the links removes the head and inner nodes alike. Clearing nextInList keeps
// the detached view from still pointing into the chain. A view not in the chain leaves it
// unchanged.
void UnlinkFrom(CViewBase* view, ShareList* list)
{
    for (CViewBase** link = &list->views; *link; link = &(*link)->nextInList) {
        if (*link == view) {
            *link = view->nextInList;
            view->nextInList = nullptr;
            return;
        }
    }
}

// A null list counts as 0 views. DecorateTitle treats more than one view as linked.
int32_t ChainLength(const ShareList* list)
{
    int32_t n = 0;
    for (const CViewBase* v = list ? list->views : nullptr; v; v = v->nextInList)
        ++n;
    return n;
}

// The row array is resized only when its capacity lies outside [capacity, capacity + slack].
void SizeRowArray(ShareList* list, int32_t capacity)
{
    // First allocation: capacity + 1 zeroed entries, the extra one ending the array. The list is
    // marked for refill since it holds no rows yet.
    if (!list->entries) {
        list->entries = static_cast<RecordCursor*>(ProCalloc(uint32_t(capacity) + 1, sizeof(RecordCursor), "View rows"));
        list->capacity = capacity + 1;
        MarkNeedsRefill(list);
        return;
    }
    // For example, a request for 1000 keeps an existing array of 1000 to 5100 entries. An array of
    // 6000 is replaced by one of 1001 entries, and one of 500 is grown to 1001.
    if (list->capacity >= capacity && list->capacity <= capacity + kCapacitySlack)
        return;
    RecordCursor* old = list->entries;
    int32_t oldCapacity = list->capacity;
    int32_t newCapacity = capacity + 1;
    auto* grown = static_cast<RecordCursor*>(ProCalloc(uint32_t(newCapacity), sizeof(RecordCursor), "View rows"));
    // Copies as much as fits in the new size. When shrinking truncates, the last copied entry is
    // then cleared.
    std::copy_n(old, std::min(oldCapacity, newCapacity), grown);
    grown[newCapacity - 1] = RecordCursor{}; // the array stays ended by an empty entry
    // Portfolios sharing the old array are moved to the new one before it is freed; otherwise they
    // would point into freed memory.
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->entries == old)
            p->entries = grown;
    ProFree(old);
    list->entries = grown;
    list->capacity = newCapacity;
    // Any row index that no longer fits the array sends all three indexes back to the first row.
    if (list->current >= newCapacity || list->firstVisible >= newCapacity || list->last >= newCapacity) {
        list->current = 0;
        list->firstVisible = 0;
        list->last = 0;
    }
}

// Only table views copy the secondKey of a linked view of the same kind.
bool ViewTakesSettingOfLinked(int32_t kind)
{
    return IsTableViewKind(kind);
}

} // namespace

// Every view starts dated today and is registered in LiveViews.
CViewBase::CViewBase(int32_t viewKind) : MessageTarget(viewKind), kind(viewKind)
{
    viewDate = GetTodayDate(0);
    LiveViews().push_back(this);
}

// Removes every pointer to this view from the list chains, focus tracking and the registry before
// the object goes away.
CViewBase::~CViewBase()
{
    UnlinkViewFromLists(this);
    NoteViewFocusLost(this);
    std::erase(LiveViews(), this);
    list = nullptr;
    secondList = nullptr;
}

// These kinds keep their column setting in secondKey rather than sharing the list's tableSetting.
// Data-mining views do so only while the first config byte is nonzero.
bool CViewBase::KeepsOwnSetting() const
{
    return IsChartViewKind(kind) || kind == kViewTicker || (kind == kViewDataMining && Config().dataMining.bytes[0] != 0);
}

// A negative number is ignored, and so is a shared-setting view with no list. The list's
// tableSetting is shared by every view that shows the list. The two flags are unused here.
void CViewBase::SelectColumnSetting(int32_t number, bool, bool)
{
    if (number < 0)
        return;
    if (KeepsOwnSetting())
        secondKey = number;
    else if (list)
        list->tableSetting = number;
}

// Keeps the view's kind and its message-target kind in step.
void CViewBase::SetKind(int32_t viewKind)
{
    kind = viewKind;
    setTargetKind(viewKind);
}

void CViewBase::SetWindowState(bool exists, bool visible)
{
    windowExists_ = exists;
    windowVisible_ = visible;
}

// Only WM_COMMAND is handled, with the command in the low 16 bits of wParam. It returns 1 for a
// handled command and 0 otherwise.
intptr_t CViewBase::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message != WM_COMMAND)
        return 0;
    switch (wParam & 0xFFFF) {
    case ID_REFRESH: OnRefresh(); return 1;
    case kCommandNewHighs: OnToggleNewHighs(); return 1;
    case kCommandNewLows: OnToggleNewLows(); return 1;
    default: return 0;
    }
}

// Only the new-highs and new-lows commands are answered. For any other command, ui is left
// untouched and the function returns false.
bool CViewBase::UpdateCommandUi(CommandUi& ui) const
{
    if (ui.command != kCommandNewHighs && ui.command != kCommandNewLows)
        return false;
    CommandState state = ui.command == kCommandNewHighs ? OnUpdateNewHighs() : OnUpdateNewLows();
    ui.enabled = state.enabled;
    ui.checked = state.checked;
    return true;
}

void CViewBase::OnRefresh() { InvalidateWindow(); }

void CViewBase::SetResyncCode(uint32_t) {}

// out is zeroed first, so a false return never leaves old totals. The currency unit is noted even
// when there is no share, which sets it to kCurrencyUnitNone. The function returns true only when
// the first trade count is positive.
bool CViewBase::GetTradeTotals(TradeTotals& out)
{
    out = TradeTotals{};
    const RecordCursor* entry = CurrentEntry(list);
    const RecordCursor share = entry && entry->record ? ShareOfRow(*list, *entry) : RecordCursor{};
    NoteCurrencyUnit(&share);
    if (!share.record)
        return false;
    out = ReadRTTradeTotals(EntryRecordId(share), 0, currencyUnit);
    return out.count[0] > 0;
}

// The unit is the type of the share's field 0. A null cursor, or one with no record, gives
// kCurrencyUnitNone.
void CViewBase::NoteCurrencyUnit(const RecordCursor* share)
{
    currencyUnit = share && share->record ? uint8_t(GetShareFieldType(share, 0)) : kCurrencyUnitNone;
}

bool CViewBase::OnFindShareKey(uint32_t character)
{
    FrameHooks* frame = MainFrameHooks();
    return frame && frame->FindShareFromKey(character);
}

// Only an active view registers focus and rebuilds the frame's menus and toolbars. hasFocus is set
// either way.
void CViewBase::OnSetFocus()
{
    if (active) {
        NoteViewFocus(this, FrameListNumber());
        if (FrameHooks* frame = MainFrameHooks()) {
            frame->RebuildMenuBar();
            frame->RefreshToolbars();
        }
    }
    hasFocus = 1;
}

void CViewBase::OnKillFocus()
{
    hasFocus = 0;
    NoteViewFocusLost(this);
}

// A negative capacity means the database size plus slack. A list of the same family is never
// shrunk below its current capacity. A missing list, or one of another family, is replaced through
// CreateListSource.
bool CViewBase::AttachListSource(int32_t sourceKind, Portfolio* source, int32_t capacity)
{
    if (capacity < 0)
        capacity = DatabaseElementCount + kCapacitySlack;
    if (list && list->family == sourceKind)
        capacity = std::max(capacity, list->capacity);
    if (!list || list->family != sourceKind)
        CreateListSource(this, capacity, sourceKind, source);
    if (!list)
        return false;

    // Unlinking from every chain first lets the view end up in exactly the one chain chosen below.
    UnlinkViewFromLists(this);
    // A followed list of the same family becomes the view's own list, and its source is left as it
    // is.
    if (secondList && secondList->family == list->family) {
        list = secondList;
        LinkAtHead(this, list);
        return true;
    }
    LinkAtHead(this, list);
    // Any list other than a shares list with a source takes the source directly and gets its row
    // array sized, except ticker lists, which get none here. A shares list with a source is set up
    // through SetShareListSource.
    if (!source || list->family != kFamilyShares) {
        list->source = source;
        list->sourceNumber = source ? source->number : -1;
        if (sourceKind != kFamilyTicker)
            SizeRowArray(list, capacity);
    } else {
        SetShareListSource(list, source, 0, 0, false, false);
    }
    // A view sits in one chain only: that of the list it follows, when it follows one.
    if (secondList) {
        UnlinkFrom(this, list);
        LinkAtHead(this, secondList);
    }
    return true;
}

// Works on a copied node list of the other views and frees it at the end. Table views of this
// view's kind also take its secondKey. clear zeroes their intraday marks, and resync asks them to
// redo everything.
void CViewBase::InvalidateLinkedViews(bool resync, bool clear)
{
    ViewNode* others = GetOtherViewsOfList(this);
    for (ViewNode* n = others; n; n = n->next) {
        CViewBase* v = n->view;
        if (v->kind == kind && ViewTakesSettingOfLinked(v->kind))
            v->secondKey = secondKey;
        if (clear)
            v->intradayMark = 0;
        if (resync)
            v->SetResyncCode(HINT_REDO_EVERYTHING);
        v->InvalidateWindow();
    }
    FreeViewNodes(others);
}

// Other lists' views are invalidated only when their window exists and is visible. The view's own
// chain is skipped since InvalidateLinkedViews already covered it.
void CViewBase::InvalidateAllViews()
{
    InvalidateWindow();
    InvalidateLinkedViews(true, false);
    const ShareList* mine = secondList ? secondList : list;
    for (ShareList* l = ShareListChain(); l; l = l->next) {
        if (l == mine)
            continue;
        for (CViewBase* v = l->views; v; v = v->nextInList)
            if (v->WindowExists() && v->WindowVisible())
                v->InvalidateWindow();
    }
}

// Data-mining views skip the refill mark. ID_REFRESH goes through this view's own message handler,
// then linked views are resynced.
void CViewBase::ForceRefresh()
{
    if (kind != kViewDataMining)
        MarkNeedsRefill(list);
    SendProgramMessage(*this, WM_COMMAND, ID_REFRESH);
    InvalidateWindow();
    InvalidateLinkedViews(true, false);
}

// For example, a user portfolio with graph mode 4 gives "Portfolio value: " and its display name.
// A nameless fixed list with code 1 gives "List: Shares". With no list the title is empty.
std::string CViewBase::GetSourceTitle(bool detail) const
{
    if (!list)
        return {};
    if (kind == kViewDataMining) {
        if (!GetDataMiningFilter())
            return "No filter selected";
        return "Filter " + GetDataMiningFilterName();
    }
    const Portfolio* source = list->source;
    bool userPortfolio = source && (source->type == kUserPortfolio || source->type == kGroupPortfolio);
    std::string title = userPortfolio ? "Portfolio" : "List";
    if (portfolioGraphMode == 4)
        title += " value";
    else if (portfolioGraphMode == 8)
        title += " profit/loss";
    title += ": ";
    if (userPortfolio)
        return title + PortfolioDisplayName(source);
    // A pre-set portfolio ("New Highs", "Alarms - Global") goes by its name; a fixed list by its
    // list number, its own or its source's.
    if (source && !source->name.empty())
        return title + source->name.str();
    title += ListCodeName(source ? source->number : list->word);
    (void)detail; // the list's description text comes with the list catalogue
    return title;
}

// With numbering off, the title is the application title, " - ", then the title. Otherwise the
// number is the list's, 1-based and two digits: list 2 gives "03 ", and no list gives "00 ". A
// followed list with more than one view is numbered instead of the own list and marks the title
// "(Linked)".
std::string CViewBase::DecorateTitle(const std::string& title) const
{
    if (!WindowNumberingOption)
        return ApplicationTitle() + " - " + title;
    const ShareList* numbered = list;
    bool linked = false;
    if (secondList && ChainLength(secondList) > 1) {
        numbered = secondList;
        linked = true;
    } else if (list && ChainLength(list) > 1) {
        linked = true;
    }
    std::string text = StringPrintf("%02d ", numbered ? numbered->number + 1 : 0) + title;
    return linked ? text + " (Linked)" : text;
}

// The followed list is used only when it is of the same family as the view's own list.
ShareList* CViewBase::GetActiveShareList() const
{
    if (secondList && list && secondList->family == list->family)
        return secondList;
    return list;
}

// Returns -1 without a list. A followed list of another family supplies the number instead of the
// own list.
int32_t CViewBase::FrameListNumber() const
{
    if (!list)
        return -1;
    return secondList && secondList->family != list->family ? secondList->word : list->word;
}

// Returns -1 without a list or for kinds outside 0..10.
int32_t CViewBase::GetSettingIndex() const
{
    if (!list || kind > 10 || kind < 0)
        return -1;
    if (IsOneShareViewKind(kind) || (kind == kViewDataMining && DataMiningOwnSettingOption))
        return secondKey;
    return list->tableSetting;
}

// Only a non-shares followed list is tracked. When its share has changed, the rows are searched
// linearly. If no row matches, currentId still changes but the current row stays where it was.
void CViewBase::FollowLinkedShare()
{
    if (!secondList || secondList->family == kFamilyShares || !list || !list->entries)
        return;
    uint32_t id = 0, sub = 0;
    GetViewShare(secondList, &id, &sub);
    if (id == list->currentId)
        return;
    list->currentId = id;
    int32_t count = ShareListCount(list);
    for (int32_t i = 0; i < count; ++i) {
        if (EntryRecordId(list->entries[i]) == id) {
            list->current = i;
            break;
        }
    }
    SendProgramMessage(*this, WM_COMMAND, ID_REFRESH);
}

// A null entry is never current. Without a list every entry counts as current, and trade-list
// views treat every row as current.
bool CViewBase::IsNotCurrentRow(const RecordCursor* entry) const
{
    if (!entry)
        return true;
    if (!list)
        return false;
    return kind != kViewTradeList && entry != CurrentEntry(list);
}

// Returns false and does nothing unless a redraw was pending. Otherwise it clears the flag, tells
// the main frame, redraws and returns true.
bool CViewBase::ClearPendingRedraw()
{
    if (!redrawPending)
        return false;
    redrawPending = 0;
    if (MessageTarget* frame = MainFrameTarget())
        PostProgramMessage(*frame, kRedrawReleased);
    InvalidateWindow();
    return true;
}

// Turning one mode on turns the other off and clears the sector filter. For example, with new
// highs on, toggling lows gives lows only, and toggling highs again gives neither.
void CViewBase::ToggleHighsLows(bool highs)
{
    if (!list)
        return;
    SectorFilter filter = SectorFilterOf(*list);
    bool on = highs ? !filter.newHighsOnly : !filter.newLowsOnly;
    filter.newHighsOnly = highs && on;
    filter.newLowsOnly = !highs && on;
    filter.sectorFilterOn = 0;
    SetSectorFilter(*list, filter);
    SaveSectorFilter(*list);
    ForceRefresh();
    if (!WindowNumberingOption)
        SpreadProgramSectorFilter(list);
}

// Shares lists that have views and whose filter differs from the defaults are reset to them,
// marked for refill, and each of their views is refreshed. The changed list and lists already at
// the defaults are skipped.
void SpreadProgramSectorFilter(const ShareList* changed)
{
    const SectorFilter program = SectorFilterDefaults();
    for (ShareList* other = ShareListChain(); other; other = other->next) {
        if (other == changed || other->family != kFamilyShares || !other->views)
            continue;
        if (SectorFilterOf(*other) == program)
            continue;
        SetSectorFilter(*other, program);
        MarkNeedsRefill(other);
        for (CViewBase* view = other->views; view; view = view->nextInList) {
            SendProgramMessage(*view, WM_COMMAND, ID_REFRESH);
            view->InvalidateWindow();
        }
    }
}

// The button shows pressed while either mode is on, and checked only for its own mode.
CViewBase::CommandState CViewBase::HighsLowsState(bool highs) const
{
    CommandState state;
    state.enabled = true;
    // Without lists keeping their own filters, the program-wide options decide.
    SectorFilter filter = FixedSectorFilter() && list ? SectorFilterOf(*list) : SectorFilterDefaults();
    state.checked = highs ? filter.newHighsOnly != 0 : filter.newLowsOnly != 0;
    state.pressed = filter.newHighsOnly || filter.newLowsOnly;
    return state;
}

// The mark is cleared first, so any false return leaves it at 0. A share id of 0 never reaches the
// loader.
bool CViewBase::LoadRowIntraday()
{
    intradayMark = 0;
    if (!list || !intradayLoader)
        return false;
    // The row's share by the list's family: a transaction's, a news story's, a dealing's share
    // number, a trade list's own share, else the row's record.
    uint32_t id = 0, sub = 0;
    GetViewShare(list, &id, &sub);
    return id != 0 && intradayLoader(list, id, sub);
}

void SetIntradayRowLoader(IntradayRowLoader loader) { intradayLoader = loader; }

// Returns 0 for a null view or any non-chart kind.
uint8_t GetGraphViewOption(const CViewBase* view)
{
    return view && IsChartViewKind(view->kind) ? view->GraphTrainingMode() : 0;
}

bool HasParentLink(const CViewBase& view)
{
    return view.kind == kViewDailyChart && view.secondList && IsTableViewKind(view.previousListKind);
}

// Returns null for a null view. The view leaves its old list first, and the old list is freed only
// when IsViewGroupUnused finds nothing else using it. A number below 1 is raised to 1, and shares
// lists are created without a source.
ShareList* CreateListSource(CViewBase* view, int32_t number, int32_t kind, Portfolio* source)
{
    if (!view)
        return nullptr;
    ShareList* old = view->list;
    if (old) {
        UnlinkFrom(view, old);
        view->list = nullptr;
        // Other views may still show the old list: free only what nothing else uses.
        if (IsViewGroupUnused(old))
            FreeViewGroup(old);
    }
    ShareList* list = CreateShareList(std::max(number, 1), 0, kind, kind == kFamilyShares ? nullptr : source, true);
    MarkNeedsRefill(list);
    view->list = list;
    LinkAtHead(view, list);
    return list;
}

// Walks every chained list, so the view is out of every chain afterwards.
void UnlinkViewFromLists(CViewBase* view)
{
    for (ShareList* l = ShareListChain(); l; l = l->next)
        UnlinkFrom(view, l);
    // A list taken out of the chain may still be named by the view.
    for (ShareList* l : {view->list, view->secondList})
        if (l)
            UnlinkFrom(view, l);
}

// Counts every chained list and portfolio sharing this row array, the list itself included when it
// is chained. A null list or array gives 0.
int32_t CountRowArrayUsers(const ShareList* list)
{
    if (!list || !list->entries)
        return 0;
    int32_t n = 0;
    for (const ShareList* l = ShareListChain(); l; l = l->next)
        n += l->entries == list->entries;
    for (const Portfolio* p = PortfolioChain(); p; p = p->next)
        n += p->entries == list->entries;
    return n;
}

// A list is in use if it has views, is the current share list, or is named as own or followed list
// by any live view.
bool IsViewGroupUnused(const ShareList* list)
{
    if (!list || list->views || list == CurrentShareList())
        return false;
    for (const CViewBase* v : LiveViews())
        if (v->list == list || v->secondList == list)
            return false;
    return true;
}

bool IsShareListLive(const ShareList* list)
{
    for (const ShareList* l = ShareListChain(); l; l = l->next)
        if (l == list)
            return true;
    return false;
}

// Counts the other live views whose followed list, or own list when they follow none, is list.
// Kinds 0..31 set one mask bit each: two views of kinds 1 and 3 give 2 and mask 0x0A.
int32_t CountLinkedViews(const CViewBase* view, const ShareList* list, uint32_t* kindMask)
{
    int32_t n = 0;
    uint32_t mask = 0;
    for (const CViewBase* v : LiveViews()) {
        if (v == view)
            continue;
        const ShareList* followed = v->secondList ? v->secondList : v->list;
        if (followed != list)
            continue;
        ++n;
        if (v->kind >= 0 && v->kind < 32)
            mask |= 1u << v->kind;
    }
    if (kindMask)
        *kindMask = mask;
    return n;
}

int32_t LiveViewCount() { return int32_t(LiveViews().size()); }
// index follows registration order, which shifts when a view is destroyed.
CViewBase* LiveView(int32_t index) { return LiveViews()[size_t(index)]; }

const char* ListCodeName(int32_t code)
{
    return code >= 0 && code < int32_t(kListNames.size()) ? kListNames[size_t(code)] : "";
}

std::string PortfolioDisplayName(const Portfolio* portfolio)
{
    if (!portfolio)
        return {};
    if (!portfolio->name.empty())
        return portfolio->name.str();
    return StringPrintf("Portfolio %u", unsigned(portfolio->number) + 1);
}

// A count of 0 frees the bits and empties the set. Otherwise the storage is reallocated only when
// count exceeds the capacity in bits. For example, a count of 10 needs 2 bytes, giving capacity
// 16. The used bytes are zeroed every time.
void ResizeBitSet(BitSet& set, uint16_t count)
{
    if (count == 0) {
        ProFree(set.bits);
        set = BitSet{};
        return;
    }
    uint32_t bytes = (uint32_t(count) + 7) / 8;
    if (count > set.capacity) {
        ProFree(set.bits);
        set.bits = static_cast<uint8_t*>(ProCalloc(bytes, 1, "Bit set"));
        set.capacity = uint16_t(std::min<uint32_t>(bytes * 8, 0xFFFF));
    }
    std::fill_n(set.bits, bytes, uint8_t(0));
    set.count = count;
}

// Bits 0x01 to 0x10 come from the five flags. threeWay 1 sets 0x40, threeWay 2 sets 0x20, and
// other values set neither. For example, bit0 with threeWay 2 packs to 0x21.
uint8_t PackDisplayFlags(const DisplayOptions& o)
{
    uint8_t b = 0;
    b |= o.bit0 ? 0x01 : 0;
    b |= o.bit1 ? 0x02 : 0;
    b |= o.bit2 ? 0x04 : 0;
    b |= o.bit3 ? 0x08 : 0;
    b |= o.bit4 ? 0x10 : 0;
    b |= o.threeWay == 1 ? 0x40 : o.threeWay == 2 ? 0x20 : 0;
    return b;
}

// Copies the chain of the followed list, or the own list when none is followed, in chain order and
// without the view itself. The caller frees the nodes with FreeViewNodes. A null view or list
// gives null.
ViewNode* GetOtherViewsOfList(const CViewBase* view)
{
    if (!view)
        return nullptr;
    const ShareList* list = view->secondList ? view->secondList : view->list;
    if (!list)
        return nullptr;
    ViewNode* head = nullptr;
    ViewNode** tail = &head;
    for (CViewBase* v = list->views; v; v = v->nextInList) {
        if (v == view)
            continue;
        auto* node = static_cast<ViewNode*>(ProCalloc(1, sizeof(ViewNode), "View list"));
        node->view = v;
        *tail = node;
        tail = &node->next;
    }
    return head;
}

void FreeViewNodes(ViewNode* nodes)
{
    while (nodes) {
        ViewNode* next = nodes->next;
        ProFree(nodes);
        nodes = next;
    }
}

// Builds and frees the node list only to test whether it is empty.
bool ShareListHasOtherViews(const CViewBase* view)
{
    ViewNode* nodes = GetOtherViewsOfList(view);
    bool any = nodes != nullptr;
    FreeViewNodes(nodes);
    return any;
}

} // namespace qv

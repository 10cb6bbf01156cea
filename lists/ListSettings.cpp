// The list settings of each view kind on the configuration's tables.
#include "lists/ListSettings.h"

#include "core/ColumnDef.h"
#include "core/ConfigState.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "lists/FieldTable.h"
#include "lists/ListSort.h"
#include "platform/ByteOrder.h"
#include "realtime/IntradayCells.h"

#include <array>
#include <cstring>
#include <map>
#include <tuple>

namespace qv {
namespace {

// The gap between live re-sorts, in milliseconds (five minutes); LiveResortColumn adds it to the
// current tick count.
constexpr uint32_t kResortInterval = 300000;
// Column kinds whose values change live; LiveResortColumn re-sorts only when the sort column is
// one of these two.
constexpr uint8_t kLiveColumn = 0x82;
constexpr uint8_t kTradeColumn = 0x83;

using LayoutKey = std::tuple<int, int, int>; // family kind, setting, market

// The layouts live as long as the program; the last of them are freed at its end.
struct LayoutCache {
    // Keyed by (family kind, setting, market); each buffer comes from ProCalloc and is released
    // with ProFree.
    std::map<LayoutKey, uint8_t*> layouts;
    // Runs at static destruction; FreeSettingLayouts clears the map first, so a buffer is never
    // freed twice.
    ~LayoutCache()
    {
        for (auto& [key, buffer] : layouts)
            ProFree(buffer);
    }
};

// The function-local static is built on the first call, so the cache exists before any layout is
// looked up.
std::map<LayoutKey, uint8_t*>& OwnedLayouts()
{
    static LayoutCache cache;
    return cache.layouts;
}

// Portfolio lists use the share-list tables, so kind 2 maps to kind 1 both here and in the cache
// key.
int FamilyKind(int kind) { return kind == kListKindPortfolio ? kListKindShares : kind; }

// Null for kinds with no table family, the chart kinds and trades among them; trades are reached
// through TradeEntry instead.
TableFamily* FamilyOf(int kind)
{
    ConfigState& c = Config();
    switch (FamilyKind(kind)) {
    case kListKindShares: return &c.listTables;
    case kListKindTransactions: return &c.tranTables;
    case kListKindDealings: return &c.dealTables;
    case kListKindDataMining: return &c.dataMiningTables;
    case kListKindCash: return &c.cashTables;
    case kListKindNews: return &c.newsTables;
    default: return nullptr;
    }
}

// Families without markets pass market 0 so that only the setting is checked.
bool InRange(int setting, int market) { return setting >= 0 && setting < kListSettings && market >= 0 && market < kTradeMarkets; }

TradeTableEntry* TradeEntry(int setting, int market)
{
    if (!InRange(setting, market))
        return nullptr;
    // The trade tables are market-major: market 2, setting 5 is entry 2 x 12 + 5 = 29.
    return &Config().tradeTables[size_t(market) * kListSettings + size_t(setting)];
}

// The configuration's chain of a setting, or null.
std::vector<uint8_t>* ConfigChain(int kind, int setting, int market)
{
    if (FamilyKind(kind) == kListKindTrades) {
        TradeTableEntry* e = TradeEntry(setting, market);
        return e ? &e->chain : nullptr;
    }
    TableFamily* family = FamilyOf(kind);
    if (!family || !InRange(setting, 0))
        return nullptr;
    return &family->designs[size_t(setting)].chain;
}

// Transactions, cash and the chart kinds have no sort byte; for them GetSettingSort returns 0 and
// SetSettingSort does nothing.
bool HasSortBytes(int kind)
{
    switch (kind) {
    case kListKindShares:
    case kListKindPortfolio:
    case kListKindDealings:
    case kListKindDataMining:
    case kListKindNews:
    case kListKindTrades:
        return true;
    default:
        return false;
    }
}

// One byte per kind number 0-15, zero at start, held in memory here.
std::array<uint8_t, 16>& ProgramWideSettings()
{
    static std::array<uint8_t, 16> bytes{};
    return bytes;
}

// Kind 1 writes a u32 at byte word x 4 of the current-setting table (list 3 uses bytes 12-15),
// skipping numbers outside it. A portfolio list without a source falls through to the program-wide
// byte.
void StoreCurrentSetting(ShareList* list, int kind, int setting)
{
    if (kind == kListKindShares) {
        int32_t number = list->word;
        if (number >= 0 && size_t(number) * 4 + 4 <= kCurrentSettingTableBytes)
            StoreU32(Config().currentSettings.data() + size_t(number) * 4, uint32_t(setting));
        return;
    }
    if (kind == kListKindPortfolio && list->source) {
        list->source->viewSetting = uint8_t(setting);
        return;
    }
    if (kind >= 0 && size_t(kind) < ProgramWideSettings().size())
        ProgramWideSettings()[size_t(kind)] = uint8_t(setting);
}

// Only share and data-mining lists (portfolios through FamilyKind) get the database field table;
// other kinds get an empty span, so the list's field table becomes null with size 0.
std::span<const uint8_t> FamilyFieldTable(int kind)
{
    switch (FamilyKind(kind)) {
    case kListKindShares:
    case kListKindDataMining:
        return DatabaseFieldTable();
    default:
        return {};
    }
}

} // namespace

// 3 x 12 entries; an out-of-range pair falls back to entry (0, 0) rather than failing.
TradeListSetting& TradeSetting(int market, int setting)
{
    static std::array<TradeListSetting, kTradeMarkets * kListSettings> settings{};
    if (!InRange(setting, market))
        market = setting = 0;
    return settings[size_t(market) * kListSettings + size_t(setting)];
}

// Writes the reset value back into the list, so later reads of tradeMarket agree with the result.
int NormalisedTradeMarket(ShareList& list)
{
    if (list.tradeMarket < 0 || list.tradeMarket >= kTradeMarkets)
        list.tradeMarket = 0;
    return list.tradeMarket;
}

const uint8_t* SettingLayout(int kind, int setting, int market)
{
    // Non-trade kinds key on market 0, so every market shares one buffer.
    LayoutKey key{FamilyKind(kind), setting, FamilyKind(kind) == kListKindTrades ? market : 0};
    auto it = OwnedLayouts().find(key);
    if (it != OwnedLayouts().end())
        return it->second;
    std::vector<uint8_t>* chain = ConfigChain(kind, setting, std::get<2>(key));
    if (!chain)
        return nullptr;
    // An empty chain still gets a one-byte zeroed buffer, so a valid setting never yields null.
    size_t n = chain->empty() ? 1 : chain->size();
    auto* buffer = static_cast<uint8_t*>(ProCalloc(uint32_t(n), 1, "Column layout"));
    if (!chain->empty())
        std::memcpy(buffer, chain->data(), chain->size());
    OwnedLayouts()[key] = buffer;
    return buffer;
}

TableStyle* SettingStyle(int kind, int setting, int market)
{
    if (FamilyKind(kind) == kListKindTrades) {
        TradeTableEntry* e = TradeEntry(setting, market);
        // The style sits at the start of the trade record's bytes.
        return e ? reinterpret_cast<TableStyle*>(e->record.data()) : nullptr;
    }
    TableFamily* family = FamilyOf(kind);
    if (!family || !InRange(setting, 0))
        return nullptr;
    return &family->styles[size_t(setting)];
}

int GetSettingSort(int kind, int setting, int market)
{
    if (!HasSortBytes(kind))
        return 0;
    if (kind == kListKindTrades) {
        TradeTableEntry* e = TradeEntry(setting, market);
        // The int8_t cast keeps the sign: byte 0xFD reads as -3, meaning column 2 descending.
        return e ? int8_t(e->record.bytes[TradeTableRecord::kSortByte]) : 0;
    }
    TableFamily* family = FamilyOf(kind);
    return family && InRange(setting, 0) ? family->designs[size_t(setting)].sort : 0;
}

void SetSettingSort(int kind, int setting, int market, int value)
{
    if (!HasSortBytes(kind))
        return;
    if (kind == kListKindTrades) {
        if (TradeTableEntry* e = TradeEntry(setting, market))
            e->record.bytes[TradeTableRecord::kSortByte] = uint8_t(int8_t(value));
        return;
    }
    if (TableFamily* family = FamilyOf(kind); family && InRange(setting, 0))
        family->designs[size_t(setting)].sort = int8_t(value);
}

void StoreSortColumn(const ShareList* list, int kind)
{
    if (!list || !HasSortBytes(kind))
        return;
    // Any non-negative direction, zero included, is stored as ascending.
    int direction = list->sortDirection < 0 ? -1 : 1;
    int market = kind == kListKindTrades ? list->tradeMarket : 0;
    // Column 4 descending is stored as -5; a sortColumn of -1 stores 0, unsorted.
    SetSettingSort(kind, list->tableSetting, market, (list->sortColumn + 1) * direction);
}

void SetLayoutPointer(const ShareList* list, int kind, uint8_t* layout)
{
    if (!list || !layout)
        return;
    int market = FamilyKind(kind) == kListKindTrades ? list->tradeMarket : 0;
    // This call also caches the configuration's layout when it is missing, so the check below
    // fails only when the setting has no chain; the new buffer is then freed because nothing would
    // own it.
    const uint8_t* old = SettingLayout(kind, list->tableSetting, market);
    LayoutKey key{FamilyKind(kind), list->tableSetting, market};
    if (!OwnedLayouts().count(key)) {
        ProFree(layout);
        return;
    }
    OwnedLayouts()[key] = layout;
    // Every list is repointed before the old buffer is freed, so no list is left holding a freed
    // pointer.
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (l->columnLayout == old)
            l->columnLayout = layout;
    // Runs after the map update, so it copies the new buffer into the configuration's chain.
    KeepLayoutEdit(list, kind);
    ProFree(const_cast<uint8_t*>(old));
}

void KeepLayoutEdit(const ShareList* list, int kind)
{
    if (!list)
        return;
    int market = FamilyKind(kind) == kListKindTrades ? list->tradeMarket : 0;
    const uint8_t* layout = SettingLayout(kind, list->tableSetting, market);
    std::vector<uint8_t>* chain = ConfigChain(kind, list->tableSetting, market);
    if (!layout || !chain)
        return;
    // Only the validated length goes into the chain, not the whole allocated block.
    size_t n = ValidateColumnLayout({layout, ProBlockSize(layout)});
    chain->assign(layout, layout + n);
}

void FreeSettingLayouts()
{
    for (auto& [key, buffer] : OwnedLayouts())
        ProFree(buffer);
    // Clearing the map stops the cache's destructor from freeing these buffers again.
    OwnedLayouts().clear();
}

int CurrentSettingOf(const ShareList* list, int kind)
{
    if (!list)
        return 0;
    if (kind == kListKindShares) {
        int32_t number = list->word;
        if (number >= 0 && size_t(number) * 4 + 4 <= kCurrentSettingTableBytes)
            return int(LoadU32(Config().currentSettings.data() + size_t(number) * 4) % kListSettings);
        return 0;
    }
    if (kind == kListKindPortfolio && list->source)
        return list->source->viewSetting % kListSettings;
    return kind >= 0 && size_t(kind) < ProgramWideSettings().size() ? ProgramWideSettings()[size_t(kind)] % kListSettings
                                                                     : 0;
}

SettingSelection SelectColumnSetting(ShareList* list, int kind, int n, bool deferredSort, bool reset)
{
    SettingSelection out;
    if (!list)
        return out;
    // In the data-mining view's graph mode "Setting n" picks the current graph record, not a table.
    if (kind == kListKindDataMining && n >= 0 && n < kListSettings && Config().dataMining.bytes[0] != 0) {
        Config().dataMining.bytes[2] = uint8_t(n);
        out.setting = n;
        return out;
    }
    if (n < 0)
        n = list->tableSetting;
    n = n >= 0 && n < kListSettings ? n : 0;
    out.setting = n;
    if (kind == kListKindDailyChart || kind == kListKindIntradayChart || kind == kListKindTicker) {
        // Chart settings live in the view; only the kind's current number is kept here.
        StoreCurrentSetting(list, kind, n);
        return out;
    }
    // The grid resets only on request and only when the setting actually changes.
    out.resetGrid = reset && n != list->tableSetting;
    int market = kind == kListKindTrades ? NormalisedTradeMarket(*list) : 0;
    list->tableSetting = n;
    list->columnLayout = SettingLayout(kind, n, market);
    std::span<const uint8_t> table = FamilyFieldTable(kind);
    list->fieldTable = table.data();
    list->fieldTableSize = uint32_t(table.size());
    out.style = SettingStyle(kind, n, market);
    out.setting = n;
    StoreCurrentSetting(list, kind, n);
    int sort = GetSettingSort(kind, n, market);
    const int32_t direction = sort < 0 ? -1 : 1;
    // Sort byte 0 gives column -1, ascending, which is unsorted.
    const int32_t column = (sort < 0 ? -sort : sort) - 1;
    // Rows sorted by another column or the other way no longer follow the list's sort.
    if (direction != list->sortDirection || column != list->sortColumn)
        list->sorted = 0;
    list->sortDirection = direction;
    list->sortColumn = column;
    list->deferredSort = deferredSort ? 1 : 0;
    return out;
}

bool ContinueListBuild(ShareList* list)
{
    if (!list || !list->deferredSort)
        return false;
    RecordCursor* current = CurrentEntry(list);
    if (!current || !current->record)
        return false;
    // The record id and sub count are taken before sorting, because the sort moves entries and the
    // index alone would point at another row.
    uint32_t id = EntryRecordId(*current);
    uint32_t sub = current->count;
    SortListByColumn(false, list, (list->sortColumn + 1) * (list->sortDirection < 0 ? -1 : 1), true);
    // The same row is found again after the sort.
    list->current = FindListEntryIndex(list->entries, list->capacity, id, sub);
    list->pendingScroll = 1;
    list->deferredSort = 0;
    return true;
}

int LiveResortColumn(LiveResortClock& clock, const ShareList& list, uint32_t nowMs)
{
    // The counter advances on every call; the rest of the check runs on one call in sixteen.
    if ((++clock.ticks & 15) != 0 || !MicrographSettings().autoResort)
        return 0;
    const uint8_t* def = GetColumnDef(list.columnLayout, list.sortColumn);
    if (!def || def[0] == 0 || list.sortColumn < 0)
        return 0;
    uint8_t kind = ColumnDefKind(def);
    if (kind != kLiveColumn && kind != kTradeColumn)
        return 0;
    // The signed difference survives wrap-around: nextAllowed 0xFFFFFFF0 and now 0x10 differ by
    // +0x20, so the re-sort is allowed.
    if (clock.nextAllowed != 0 && int32_t(nowMs - clock.nextAllowed) < 0)
        return 0;
    clock.nextAllowed = nowMs + kResortInterval;
    // 0 means no time set yet, so a sum that wraps to 0 becomes 1 to keep the throttle armed.
    if (clock.nextAllowed == 0)
        clock.nextAllowed = 1;
    return (list.sortColumn + 1) * (list.sortDirection < 0 ? -1 : 1);
}

} // namespace qv

// Share lists: creation, copying from the source, cursors, positions and the list chain.
#include "core/ShareList.h"

#include "core/CompanyData.h"
#include "core/DataMiningProgress.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/UpperHooks.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv {
namespace {

// Spare slots added to a source's entryBytes whenever a shares list's entry array is first sized,
// in CreateShareList and in SetShareListSource.
constexpr int32_t kExtraEntries = 64;
// The view kind passed to the columnLayout hook for a list the data-mining hook claims; every
// other list asks with kind 1.
constexpr int kDataMiningKind = 6;

// Current share of each window slot, cut to 16 bits by PublishWindowShare; as statics they start
// zero, so an unpublished slot reads {0, 0}.
std::array<uint16_t, kWindowSlots> publishedIds{};
std::array<uint16_t, kWindowSlots> publishedSubs{};

// An empty std::function until SetViewShareReader fills it; ReadViewShare tests it and otherwise
// falls back to the list's own current entry.
ViewShareReader& ShareReader()
{
    static ViewShareReader reader;
    return reader;
}

// Empty until SetListViewsInvalidator fills it, and while empty InvalidateViews does nothing.
ListViewsInvalidator& ViewsInvalidator()
{
    static ListViewsInvalidator invalidator;
    return invalidator;
}

// The view kind whose table holds the stored sort setting of a family.
int SortKindOfFamily(int32_t family)
{
    // Families with no stored sort setting give -1, which makes ApplyListSortSetting leave the
    // list's sort untouched.
    switch (family) {
    case kFamilyShares: return 1;
    case kFamilyDealings: return 5;
    case kFamilyNews: return 8;
    case kFamilyTrades: return 10;
    default: return -1;
    }
}

// An empty entry never matches, even when id is 0. A filled one must agree on both the record id
// and its count, the sub-record number.
bool SameEntry(const RecordCursor& entry, uint32_t id, uint32_t sub)
{
    return entry.record && EntryRecordId(entry) == id && entry.count == sub;
}

// Entries of a source before its empty entry, never past the room its array has.
int32_t SourceCount(const Portfolio& source)
{
    if (!source.entries)
        return 0;
    int32_t room = int32_t(PortfolioEntrySlots(source));
    int32_t n = 0;
    while (n < room && source.entries[n].record)
        ++n;
    return n;
}

// Any old array is freed first and its entries are lost. A capacity of zero or less becomes 1, so
// the array always has room for the empty ending entry.
void AllocateEntries(ShareList* list, int32_t capacity)
{
    ProFree(list->entries);
    list->capacity = capacity > 0 ? capacity : 1;
    list->entries = static_cast<RecordCursor*>(ProCalloc(uint32_t(list->capacity), sizeof(RecordCursor), "Share list"));
}

// Reallocation keeps the existing entries and clears only the new slots, from the old capacity up.
// The cursors are indexes, so they stay valid.
void GrowEntries(ShareList* list, int32_t capacity)
{
    list->entries =
        static_cast<RecordCursor*>(ProRealloc(list->entries, uint32_t(capacity) * uint32_t(sizeof(RecordCursor))));
    for (int32_t i = list->capacity; i < capacity; ++i)
        list->entries[i] = RecordCursor{};
    list->capacity = capacity;
}

void SetAllCursors(ShareList* list, int32_t index)
{
    list->firstVisible = index;
    list->current = index;
    list->last = index;
}

void InvalidateViews(ShareList* list)
{
    if (const ListViewsInvalidator& invalidate = ViewsInvalidator())
        invalidate(list);
}

// A negative sortColumn is read as a descending sort: -3 becomes column 3 descending. The hook
// then gets (column + 1) * direction, here -4, so that column 0 ascending is 1 and the value is
// never 0. Nothing is sorted until the list has a column layout.
void SortByOwnSetting(ShareList* list)
{
    if (list->sortColumn < 0) {
        list->sortColumn = -list->sortColumn;
        list->sortDirection = -1;
    }
    if (list->columnLayout)
        if (const auto& sort = CoreUpperHooks().sortList)
            sort(list, (list->sortColumn + 1) * list->sortDirection);
}

bool BelongsToDataMining(const ShareList* list)
{
    const auto& shown = CoreUpperHooks().shownByDataMining;
    return shown && shown(list);
}

// The share of a list of another family, as the view-group code reads it.
void ReadViewShare(ShareList* list, uint32_t& id, uint32_t& sub)
{
    // Once a reader is installed, it alone decides. Without one, the result is the current entry's
    // id and count, or {0, 0} when the list has no current entry.
    if (const ViewShareReader& reader = ShareReader()) {
        reader(list, id, sub);
        return;
    }
    const RecordCursor* entry = CurrentEntry(list);
    id = entry ? EntryRecordId(*entry) : 0;
    sub = entry ? entry->count : 0;
}

// The source's cursors are first pulled back into 0..n. When the caller gives no id, the position
// kept is chosen here: with force and a valid source cursor it is the source's current entry
// (force, current 2 of n 5 gives entry 2's id), else the list's own current entry, read before the
// copy overwrites it. id and sub are references, so SetShareListSource positions on this choice.
void CopySourceEntries(ShareList* list, Portfolio* source, uint32_t& id, uint32_t& sub, bool force)
{
    int32_t n = SourceCount(*source);
    for (int32_t* index : {&source->current, &source->last, &source->firstVisible})
        if (*index < 0 || *index > n)
            *index = 0;
    if (id == 0) {
        const RecordCursor* keep =
            force && source->current < n ? &source->entries[source->current] : CurrentEntry(list);
        id = keep ? EntryRecordId(*keep) : 0;
        sub = keep ? keep->count : 0;
    }
    // Room for n entries plus the empty entry that ends them.
    if (list->capacity <= n + 1)
        GrowEntries(list, n + 1);
    for (int32_t i = 0; i < n; ++i)
        list->entries[i] = source->entries[i];
    list->entries[n] = RecordCursor{};
    list->firstVisible = 0;
    list->current = 0;
    // For an empty source, last stays 0 rather than -1.
    list->last = n > 0 ? n - 1 : 0;
}

} // namespace

// The stored setting is signed and 1-based: -3 gives descending column 2. A setting of 0, which is
// also what a missing hook gives, leaves the defaults in place. Only shares lists pass `which`;
// other families ask with 0.
void ApplyListSortSetting(ShareList* list, int which)
{
    int kind = SortKindOfFamily(list->family);
    if (kind < 0)
        return;
    const auto& sortSetting = CoreUpperHooks().sortColumnSetting;
    int setting = sortSetting ? sortSetting(list->tableSetting, list->family == kFamilyShares ? which : 0, kind) : 0;
    if (setting == 0)
        return;
    list->sortDirection = setting < 0 ? -1 : 1;
    list->sortColumn = (setting < 0 ? -setting : setting) - 1;
}

// Returns a reference so that callers can relink the head; new lists are pushed in front.
ShareList*& ShareListChain()
{
    static ShareList* head = nullptr;
    return head;
}

ShareList*& CurrentShareList()
{
    static ShareList* current = nullptr;
    return current;
}

// Slots out of range are ignored. Both values are cut to 16 bits, so an id of 70000 is stored as
// 4464.
void PublishWindowShare(int slot, uint32_t id, uint32_t sub)
{
    if (slot < 0 || slot >= kWindowSlots)
        return;
    publishedIds[size_t(slot)] = uint16_t(id);
    publishedSubs[size_t(slot)] = uint16_t(sub);
}

uint16_t PublishedShareId(int slot) { return slot >= 0 && slot < kWindowSlots ? publishedIds[size_t(slot)] : 0; }
uint16_t PublishedShareSub(int slot) { return slot >= 0 && slot < kWindowSlots ? publishedSubs[size_t(slot)] : 0; }

// This pointer is what lists store in companyTables at creation and at each re-sort.
const void* CompanyTablesInUse() { return &RecordFieldDescriptors; }

uint16_t EntryRecordId(const RecordCursor& entry) { return entry.record ? LoadU16(entry.record + 2) : 0; }

// The bound is the capacity, not the count, so an index at or past the empty entry returns a slot
// whose record is null. Callers must check ->record.
RecordCursor* ShareListEntry(ShareList* list, int32_t index)
{
    if (!list || !list->entries || index < 0 || index >= list->capacity)
        return nullptr;
    return &list->entries[index];
}

// A current of kNoEntry (-1) gives null.
RecordCursor* CurrentEntry(ShareList* list) { return list ? ShareListEntry(list, list->current) : nullptr; }

bool ListRowsAreOwnRecords(const ShareList* list)
{
    return list && (list->family == kFamilyTransactions || list->family == kFamilyCash);
}

// Only transaction and cash lists are searched. find_if also stops at the first empty row, so
// landing on an empty row means the record is not shown there. The whole array up to its capacity
// is cleared and rowsEnd reset, while the cursors stay. A null record does nothing.
void ForgetRowsShowing(const uint8_t* record)
{
    if (!record)
        return;
    for (ShareList* list = ShareListChain(); list; list = list->next) {
        if (!ListRowsAreOwnRecords(list) || !list->entries)
            continue;
        RecordCursor* end = list->entries + list->capacity;
        RecordCursor* shown = std::find_if(list->entries, end, [record](const RecordCursor& row) {
            return !row.record || row.record == record;
        });
        if (shown == end || !shown->record)
            continue;
        // The views are told while the rows can still be read, so that they can find their row again.
        if (const auto& reload = CoreUpperHooks().reloadViews)
            reload(list);
        std::fill(list->entries, end, RecordCursor{});
        list->rowsEnd = 0;
        InvalidateViews(list);
    }
}

// Bounded by the capacity, so a full array with no empty entry counts as its capacity.
int32_t ShareListCount(const ShareList* list)
{
    if (!list || !list->entries)
        return 0;
    int32_t n = 0;
    while (n < list->capacity && list->entries[n].record)
        ++n;
    return n;
}

// An empty chain gives 0, for the first list. Otherwise negative numbers are skipped and the
// lowest unused number from 1 is returned: numbers 0, 1, 3 give 2; numbers 0, 1, 2 give 3, one
// past the highest.
int32_t NextFreeGroupNumber()
{
    if (!ShareListChain())
        return 0;
    std::vector<bool> used;
    for (const ShareList* l = ShareListChain(); l; l = l->next) {
        if (l->number < 0)
            continue;
        if (size_t(l->number) >= used.size())
            used.resize(size_t(l->number) + 1);
        used[size_t(l->number)] = true;
    }
    for (size_t n = 1; n < used.size(); ++n)
        if (!used[n])
            return int32_t(n);
    // used is empty only when every list's number is negative, and then the answer is 1.
    return int32_t(used.size() < 1 ? 1 : used.size());
}

// Nothing happens if a chain exists. The head made here is not set up the way CreateShareList sets
// up a list: it has family 0 (shares), number 0, no entry array and no source.
void CreateFirstShareList()
{
    if (!ShareListChain())
        ShareListChain() = static_cast<ShareList*>(ProCalloc(1, sizeof(ShareList), "Share list"));
}

// The sort starts as column 1 ascending until a stored setting overrides it. Ticker lists get no
// entry array, and their cursors stay 0. Other families without a source get base + extra slots,
// at least 1.
ShareList* CreateShareList(int32_t base, int32_t extra, int32_t family, Portfolio* source, bool link)
{
    auto* list = static_cast<ShareList*>(ProCalloc(1, sizeof(ShareList), "Share list"));
    list->sourceNumber = -1;
    list->capacity = base + extra;
    list->family = family;
    list->number = NextFreeGroupNumber();
    list->sortDirection = 1;
    list->sortColumn = 1;
    list->companyTables = CompanyTablesInUse();
    ApplyListSortSetting(list, 0);
    if (family != kFamilyTicker) {
        if (family == kFamilyShares && source) {
            list->capacity = int32_t(source->entryBytes) + kExtraEntries;
            list->sourceNumber = source->number;
            SetShareListSource(list, source, 0, 0, true, false);
        } else {
            AllocateEntries(list, list->capacity);
        }
        // SetShareListSource returns before allocating while data mining is in progress, so the
        // array is made here.
        if (!list->entries)
            AllocateEntries(list, list->capacity);
        // The cursors start at the first entry, whichever path filled the array.
        SetAllCursors(list, 0);
        // A transactions list gets its source only once its array exists; SetShareListSource then
        // just reloads its views.
        if (family == kFamilyTransactions)
            SetShareListSource(list, source, 0, 0, true, false);
    }
    // An unlinked list is outside the chain, so NextFreeGroupNumber can hand out its number again.
    if (link) {
        list->next = ShareListChain();
        ShareListChain() = list;
    }
    return list;
}

// Returns the first list in the chain with this source. A null source always gets a new linked
// shares list.
ShareList* GetShareListForSource(Portfolio* source)
{
    if (source)
        for (ShareList* l = ShareListChain(); l; l = l->next)
            if (l->source == source)
                return l;
    return CreateShareList(1, 0, kFamilyShares, source, true);
}

void DropListSource(ShareList* list)
{
    if (!list || !list->source)
        return;
    list->source = nullptr;
    list->sourceNumber = -1;
    list->filledMark = 0;
}

// Returns the number of entries copied for a shares list with a source, otherwise 0. Nothing
// changes while data mining is in progress. A different source always forces a new choice of
// position.
int32_t SetShareListSource(ShareList* list, Portfolio* source, uint32_t id, uint32_t sub, bool force, bool refresh)
{
    if (!list || DataMiningProgress())
        return 0;
    if (source != list->source)
        force = true;
    // A list still empty at this point gets all its cursors set to kNoEntry.
    if (list->entries && !list->entries[0].record)
        SetAllCursors(list, ShareList::kNoEntry);
    list->source = source;
    list->sourceNumber = source ? source->number : -1;
    if (list->family == kFamilyTransactions) {
        if (const auto& reload = CoreUpperHooks().reloadViews)
            reload(list);
        if (refresh)
            InvalidateViews(list);
        return 0;
    }
    // Lists of other families only note the source.
    if (list->family != kFamilyShares)
        return 0;
    if (!list->entries)
        AllocateEntries(list, (source ? int32_t(source->entryBytes) : 0) + kExtraEntries);
    int32_t n = 0;
    if (source) {
        CopySourceEntries(list, source, id, sub, force);
        n = ShareListCount(list);
    } else if (force) {
        list->entries[0] = RecordCursor{};
        SetAllCursors(list, 0);
    }
    SortByOwnSetting(list);
    // Positions on id and sub, which CopySourceEntries may have filled in. An absent share lands
    // on entry 0.
    SetShareListPosition(list, id, sub, false);
    if (refresh)
        InvalidateViews(list);
    return n;
}

// The current row is found, or falls back to 0, and the first visible row is put four rows above
// it: index 10 gives 6, index 3 gives 0. The last cursor is left as it is. Publishing reads
// whatever entry sits at that index.
void SetShareListPosition(ShareList* list, uint32_t id, uint32_t sub, bool publish)
{
    if (!list || !list->entries)
        return;
    int32_t index = FindListEntryIndex(list->entries, list->capacity, id, sub);
    list->current = index;
    list->firstVisible = index > 4 ? index - 4 : 0;
    if (publish) {
        const RecordCursor& entry = list->entries[index];
        PublishWindowShare(list->windowSlot, EntryRecordId(entry), entry.count);
    }
}

// last is forced into 0..capacity-1. firstVisible and current are reset to 0, not clamped, when
// they fall outside 0..last: with capacity 10, last 12 and current 11, last becomes 9 and current
// 0.
void ClampShareListCursors(ShareList* list)
{
    if (!list)
        return;
    // The cursors also stay inside the array, which a last entry past it would otherwise allow.
    int32_t top = list->capacity > 0 ? list->capacity - 1 : 0;
    if (list->last < 0)
        list->last = 0;
    if (list->last > top)
        list->last = top;
    if (list->firstVisible < 0 || list->firstVisible > list->last)
        list->firstVisible = 0;
    if (list->current < 0 || list->current > list->last)
        list->current = 0;
}

int32_t FindEntryIndex(const RecordCursor* entries, int32_t room, uint32_t id, uint32_t sub)
{
    if (!entries)
        return -1;
    for (int32_t i = 0; i < room && entries[i].record; ++i)
        if (SameEntry(entries[i], id, sub))
            return i;
    return -1;
}

int32_t FindListEntryIndex(const RecordCursor* entries, int32_t room, uint32_t id, uint32_t sub)
{
    return std::max(FindEntryIndex(entries, room, id, sub), 0);
}

// Maps a list entry back to its index in the source's own order. A missing or empty entry gives 0.
int32_t GetSourceEntryIndex(const Portfolio* source, const RecordCursor* entry)
{
    if (!source || !entry || !entry->record)
        return 0;
    return FindListEntryIndex(source->entries, int32_t(PortfolioEntrySlots(*source)), EntryRecordId(*entry),
                              entry->count);
}

// An id of 0 is never held.
bool SourceHoldsEntry(const Portfolio* source, uint32_t id, uint32_t sub)
{
    return source && id != 0 && FindEntryIndex(source->entries, int32_t(PortfolioEntrySlots(*source)), id, sub) >= 0;
}

// A share the source does not hold puts its current on 0.
void SetSourceCurrentIndex(Portfolio* source, uint32_t id, uint32_t sub)
{
    if (source)
        source->current = FindListEntryIndex(source->entries, int32_t(PortfolioEntrySlots(*source)), id, sub);
}

// The first entry must be filled and current must name a filled entry, so a kNoEntry current gives
// false.
bool ShareListHasEntries(const ShareList* list)
{
    if (!list || !list->entries || !list->entries[0].record)
        return false;
    return list->current >= 0 && list->current < list->capacity && list->entries[list->current].record;
}

// Copies the list's own indexes, in sorted order, straight into the source. StoreShareListPosition
// instead maps them through GetSourceEntryIndex.
void SyncSourceCursors(ShareList* list)
{
    if (!list || list->family != kFamilyShares || !list->source || !ShareListCount(list))
        return;
    ClampShareListCursors(list);
    list->source->firstVisible = list->firstVisible;
    list->source->current = list->current;
    list->source->last = list->last;
}

void ResortShareList(ShareList* list)
{
    if (!list || !list->entries)
        return;
    uint32_t id = 0, sub = 0;
    // A list standing on row 0 keeps id 0, so after the sort it stays on the first row rather than
    // following its share.
    if (list->current > 0) {
        if (const RecordCursor* entry = CurrentEntry(list)) {
            id = EntryRecordId(*entry);
            sub = entry->count;
        }
    }
    list->companyTables = CompanyTablesInUse();
    const auto& layout = CoreUpperHooks().columnLayout;
    list->columnLayout = layout ? layout(list->tableSetting, BelongsToDataMining(list) ? kDataMiningKind : 1) : nullptr;
    if (const auto& sort = CoreUpperHooks().sortList)
        sort(list, (list->sortColumn + 1) * list->sortDirection);
    list->current = FindListEntryIndex(list->entries, list->capacity, id, sub);
}

// `other`, when given, supplies the position and `list` stores it. Both lists are clamped first,
// so the cursors read here lie inside their arrays.
void StoreShareListPosition(ShareList* list, ShareList* other, bool publish)
{
    if (!list || list->family == kFamilyTicker)
        return;
    ShareList* position = other ? other : list;
    ClampShareListCursors(list);
    ClampShareListCursors(position);
    Portfolio* first = PortfolioChain();
    const RecordCursor* current = CurrentEntry(position);
    if (list->source && current && current->record) {
        if (list->family == kFamilyTransactions) {
            // For a transactions list, the id comes from the u16 at byte 8 of the row's record and
            // the sub from byte 10.
            int32_t index = position->current <= position->last ? position->current : 0;
            list->rowIndex = index;
            list->rowIndex2 = index;
            list->currentId = LoadU16(current->record + 8);
            list->currentSub = current->record[10];
        } else if (list->family != kFamilyShares) {
            ReadViewShare(list, list->currentId, list->currentSub);
        } else {
            list->currentId = EntryRecordId(*current);
            list->currentSub = current->count;
            list->source->current = GetSourceEntryIndex(list->source, current);
            list->source->last = GetSourceEntryIndex(list->source, ShareListEntry(position, position->last));
            // The pre-set list at the head of the portfolio chain keeps the first-visible row.
            if (first)
                first->firstVisible =
                    GetSourceEntryIndex(list->source, ShareListEntry(position, position->firstVisible));
        }
    } else if (list->source) {
        list->source->current = 0;
        list->source->last = 0;
        if (first)
            first->firstVisible = 0;
        list->rowIndex = 0;
        list->rowIndex2 = 0;
        list->currentId = position->currentId;
        list->currentSub = position->currentSub;
    } else {
        ReadViewShare(list, list->currentId, list->currentSub);
    }
    // Publishes only with a valid slot and a nonzero id.
    if (publish && list->windowSlot >= 0 && list->currentId != 0)
        PublishWindowShare(list->windowSlot, list->currentId, list->currentSub);
}

// Members hold the number plus one, so number 4 matches a member holding 5. Only group portfolios
// match at all.
bool PortfolioIncludes(const Portfolio* portfolio, int32_t number)
{
    if (!portfolio || number < 0 || portfolio->type != kGroupPortfolio)
        return false;
    for (const PortfolioMember* m = portfolio->members; m; m = m->next)
        if (m->numberPlusOne == uint32_t(number) + 1)
            return true;
    return false;
}

// Passing an empty function restores the built-in fallback.
void SetViewShareReader(ViewShareReader reader) { ShareReader() = std::move(reader); }
void SetListViewsInvalidator(ListViewsInvalidator invalidator) { ViewsInvalidator() = std::move(invalidator); }

} // namespace qv

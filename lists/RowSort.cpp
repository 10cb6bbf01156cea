// Row sorting: keys, comparisons, the quicksort and the name ranks.
#include "lists/RowSort.h"

#include "core/CachedStatistics.h"
#include "core/ColumnDef.h"
#include "core/Database.h"
#include "core/DateStepping.h"
#include "core/ExtraRecords.h"
#include "core/PackedDate.h"
#include "core/PriceLookups.h"
#include "core/PriceStatistics.h"
#include "core/RecordLists.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/ReadersWriterLock.h"
#include "core/TableLock.h"
#include "lists/CellValue.h"
#include "lists/FieldTable.h"
#include "lists/ListOptions.h"
#include "platform/ByteOrder.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <strings.h>
#include <unordered_map>

namespace qv {

constexpr uint8_t kTradeRecordClass = 3;

// Set while SortRows runs. A SortRows call that arrives during that time sets SortStop instead of
// sorting, and SortRows clears SortStop again at the start of each sort.
uint8_t SortBusy = 0;
// The fill loops, QuickSortRows and SelectionSortRows poll this flag. Once it is set they end
// early and leave the rows only partly keyed or ordered.
uint8_t SortStop = 0;

namespace {

// The context comparisons read while a sort runs.
struct CompareContext {
    // Bits of the 16-bit key that MaskedSmaller compares. `shift` is the index of the mask's
    // lowest set bit, so the masked value ends up right-aligned.
    uint16_t mask = 0xFFFF;
    int shift = 0;
    std::span<const uint8_t> byteMap; // a 256-byte map of a field entry
    // When set, MakeItem copies each row's name rank into its item, and Ranked and FloatZerosLast
    // compare ranks before falling back on storage order.
    bool useRanks = false;
    // The trade column code that TradeRecords switches on; PrepareTradeColumn sets it.
    int tradeField = 0;
    // Texts computed once per row for keys that have no slot (trade types, news companies), by key.
    std::unordered_map<const uint8_t*, std::optional<std::string>> itemTexts;
    // Numbers of dealing rows, keyed by record address and read by DealingNumber and DealingDate.
    // operator[] yields 0 for a row that was never filled.
    std::unordered_map<const uint8_t*, float> itemNumbers;
};
// The single shared instance. PrepareSortKeys resets it before each preparation and the
// comparisons read it during SortRowArray, so each sort must follow its own preparation with no
// other preparation in between.
CompareContext ctx;

// Texts that slot keys refer to by 1-based index, where 0 means no text. PrepareSortKeys clears it
// at the start of each preparation.
std::vector<std::string>& Pool()
{
    static std::vector<std::string> pool;
    return pool;
}

// Callback that shows sort progress; while it is null, ShowSortProgress does nothing.
SortProgress sortProgress = nullptr;
void ShowSortProgress(const char* text, int step)
{
    if (sortProgress)
        sortProgress(text, step, true);
}

// Divisors for market values in currency 3 (dollars) and currency 6 (euros). SetSortMoneyDivisors
// sets them and replaces a non-positive value with 1.
float dollarDivisor = 1.0f;
float euroDivisor = 1.0f;

// Name rank of each 16-bit record id, counting from 1 in merged name order. An id that
// BuildNameRankTable did not reach keeps 0.
std::array<uint16_t, 0x10000>& Ranks()
{
    static std::array<uint16_t, 0x10000> ranks{};
    return ranks;
}
// True until BuildNameRankTable runs, and again after MarkNameRanksStale. SortRows rebuilds the
// table only when ranking is on and this flag is set.
bool ranksStale = true;

int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Storage order of the keys: the lower address first.
int Position(const SortItem& a, const SortItem& b) { return Sign(b.key - a.key); }
// Every comparison returns a positive value when a goes before b, a negative value when a goes
// after b, and 0 when it cannot tell. Here the lower rank value goes first, and equal or unused
// ranks fall back on key address.
int Ranked(const SortItem& a, const SortItem& b)
{
    if (ctx.useRanks && a.rank != b.rank)
        return a.rank < b.rank ? 1 : -1;
    return Position(a, b);
}

// Returns 1 when va is larger, -1 when it is smaller and 0 when neither is; negating the result
// turns larger-first into smaller-first.
template <typename T>
int LargerFirst(T va, T vb)
{
    return va > vb ? 1 : va < vb ? -1 : 0;
}

// Like most comparisons below, equal values fall back on key address, so that two distinct rows do
// not tie.
int U8Larger(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(*a.key, *b.key);
    return c ? c : Position(a, b);
}
// The byte is read as signed, so 0xFF (-1) sorts after 0x01.
int I8Larger(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(int8_t(*a.key), int8_t(*b.key));
    return c ? c : Position(a, b);
}
int I16Larger(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(LoadI16(a.key), LoadI16(b.key));
    return c ? c : Position(a, b);
}
int U16Smaller(const SortItem& a, const SortItem& b)
{
    int c = -LargerFirst(LoadU16(a.key), LoadU16(b.key));
    return c ? c : Position(a, b);
}
int U16Larger(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(LoadU16(a.key), LoadU16(b.key));
    return c ? c : Position(a, b);
}
// Masks the key word, shifts it right, and maps the result through byteMap when one is set.
// Example: mask 0x00F0 gives shift 4, so key word 0x1234 becomes 3, which then becomes byteMap[3].
uint16_t Masked(const uint8_t* key)
{
    uint16_t v = uint16_t((LoadU16(key) & ctx.mask) >> ctx.shift);
    return ctx.byteMap.size() >= 256 && v < 256 ? ctx.byteMap[v] : v;
}
int MaskedSmaller(const SortItem& a, const SortItem& b)
{
    int c = -LargerFirst(Masked(a.key), Masked(b.key));
    return c ? c : Ranked(a, b);
}
// Smaller byte first, with 0 counted as 256 so zero bytes sort after every other byte. Bytes 0, 5
// and 255 sort as 5, 255, 0.
int ZeroAs256(const SortItem& a, const SortItem& b)
{
    int va = *a.key ? *a.key : 256, vb = *b.key ? *b.key : 256;
    int c = -LargerFirst(va, vb);
    return c ? c : Position(a, b);
}
int U8Smaller(const SortItem& a, const SortItem& b)
{
    int c = -LargerFirst(*a.key, *b.key);
    return c ? c : Position(a, b);
}
int I32Larger(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(LoadI32(a.key), LoadI32(b.key));
    return c ? c : Position(a, b);
}
// Has no address fallback: equal keys return 0, so QuickSortRows leaves their relative order to
// the partitioning.
int U32NoTie(const SortItem& a, const SortItem& b) { return LargerFirst(LoadU32(a.key), LoadU32(b.key)); }

// The no-value mark reads as 0, so empty values sort among the zeros.
float FloatKey(const uint8_t* key)
{
    float v = LoadF32(key);
    return v == kNoValueFloat ? 0.0f : v;
}
int FloatCommon(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(FloatKey(a.key), FloatKey(b.key));
    return c ? c : Ranked(a, b);
}
// Reverses the whole of FloatCommon, ties included: smaller values first, then the higher rank,
// then the higher key address.
int FloatReversed(const SortItem& a, const SortItem& b) { return -FloatCommon(a, b); }
// Pairs of non-zero values sort smaller first, with ties by higher rank and then higher address. A
// pair that contains a zero uses FloatCommon, which puts a positive value before the zero.
// Example: 3, 0 and 1 sort as 1, 3, 0.
int FloatZerosLast(const SortItem& a, const SortItem& b)
{
    float va = FloatKey(a.key), vb = FloatKey(b.key);
    if (va == 0 || vb == 0)
        return FloatCommon(a, b);
    if (va != vb)
        return va < vb ? 1 : -1;
    if (ctx.useRanks && a.rank != b.rank)
        return a.rank > b.rank ? 1 : -1;
    return Sign(a.key - b.key);
}

// Byte-wise comparison over the common length; when one text is a prefix of the other, the shorter
// goes first. The memcmp sign is flipped to this file's convention, so "AB" returns positive
// against "ABC".
int Alphabetical(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    int c = std::memcmp(a.data(), b.data(), n);
    if (c == 0)
        c = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return c < 0 ? 1 : c > 0 ? -1 : 0;
}
// Same as Alphabetical but without regard to letter case, so "abc" goes before "ABD". An empty
// common length skips the strncasecmp call.
int AlphabeticalNoCase(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    int c = n ? strncasecmp(a.data(), b.data(), n) : 0;
    if (c == 0)
        c = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return c < 0 ? 1 : c > 0 ? -1 : 0;
}
// Empty texts after every other text.
int EmptyLast(std::string_view a, std::string_view b, int (*order)(std::string_view, std::string_view))
{
    if (a.empty() != b.empty())
        return a.empty() ? -1 : 1;
    return order(a, b);
}

// The slot holds a 1-based index into the text pool. A 0 or out-of-range index means no text and
// sorts after every text; two such rows keep address order.
int SlotText(const SortItem& a, const SortItem& b)
{
    uint32_t ia = LoadU32(a.key), ib = LoadU32(b.key);
    auto& pool = Pool();
    bool na = ia == 0 || ia > pool.size(), nb = ib == 0 || ib > pool.size();
    if (na || nb)
        return na && nb ? Position(a, b) : na ? -1 : 1;
    int c = Alphabetical(pool[ia - 1], pool[ib - 1]);
    return c ? c : Position(a, b);
}
// The key is a zero-terminated text; building the string_view from it measures the text up to its
// terminator.
int ZeroText(const SortItem& a, const SortItem& b)
{
    int c = Alphabetical(reinterpret_cast<const char*>(a.key), reinterpret_cast<const char*>(b.key));
    return c ? c : Position(a, b);
}
// The first byte is the length and the text follows it. Bytes 3, x, y, z give the three-byte text
// "xyz".
std::string_view Counted(const uint8_t* key) { return {reinterpret_cast<const char*>(key + 1), key[0]}; }
int CountedText(const SortItem& a, const SortItem& b)
{
    int c = EmptyLast(Counted(a.key), Counted(b.key), AlphabeticalNoCase);
    return c ? c : Position(a, b);
}

// Records of the main block by address and line (the block is in name order); the others by name
// among them and against the main block's, so that the items the feed or an import added stand in
// the name order the Name column claims. On equal names the main block's record comes first.
int StorageOrder(const SortItem& a, const SortItem& b)
{
    // The main block spans [MainRecordBlock, MainBlockEnd).
    auto inMain = [](const uint8_t* r) { return r >= MainRecordBlock && r < MainBlockEnd; };
    bool ma = inMain(a.entry.record), mb = inMain(b.entry.record);
    if (ma && mb) {
        if (a.entry.record != b.entry.record)
            return a.entry.record < b.entry.record ? 1 : -1;
        // For lines of the same main record, the lower line count goes first.
        return -LargerFirst(a.entry.count, b.entry.count);
    }
    // When either record lies outside the main block, the names decide, compared without regard to
    // case.
    int c = AlphabeticalNoCase(GetRecordTexts(a.entry.record).name, GetRecordTexts(b.entry.record).name);
    if (c)
        return c;
    if (ma != mb)
        return ma ? 1 : -1;
    // Reached only when both records lie outside the main block and their names are equal: the
    // lower address goes first, then the lower line count.
    return a.entry.record < b.entry.record ? 1 : a.entry.record > b.entry.record ? -1 : -LargerFirst(a.entry.count, b.entry.count);
}

// Larger value first, but ties put the higher key address first, the reverse of Position.
// PrepareTradeColumn uses it for the trade time.
int I32LargerMirror(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(LoadI32(a.key), LoadI32(b.key));
    return c ? c : Sign(a.key - b.key);
}
int U32Smaller(const SortItem& a, const SortItem& b)
{
    int c = -LargerFirst(LoadU32(a.key), LoadU32(b.key));
    return c ? c : Position(a, b);
}

// News entries: the latest day and time first.
int NewsWhen(const SortItem& a, const SortItem& b)
{
    const uint8_t* ea = a.entry.record;
    const uint8_t* eb = b.entry.record;
    // The date decides first; the time is compared only when both entries share a date.
    int c = LargerFirst(LoadU16(ea + NewsEntryLayout::Date), LoadU16(eb + NewsEntryLayout::Date));
    if (!c)
        c = LargerFirst(LoadU32(ea + NewsEntryLayout::Time), LoadU32(eb + NewsEntryLayout::Time));
    return c ? c : Position(a, b);
}

// A share id (u16 key) by the share's name, looked up once per row; an id without a record last.
int ShareIdByName(const SortItem& a, const SortItem& b)
{
    // Names come from NameShareIds. operator[] inserts an empty optional for a key that was not
    // filled, so such a row sorts like an id without a record.
    const std::optional<std::string>& na = ctx.itemTexts[a.key];
    const std::optional<std::string>& nb = ctx.itemTexts[b.key];
    if (!na || !nb)
        return !na && !nb ? Position(a, b) : !na ? -1 : 1;
    int c = AlphabeticalNoCase(*na, *nb);
    return c ? c : Position(a, b);
}

// Looks up each row's share name once, before sorting, so that a comparison costs two hash lookups
// rather than two record searches. Id 0 and ids with no record are stored as nullopt.
void NameShareIds(ShareList* list, size_t offset)
{
    int32_t n = ShareListCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* key = list->entries[i].record + offset;
        uint16_t id = LoadU16(key);
        uint8_t* record = id ? FindShareRecord(id) : nullptr;
        ctx.itemTexts[key] = record ? std::optional<std::string>(GetRecordTexts(record).name) : std::nullopt;
    }
}

// Intraday trades and quotes (32-byte records, the key the record itself): numbers larger first and
// the later record first on a tie; values, directions and trade types order trades only, the quotes
// after them.
int TradeRecords(const SortItem& a, const SortItem& b)
{
    const uint8_t* ra = a.key;
    const uint8_t* rb = b.key;
    int field = ctx.tradeField;
    auto later = [&] { return Sign(ra - rb); };
    // For value, direction and trade type, trades go before every other record. Two non-trades
    // return 0 without any tie-break.
    if (field == 10 || field == 11 || field == 7) {
        bool ta = ra[TradeLayout::Class] == kTradeRecordClass, tb = rb[TradeLayout::Class] == kTradeRecordClass;
        if (ta != tb)
            return ta ? 1 : -1;
        if (!ta)
            return 0;
    }
    int c = 0;
    switch (field) {
    // Mid by the sum of bid and offer; the sum orders rows the same way as the mean would.
    case 3:
        c = LargerFirst(LoadF32(ra + TradeLayout::Bid) + LoadF32(ra + TradeLayout::Offer),
                        LoadF32(rb + TradeLayout::Bid) + LoadF32(rb + TradeLayout::Offer));
        break;
    case 10:
        // Traded value is volume times price: 100 × 2.5 = 250 sorts above 200 × 1.0 = 200.
        c = LargerFirst(LoadF32(ra + TradeLayout::Volume) * LoadF32(ra + TradeLayout::Price),
                        LoadF32(rb + TradeLayout::Volume) * LoadF32(rb + TradeLayout::Price));
        break;
    case 11: c = LargerFirst(int8_t(ra[TradeLayout::Direction]), int8_t(rb[TradeLayout::Direction])); break;
    case 12: c = LargerFirst(ra[TradeLayout::Centre], rb[TradeLayout::Centre]); break;
    // Compares the cell texts that PrepareTradeColumn stored, with no later-record tie-break; a
    // row without a stored text compares as "".
    case 7: return Alphabetical(ctx.itemTexts[ra].value_or(""), ctx.itemTexts[rb].value_or(""));
    default: break;
    }
    // On a tie, the record at the higher address goes first.
    return c ? c : later();
}

// Dealings (rows of items of the dealings stream, keyed by the item): numbers larger first, dates
// earlier first, texts alphabetical with an empty text last, code 1 the stream's order.
int DealingNumber(const SortItem& a, const SortItem& b)
{
    int c = LargerFirst(ctx.itemNumbers[a.key], ctx.itemNumbers[b.key]);
    return c ? c : Position(a, b);
}
// Smaller number first, which the header comment gives as the earlier date.
int DealingDate(const SortItem& a, const SortItem& b)
{
    int c = -LargerFirst(ctx.itemNumbers[a.key], ctx.itemNumbers[b.key]);
    return c ? c : Position(a, b);
}
int DealingText(const SortItem& a, const SortItem& b)
{
    int c = EmptyLast(ctx.itemTexts[a.key].value_or(""), ctx.itemTexts[b.key].value_or(""), Alphabetical);
    return c ? c : Position(a, b);
}
// The order of the items' addresses alone.
int StreamOrder(const SortItem& a, const SortItem& b) { return Position(a, b); }

// The comparisons of field types below 15.
RowCompare TypeCompare(uint8_t type)
{
    // Each of types 0 to 14 has a comparison; every type from 15 up gives null, and
    // PrepareFieldColumn then reports the column as unsortable.
    switch (type) {
    case 0: return U8Larger;
    case 1: case 9: case 10: case 12: case 13: return U16Smaller;
    case 2: return I32Larger;
    case 3: case 5: return ZeroText;
    case 4: return CountedText;
    case 6: return FloatCommon;
    case 7: case 11: return MaskedSmaller;
    case 8: return U8Smaller;
    case 14: return ZeroAs256;
    default: return nullptr;
    }
}

// The row's statistics area, which serves as its sort slot. It is null when SkipSubRecords finds
// none, and every writer in this file skips such rows.
uint8_t* SlotOf(RecordCursor row)
{
    uint8_t* sub = SkipSubRecords(&row);
    return sub ? sub + SubRecordLayout::Statistics : nullptr;
}

void WriteSlotFloat(RecordCursor row, float v)
{
    if (uint8_t* slot = SlotOf(row))
        StoreF32(slot, v);
}

int32_t RowCount(const ShareList* list) { return ShareListCount(list); }

// Writes fill(row) as a float into each row's slot, in list order. It stops at the first row it
// meets while SortStop is set, and rows it does not reach keep their old slot bytes.
template <typename Fill>
void FillSlots(ShareList* list, Fill fill)
{
    int32_t n = RowCount(list);
    for (int32_t i = 0; i < n && !SortStop; ++i)
        WriteSlotFloat(list->entries[i], fill(list->entries[i]));
}

// Merges classes 11 to 14 into 11 and moves classes above 14 down by 3 to close the gap. Class 13
// becomes 11, class 17 becomes 14, and class 5 stays 5.
float ClassOrder(RecordCursor row)
{
    int32_t c = GetRecordClass(&row);
    if (c >= 11 && c <= 14)
        c = 11;
    else if (c > 14)
        c -= 3;
    return float(c);
}

// The close `count` units back: unit 5 trading days from the stream's end, 1-4 the date units 0-3
// back from the latest date; no price gives the no-value mark.
float CloseBack(RecordCursor row, uint8_t unitByte, uint16_t count)
{
    // The unit sits in the low three bits; PreparePriceHistory reads the top bit as its percent
    // flag. Units 0, 6 and 7 find no price and give the no-value mark.
    int unit = unitByte & 7;
    float p = 0;
    if (unit == 5)
        p = GetPriceDaysBack(row.record, row.count, count);
    else if (unit >= 1 && unit <= 4)
        p = GetPriceOnDate(row.record, row.count, AddToDate(LatestDatabaseDate, -int32_t(count), unit - 1), true);
    return p == 0 ? kNoValueFloat : p;
}

float VolumeBack(RecordCursor row, uint8_t unitByte, uint16_t count)
{
    // Uses the same units as CloseBack. The day record starts zeroed, so a unit outside 1 to 5, or
    // a day that is not found, gives a volume of 0.
    int unit = unitByte & 7;
    DayRecord day{};
    if (unit == 5) {
        GetDayRecordFromEnd(row.record, row.count, count, &day);
        return day.volume;
    }
    if (unit >= 1 && unit <= 4)
        FindPriceOnDate(row.record, row.count, AddToDate(LatestDatabaseDate, -int32_t(count), unit - 1), true, &day);
    return day.volume;
}

// Takes the high and low since the date FirstCount units of FirstUnit back. SubKind's low bit
// picks the high (odd) or the low (even). Values 0-1 give the price, 2-3 its date, 4-5 the days
// since that date (0 without one), and any other value the percent from the price to the last
// close; a low of 80 with a close of 100 gives 25.
float HighLowKey(RecordCursor row, const uint8_t* def)
{
    uint16_t start = DateBackFromLatest(def[ColumnDefLayout::FirstUnit], def[ColumnDefLayout::FirstCount]);
    float high = 0, low = 0;
    uint16_t highDate = 0, lowDate = 0;
    GetHighLowInRange(row.record, row.count, start, &high, &highDate, &low, &lowDate);
    uint8_t sub = def[ColumnDefLayout::SubKind];
    bool isHigh = (sub & 1) != 0;
    float price = isHigh ? high : low;
    uint16_t date = isHigh ? highDate : lowDate;
    switch (sub) {
    case 0: case 1: return price;
    case 2: case 3: return float(date);
    case 4: case 5: return date ? float(DaysBetween(date, LatestDatabaseDate)) : 0.0f;
    default: {
        uint8_t* s = SkipSubRecords(&row);
        float close = s ? LoadF32(s + kStatLastClose) : 0;
        return price == 0 ? 0.0f : (close - price) / price * 100;
    }
    }
}

bool PreparePriceHistory(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    out.keyOffset = kSortSlotKey;
    out.compare = FloatCommon;
    if (code == '^') {
        uint8_t sub = def[ColumnDefLayout::SubKind];
        // Percent-from-extreme kinds 6 and 7 sort reversed, and days-since kinds 4 and 5 put zeros
        // last.
        out.compare = sub == 6 || sub == 7 ? FloatReversed : sub == 4 || sub == 5 ? FloatZerosLast : FloatCommon;
        FillSlots(list, [&](RecordCursor row) { return HighLowKey(row, def); });
        return true;
    }
    uint8_t unit = def[ColumnDefLayout::FirstUnit];
    uint16_t count = LoadU16(def + ColumnDefLayout::FirstCount);
    if (code == 'W') {
        FillSlots(list, [&](RecordCursor row) { return VolumeBack(row, unit, count); });
        return true;
    }
    if (code == 'X') {
        FillSlots(list, [&](RecordCursor row) { return AverageVolumeLastDays(row.record, row.count, count); });
        return true;
    }
    // The top bit of the unit byte asks for a relative change rather than a price.
    bool percent = (unit & 0x80) != 0;
    // A second point in time is used only when HistoryFour is 7 and the definition's length byte
    // says it holds the second unit and count.
    bool two = def[ColumnDefLayout::HistoryFour] == 7 && def[0] >= kPriceHistoryDefBytes;
    FillSlots(list, [&](RecordCursor row) {
        float p1 = CloseBack(row, unit, count);
        if (!two)
            return p1 == kNoValueFloat || !percent ? p1 : FloatKey(SlotOf(row) + 8) / p1 - 1;
        float p2 = CloseBack(row, def[ColumnDefLayout::SecondUnit], LoadU16(def + ColumnDefLayout::SecondCount));
        if (p1 == kNoValueFloat || p2 == kNoValueFloat)
            return kNoValueFloat;
        // Two points give p2/p1 - 1 with the percent flag (100 then 120 gives 0.2) and p2 - p1
        // without it (20). A missing close at either point gives no value.
        return percent ? p2 / p1 - 1 : p2 - p1;
    });
    return true;
}

// The number FormatColumnValue leaves for the row's cell; no value for an empty cell.
float CellNumber(ShareList* list, const uint8_t* def, RecordCursor row, int32_t number, std::string* text = nullptr)
{
    char buffer[kCellTextBytes];
    size_t n = FormatColumnValue(row.record, row.count, def, buffer, sizeof buffer, number, list, 0);
    if (text)
        text->assign(buffer, n);
    return n == 0 ? kNoValueFloat : LastCellValue().value;
}

bool PrepareCellValues(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t kind = ColumnDefKind(def), code = ColumnDefCode(def);
    bool numeric = !(def[ColumnDefLayout::TextColumn] & 1);
    int32_t number = 0;
    FillSlots(list, [&](RecordCursor row) {
        float v = CellNumber(list, def, row, ++number);
        // Partner-view codes 0, 1 and 4 are truncated toward zero, so 2.7 and 2.2 tie and fall to
        // rank and address.
        if (kind == kColumnPartnerView)
            return v != kNoValueFloat && (code == 0 || code == 1 || code == 4) ? std::trunc(v) : v;
        // For numeric columns, no value and values above 9e9 become -9e9, which places them after
        // the ordinary values in FloatCommon's larger-first order.
        if (numeric && (v == kNoValueFloat || v > 9e9f))
            v = -9e9f;
        return v;
    });
    out.keyOffset = kSortSlotKey;
    out.compare = FloatCommon;
    // These columns hold day numbers. Each is clamped to 0 to 65535, rewritten as a 16-bit value
    // at the start of the slot, and compared smaller first.
    bool sixteenBit = (kind == kColumnResults && code == 0) || (kind == kColumnResultsChange && (code == 13 || code == 45));
    if (sixteenBit) {
        // Dates go into the slot's first two bytes.
        int32_t n = RowCount(list);
        for (int32_t i = 0; i < n; ++i)
            if (uint8_t* slot = SlotOf(list->entries[i]))
                StoreU16(slot, uint16_t(std::clamp(LoadF32(slot), 0.0f, 65535.0f)));
        out.compare = U16Smaller;
    } else if (kind == kColumnHolding && code == 22) {
        int32_t n = RowCount(list);
        for (int32_t i = 0; i < n; ++i)
            if (uint8_t* slot = SlotOf(list->entries[i]))
                StoreU32(slot, uint32_t(int32_t(LoadF32(slot))));
        out.compare = U32NoTie;
    }
    return true;
}

// A field of the record's company data (codes 96-127 of the record, 128 and up of the line; code 2
// read as 130), found by the bounded lookup: texts by the text pool, numbers as floats, a missing
// field after every other.
bool PrepareCompanyField(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    // Code 128 keys by the first four bytes of the cell text, packed high byte first and padded
    // with zero bytes. Bytes x and y give x<<24 | y<<16, so the U32NoTie order follows those
    // bytes.
    if (code == 128) {
        FillSlots(list, [&](RecordCursor) { return 0.0f; });
        int32_t n = RowCount(list);
        std::string text;
        for (int32_t i = 0; i < n && !SortStop; ++i) {
            CellNumber(list, def, list->entries[i], i + 1, &text);
            text.resize(4, '\0');
            uint32_t key = uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
                           uint32_t(uint8_t(text[2])) << 8 | uint8_t(text[3]);
            if (uint8_t* slot = SlotOf(list->entries[i]))
                StoreU32(slot, key);
        }
        out = {kSortSlotKey, U32NoTie};
        return true;
    }
    if (code == 129) {
        // The share field type is negated, so that FloatCommon's larger-first order puts the
        // smaller type first.
        FillSlots(list, [&](RecordCursor row) { return -float(GetShareFieldType(&row, 0)); });
        out = {kSortSlotKey, FloatCommon};
        return true;
    }
    uint32_t field = code == 2 ? 130 : code;
    bool texts = false;
    int32_t n = RowCount(list);
    for (int32_t i = 0; i < n && !SortStop; ++i) {
        RecordCursor row = list->entries[i];
        const uint8_t* descriptor = nullptr;
        const uint8_t* data = GetFieldDescriptor(field, &descriptor, &row, 0);
        uint8_t* slot = SlotOf(row);
        if (!slot)
            continue;
        // Cleared first, so that an empty text leaves index 0, which SlotText reads as no text.
        StoreU32(slot, 0);
        if (!data || !descriptor) {
            // A field missing from the record is stored as -1.0.
            StoreF32(slot, -1.0f);
            continue;
        }
        uint8_t type = descriptor[1];
        // A high nibble of 0 marks a counted text. It is copied into the pool, and the slot
        // receives its 1-based index.
        if ((type & 0xF0) == 0) {
            texts = true;
            if (data[0] == 0)
                continue;
            Pool().emplace_back(reinterpret_cast<const char*>(data + 1), data[0]);
            StoreU32(slot, uint32_t(Pool().size()));
            continue;
        }
        float v = 0;
        switch (type & 0xF0) {
        case 0xE0: v = data[0]; break;
        case 0xF0: v = LoadU16(data); break;
        // A 32-bit value of 0 counts as missing and becomes -1.
        case 0xD0: v = LoadU32(data) == 0 ? -1.0f : float(LoadU32(data)); break;
        // A run of up to three bytes, with its length in the low nibble, is read high byte first
        // and padded with zeros on the right. Length 2 with bytes 0x01 and 0x02 gives 0x010200.
        case 0x80: {
            uint32_t run = 0;
            for (int b = 0; b < 3; ++b)
                run = run << 8 | (b < (type & 0x0F) ? data[b] : 0);
            v = float(run);
            break;
        }
        default: v = -1.0f; break;
        }
        StoreF32(slot, v);
    }
    // One text row switches the whole column to SlotText; rows stored as missing (-1.0) are then
    // reset to index 0, which means no text.
    out = {kSortSlotKey, texts ? SlotText : FloatCommon};
    if (texts)
        for (int32_t i = 0; i < n; ++i)
            if (uint8_t* slot = SlotOf(list->entries[i]); slot && LoadF32(slot) == -1.0f)
                StoreU32(slot, 0);
    return true;
}

bool PrepareFieldColumn(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    // Other families read their own field table; without one their fields cannot be keyed.
    std::span<const uint8_t> table = list->fieldTable ? std::span<const uint8_t>(list->fieldTable, list->fieldTableSize)
                                                      : DatabaseFieldTable();
    if (!list->fieldTable && list->family != kFamilyShares)
        return false;
    // Market values are converted by currency before they are compared. With a dollar divisor of
    // 2, a value of 200 in currency 3 becomes 100.
    if (code == 23) {
        FillSlots(list, [&](RecordCursor row) {
            uint8_t* s = SkipSubRecords(&row);
            float v = s ? LoadF32(s + kStatMarketValue) : 0;
            uint32_t currency = GetShareFieldType(&row, 0);
            return currency == 3 ? v / dollarDivisor : currency == 6 ? v / euroDivisor : v;
        });
        out = {kSortSlotKey, FloatCommon};
        return true;
    }
    if (code == '\\') {
        FillSlots(list, ClassOrder);
        out = {kSortSlotKey, FloatCommon};
        return true;
    }
    auto entry = FieldTableEntryOf(table, code);
    // A code the table has no entry for cannot be keyed.
    if (!entry)
        return false;
    // A record's yield and P/E show on its first line only: a further line (a preference share) has
    // none, so it sorts with the rows without one, not beside the line that has them.
    if ((code == 12 || code == 13) && entry->offset < kSubRecordOffsetsFrom && list->family == kFamilyShares) {
        const int32_t at = entry->offset;
        FillSlots(list, [at](RecordCursor row) {
            // Only a first line (count 0) whose record has two bytes at the offset gets the value;
            // every other row gets 0.
            return row.count == 0 && row.record && RecordBytes(row.record) > size_t(at) + 1 ? float(LoadU16(row.record + at))
                                                                                          : 0.0f;
        });
        out = {kSortSlotKey, FloatCommon};
        return true;
    }
    uint8_t type = entry->type;
    // Offsets from kSubRecordOffsetsFrom upward address the row's sub-record area and become
    // negative; MakeItem resolves them behind SkipSubRecords. An entry offset of 250 becomes -6,
    // and the key lies at sub + 6.
    int32_t offset = entry->offset >= kSubRecordOffsetsFrom ? -(256 - entry->offset) : entry->offset;
    // Codes 14 and 49 are keyed as type 7 (masked), and type 36 as type 2 (signed 32-bit).
    if (code == 14 || code == 49)
        type = 7;
    if (type == 36)
        type = 2;
    if (code == 21) {
        // GetCachedVolatility is called for every row before any key is read; the key itself is
        // the field's bytes, compared by U16Larger below.
        int32_t n = RowCount(list);
        for (int32_t i = 0; i < n && !SortStop; ++i)
            GetCachedVolatility(list->entries[i]);
        type = 1;
    }
    if (code == 22) {
        int32_t n = RowCount(list);
        for (int32_t i = 0; i < n && !SortStop; ++i)
            GetCachedBeta(list->entries[i]);
        // After each row's beta is fetched, the key is the signed 16-bit value 46 bytes into the
        // sub-record area, larger first.
        out = {-46, I16Larger};
        return true;
    }
    if (code == 46) {
        int32_t n = RowCount(list);
        for (int32_t i = 0; i < n && !SortStop; ++i)
            GetCachedCorrelation(list->entries[i]);
        // After each row's correlation is fetched, the key is the signed byte 44 bytes into the
        // sub-record area, larger first.
        out = {-44, I8Larger};
        return true;
    }
    out.keyOffset = offset;
    // A scale of 0 means the whole word. The loop counts the mask's trailing zero bits, so 0x0380
    // gives shift 7 and values 0 to 7; the mask is never 0 here, so the loop ends.
    ctx.mask = entry->scale ? entry->scale : 0xFFFF;
    ctx.shift = 0;
    while (ctx.mask && !((ctx.mask >> ctx.shift) & 1))
        ++ctx.shift;
    // The byte map is used only for codes 24 and 25, and only when the entry's data holds at least
    // 256 bytes.
    ctx.byteMap = entry->data.size() >= 256 && (code == 24 || code == 25) ? entry->data.first(256) : std::span<const uint8_t>{};
    // The specific codes are checked before the generic types. For example, code 15 uses
    // StorageOrder unless its type is the float type 15.
    if (code == 21 || code == 12 || code == 13 || code == 0x34 || code == 0x35)
        out.compare = U16Larger;
    else if (code == 14 || code == 0x31 || code == 24 || code == 25 || code == 26)
        out.compare = MaskedSmaller;
    else if (code == 15 && type != 15)
        out.compare = StorageOrder;
    else if (type == 15 || type == 34 || type == 35)
        out.compare = code == 0x3F || code == 0x40 ? FloatReversed : code == 0x36 || code == 0x37 ? FloatZerosLast : FloatCommon;
    else if (type < 15)
        out.compare = TypeCompare(type);
    // False when no comparison fits, which TypeCompare gives for types 15 and above that the
    // branches above did not catch.
    return out.compare != nullptr;
}

bool PrepareNewsColumn(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    if (code == 4 || code == 9 || code == 10) {
        // Codes 4, 9 and 10 are the first, second and third company ids of the entry, two bytes
        // apart.
        size_t offset = NewsEntryLayout::Companies + (code == 4 ? 0 : code == 9 ? 2 : 4);
        NameShareIds(list, offset);
        out = {int32_t(offset), ShareIdByName};
        return true;
    }
    switch (code) {
    case 1: out = {0, NewsWhen}; return true;
    case 2: out = {int32_t(NewsEntryLayout::Time), U32Smaller}; return true;
    case 3: out = {int32_t(NewsEntryLayout::Status), U8Smaller}; return true;
    case 5: out = {int32_t(NewsEntryLayout::Position), I32Larger}; return true;
    case 6: out = {int32_t(NewsEntryLayout::Code), U16Smaller}; return true;
    case 7: out = {int32_t(NewsEntryLayout::Industry), U16Smaller}; return true;
    case 8: out = {int32_t(NewsEntryLayout::Subject), U16Smaller}; return true;
    default: return false;
    }
}

bool PrepareTradeColumn(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    switch (code) {
    // Plain fields of the 32-byte record are keyed directly. Codes 3, 7, 10, 11 and 12 are keyed
    // by the whole record (offset 0) and worked out inside TradeRecords.
    case 6: out = {int32_t(TradeLayout::Volume), FloatCommon}; return true;
    case 5: out = {int32_t(TradeLayout::Price), FloatCommon}; return true;
    case 1: out = {int32_t(TradeLayout::Time), I32LargerMirror}; return true;
    case 2: out = {int32_t(TradeLayout::Bid), FloatCommon}; return true;
    case 4: out = {int32_t(TradeLayout::Offer), FloatCommon}; return true;
    case 3: case 7: case 10: case 11: case 12: break;
    default: return false;
    }
    ctx.tradeField = code;
    // The trade-type texts are formatted once per row, before sorting.
    if (code == 7) {
        int32_t n = RowCount(list);
        char text[kCellTextBytes];
        for (int32_t i = 0; i < n; ++i) {
            RecordCursor row = list->entries[i];
            size_t len = FormatColumnValue(row.record, row.count, def, text, sizeof text, i + 1, list, 0);
            ctx.itemTexts[row.record] = std::string(text, len);
        }
    }
    out = {0, TradeRecords};
    return true;
}

// The note of each row as its cell shows it, by the text pool; an empty note counts as none.
bool PrepareNoteColumn(ShareList* list, const uint8_t* def, SortKeys& out)
{
    int32_t n = RowCount(list);
    char text[kCellTextBytes];
    for (int32_t i = 0; i < n && !SortStop; ++i) {
        RecordCursor row = list->entries[i];
        uint8_t* slot = SlotOf(row);
        if (!slot)
            continue;
        size_t len = FormatColumnValue(row.record, row.count, def, text, sizeof text, i + 1, list, 0);
        uint32_t index = 0;
        // An empty note keeps index 0, so SlotText puts it after every note.
        if (len != 0) {
            Pool().emplace_back(text, len);
            index = uint32_t(Pool().size());
        }
        StoreU32(slot, index);
    }
    out = {kSortSlotKey, SlotText};
    return true;
}

// Dealing columns keyed from the cells the dealings code gives (its text and number), once per row.
bool PrepareDealingColumn(ShareList* list, const uint8_t* def, SortKeys& out)
{
    uint8_t code = ColumnDefCode(def);
    // Code 1 keeps the stream's own order, the order of the item addresses.
    if (code == 1) {
        out = {0, StreamOrder};
        return true;
    }
    // These codes sort by the cell's number, and every other code by its text; an empty cell's
    // number is 0.
    bool number = code == 3 || code == 5 || code == 6 || code == 7 || code == 12 || code == 13;
    int32_t n = RowCount(list);
    char text[kCellTextBytes];
    for (int32_t i = 0; i < n && !SortStop; ++i) {
        RecordCursor row = list->entries[i];
        size_t len = FormatColumnValue(row.record, row.count, def, text, sizeof text, i + 1, list, 0);
        if (number)
            ctx.itemNumbers[row.record] = len ? LastCellValue().value : 0.0f;
        else
            ctx.itemTexts[row.record] = std::string(text, len);
    }
    out = {0, number ? (code == 3 ? DealingDate : DealingNumber) : DealingText};
    return true;
}

// A key offset from 0 up to kKeyIsEntry-1 addresses a byte of the record. A negative offset is
// measured from the sub-record area, or points at the record itself when there is none, so -46
// gives sub + 46. An offset from kKeyIsEntry up makes the record address the key.
SortItem MakeItem(RecordCursor row, int32_t keyOffset)
{
    SortItem item{row, nullptr, 0};
    if (keyOffset >= 0 && keyOffset < kKeyIsEntry)
        item.key = row.record + keyOffset;
    else if (keyOffset < 0) {
        uint8_t* sub = SkipSubRecords(&row);
        item.key = sub ? sub - keyOffset : row.record;
    } else
        item.key = reinterpret_cast<const uint8_t*>(row.record);
    if (ctx.useRanks)
        item.rank = Ranks()[EntryRecordId(row)];
    return item;
}

// Returns whichever of the three items sorts between the other two. After the optional swap, a
// goes before b. For example, in larger-first order 5, 9 and 7 give 7.
SortItem* Median3(SortItem* a, SortItem* b, SortItem* c, RowCompare compare)
{
    if (compare(*a, *b) < 0)
        std::swap(a, b);
    // a before b
    if (compare(*b, *c) > 0)
        return b;
    return compare(*a, *c) > 0 ? c : a;
}

} // namespace

std::vector<std::string>& SortTextPool() { return Pool(); }
void SetSortProgress(SortProgress progress) { sortProgress = progress; }
// A zero or negative divisor is replaced by 1.
void SetSortMoneyDivisors(float dollar, float euro)
{
    dollarDivisor = dollar > 0 ? dollar : 1.0f;
    euroDivisor = euro > 0 ? euro : 1.0f;
}

// Sorts [first, last] inclusive. It recurses into the left part and loops on the right, so depth
// counts only the left recursions. Past depth 1000 it returns false, and SortRowArray falls back
// on selection sort. When SortStop is set it returns true with the items only partly ordered.
bool QuickSortRows(SortItem* first, SortItem* last, int depth, RowCompare compare)
{
    while (first < last) {
        if (depth > 1000)
            return false;
        if (SortStop)
            return true;
        SortItem* mid = first + (last - first) / 2;
        // The median of the first, middle and last items is moved to the front and serves as the
        // pivot.
        std::swap(*first, *Median3(first, mid, last, compare));
        SortItem pivot = *first;
        SortItem* lo = first;
        SortItem* hi = last;
        for (;;) {
            // hi moves down past items the pivot goes before, and lo moves up past items that go
            // before the pivot; the pair that stops them is swapped.
            while (lo < hi && compare(pivot, *hi) > 0)
                --hi;
            while (lo < hi && compare(pivot, *lo) < 0)
                ++lo;
            if (lo >= hi)
                break;
            std::swap(*lo, *hi);
            ++lo;
            --hi;
            if (SortStop)
                return true;
        }
        // When the pointers meet on an item the pivot goes before, hi steps back, so that item
        // stays in the right part.
        if (lo == hi && compare(pivot, *hi) > 0)
            --hi;
        if (first < hi && !QuickSortRows(first, hi, depth + 1, compare))
            return false;
        first = hi + 1;
    }
    return true;
}

// Quadratic fallback. For each position it swaps in any later item that sorts before the one held
// there, so the position ends up holding the first of the rest. It stops when SortStop is 1.
void SelectionSortRows(SortItem* lo, SortItem* hi, RowCompare compare)
{
    if (lo >= hi) {
        OutputDebugText("SwitchSorting\n");
        return;
    }
    for (SortItem* i = lo; i < hi; ++i) {
        if (SortStop == 1)
            return;
        for (SortItem* j = i + 1; j <= hi; ++j)
            if (compare(*i, *j) < 0)
                std::swap(*i, *j);
    }
}

// `rows` ends at the first entry with a null record. Items are built with their keys, sorted, and
// written back in place, so the terminator stays where it was. Every path returns true.
bool SortRowArray(RecordCursor* rows, const SortKeys& keys, bool useRanks)
{
    ctx.useRanks = useRanks;
    std::vector<SortItem> items;
    for (RecordCursor* r = rows; r->record; ++r)
        items.push_back(MakeItem(*r, keys.keyOffset));
    if (items.size() < 2)
        return true;
    if (!QuickSortRows(items.data(), items.data() + items.size() - 1, 0, keys.compare))
        SelectionSortRows(items.data(), items.data() + items.size() - 1, keys.compare);
    for (size_t i = 0; i < items.size(); ++i)
        rows[i] = items[i].entry;
    return true;
}

// Low nibble 3 of Align becomes field 'K', keeping only bit 0x20 of the form byte. Nibbles 4 and 5
// become 'S' and nibble 7 becomes 'Q', each with value kind 5, and the copy's Align is set to 1.
// Other graphs, or definitions too short to hold the form byte, give an empty vector.
std::vector<uint8_t> IntradaySortColumn(const uint8_t* def)
{
    constexpr size_t kValueKind = ColumnDefLayout::Parameters, kForm = kValueKind + 1;
    const int graph = def[ColumnDefLayout::Align] & 0x0F;
    if (def[ColumnDefLayout::Length] <= kForm || (graph != 3 && graph != 4 && graph != 5 && graph != 7))
        return {};
    std::vector<uint8_t> copy(def, def + def[ColumnDefLayout::Length]);
    copy[ColumnDefLayout::Align] = 1;
    if (graph == 3) {
        copy[ColumnDefLayout::FieldCode] = 'K';
        copy[kForm] &= 0x20;
    } else {
        copy[ColumnDefLayout::FieldCode] = graph == 7 ? 'Q' : 'S';
        copy[kValueKind] = 5;
    }
    return copy;
}

bool PrepareSortKeys(ShareList* list, const uint8_t* def, SortKeys& out)
{
    // The reset keeps the previous column's mask, shift, byte map and texts from reaching this
    // one.
    ctx = CompareContext{};
    Pool().clear();
    uint8_t kind = ColumnDefKind(def), code = ColumnDefCode(def);
    if (kind == kColumnNews)
        return PrepareNewsColumn(list, def, out);
    if (kind == kColumnTrade)
        return PrepareTradeColumn(list, def, out);
    // Keys computed into sort slots need rows that address database records.
    bool slots = list->family == kFamilyShares;
    switch (kind) {
    case kColumnResults:
    case kColumnResultsChange:
    case kColumnFormula:
    case kColumnHolding:
    case kColumnPartnerView:
        return slots && PrepareCellValues(list, def, out);
    case kColumnPriceHistory:
        return slots && PreparePriceHistory(list, def, out);
    case kColumnNote:
        return slots && PrepareNoteColumn(list, def, out);
    case kColumnIntraday: {
        // The intraday value the cell shows (through the real-time code's source); none is 0.
        if (!slots)
            return false;
        // The values come from the intraday store, which the feed may be writing meanwhile.
        SharedLockGuard storeLock(IntradayStoreLock());
        // A small graph sorts by the value behind it: a price line by the mid, a thermograph and
        // tick changes by the trade count, a buy/sell bar by the volume.
        const std::vector<uint8_t> copy = IntradaySortColumn(def);
        const uint8_t* column = copy.empty() ? def : copy.data();
        int32_t number = 0;
        FillSlots(list, [&](RecordCursor row) {
            float v = CellNumber(list, column, row, ++number);
            return v == kNoValueFloat ? 0.0f : v;
        });
        out = {kSortSlotKey, FloatCommon};
        return true;
    }
    case kColumnDealing:
        return PrepareDealingColumn(list, def, out);
    default:
        break;
    }
    // Company fields (codes from 96 up, and code 2) of share lists take their own path; every
    // other field column goes through the field table.
    if (kind == kColumnField && slots && (code >= 96 || code == 2))
        return PrepareCompanyField(list, def, out);
    // These codes key through slots, so lists of other families reject them, along with codes from
    // 96 up.
    bool slotCode = code == 21 || code == 22 || code == 23 || code == 46 || code == '\\';
    if (!slots && (slotCode || code >= 96))
        return false;
    return PrepareFieldColumn(list, def, out);
}

namespace {

// The index of `row` among the list's rows (the same record and extra word), or -1.
int32_t IndexOfRow(const ShareList* list, const RecordCursor& row)
{
    for (int32_t i = 0; i < list->capacity && list->entries[i].record; ++i)
        if (list->entries[i].record == row.record && list->entries[i].count == row.count)
            return i;
    return -1;
}

} // namespace

// `n` is a signed column number whose sign gives the direction. The result is 1 when the sort ran
// or was not needed, and 0 when the column cannot be keyed.
int SortRows(ShareList* list, int n, bool force)
{
    if (!list || !list->entries || !list->entries[0].record)
        return 1;
    // Entered again while a sort runs, for example from a paint during progress: the running sort
    // is told to stop.
    if (SortBusy) {
        // The rows are left as they are: the list's next paint sorts them.
        SortStop = 1;
        list->sorted = 0;
        return 1;
    }
    SortBusy = 1;
    SortStop = 0;
    // The progress text repaints the frame, and with it every window following this list: the list
    // stays on its row while the rows move under it, so none of them paints another share.
    const RecordCursor* on = CurrentEntry(list);
    // Copied now, because the entry it points at moves during the sort.
    const RecordCursor kept = on ? *on : RecordCursor{};
    ShowSortProgress("Sorting", 7);
    int column = ColumnOfSignedNumber(n);
    bool ascending = n > 0;
    int result = 1;
    // A list whose columns are not laid out yet (a window painted before its first refresh gave it
    // its table's columns) cannot be sorted by one: it stays unsorted, so that the sort runs once the
    // column is there, rather than showing its rows in name order under the table's mark.
    bool noColumn = false;
    // Rows not sorted since they were filled are sorted even when the list already names the
    // column (a stored setting names it before the first fill).
    if (column != list->sortColumn || force || !list->sorted) {
        const uint8_t* def = GetColumnDef(list->columnLayout, column);
        uint8_t kind = def && def[0] ? ColumnDefKind(def) : 0;
        bool fieldless = kind == kColumnResults || kind == kColumnResultsChange || kind == kColumnPartnerView;
        noColumn = !def || def[0] == 0;
        if (noColumn)
            result = 0;
        else if (ColumnDefCode(def) == 0 && !fieldless)
            result = 1;
        else if (ColumnDefCode(def) == 'V' && !fieldless)
            result = 0;
        else {
            // The base pass orders by a word of each item; dealing items and cash entries may be
            // shorter than its offset, so they keep their order for it.
            bool baseKey = list->family != kFamilyDealings && list->family != kFamilyCash;
            // The base pass keys on the signed 32-bit word at byte 10 for news, byte 9 for trades
            // and byte 30 for other families.
            int32_t base = list->family == kFamilyNews ? 10 : list->family == kFamilyTrades ? 9 : 30;
            if (baseKey)
                SortRowArray(list->entries, SortKeys{base, I32Larger}, false);
            SortKeys keys;
            result = PrepareSortKeys(list, def, keys) ? 1 : 0;
            if (result && !SortStop) {
                bool ranks = list->family == kFamilyShares && CurrentListOptions().ranking;
                if (ranks && ranksStale)
                    BuildNameRankTable();
                result = SortRowArray(list->entries, keys, ranks) ? 1 : 0;
                // A fresh sort stands in the comparison's own order, marked as direction 1.
                list->sortDirection = 1;
            }
        }
    }
    // Reverses the rows when the requested direction differs from the stored one. A negative n
    // after a fresh sort reverses them and stores -1, and a later positive n reverses them back.
    // With no column, only the stored sign flips.
    if (ascending != (list->sortDirection >= 1)) {
        if (!noColumn)
            std::reverse(list->entries, list->entries + ShareListCount(list));
        list->sortDirection = -list->sortDirection;
    }
    // A sort stopped half way (a paint during its progress asked for another) leaves the rows
    // unsorted: the next paint sorts them again.
    list->sorted = SortStop || noColumn ? 0 : 1;
    list->sortedNeighbour = 0;
    list->sortColumn = column;
    list->unsortedMark = 0;
    // The current row follows its record to its new index; when the record is no longer found,
    // current stays as it was.
    if (const int32_t at = kept.record ? IndexOfRow(list, kept) : -1; at >= 0)
        list->current = at;
    ShowSortProgress("", 0);
    SortBusy = 0;
    return result;
}

void MarkNameRanksStale() { ranksStale = true; }
uint16_t NameRank(uint16_t id) { return Ranks()[id]; }

// Merges three name-ordered sources: the main block (record by record up to a zero-length record),
// the imported list and the extra list. Each step takes the earliest name, so ranks follow the
// merged order when each source is itself in name order. The extra-records lock is held
// throughout.
void BuildNameRankTable()
{
    TableLockGuard lock(&ExtraRecordsLock);
    std::array<uint16_t, 0x10000>& ranks = Ranks();
    ranks.fill(0);
    uint8_t* main = MainRecordBlock;
    RecordListNode* lists[2] = {ImportedItemList, ExtraRecordList};
    auto nameOf = [](const uint8_t* r) { return GetRecordTexts(r).name; };
    // Case-insensitive over a's length, capped at b's length; an equal prefix puts the shorter
    // name first, so "ab" goes before "ABC".
    auto before = [](std::string_view a, std::string_view b) {
        size_t n = a.size();
        int c = n ? strncasecmp(a.data(), b.data(), std::min(n, b.size())) : 0;
        return c < 0 || (c == 0 && a.size() < b.size());
    };
    uint16_t next = 0;
    for (;;) {
        const uint8_t* best = nullptr;
        int from = -1;
        if (main && RecordLength(main) != 0) {
            best = main;
            from = 0;
        }
        for (int i = 0; i < 2; ++i)
            if (lists[i] && (!best || before(nameOf(lists[i]->record), nameOf(best)))) {
                best = lists[i]->record;
                from = i + 1;
            }
        if (!best)
            break;
        // Ranks start at 1, leaving 0 for ids the merge never reached.
        ranks[RecordId(best)] = ++next;
        if (from == 0)
            main = NextRecord(main);
        else
            lists[from - 1] = lists[from - 1]->next;
    }
    ranksStale = false;
}

} // namespace qv

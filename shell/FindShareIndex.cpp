// Find a share: the name index, the list filling and the remembered choices.
#include "shell/FindShareIndex.h"

#include "core/ConfigState.h"
#include "core/Database.h"
#include "core/RecordAccess.h"
#include "core/RecordLists.h"
#include "core/RecordLookup.h"
#include "core/TableLock.h"
#include "shell/ColumnFormatter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace qv {
namespace {

// MarketLabel indexes this table by an extra record's market and falls back to "LSE" for 8 or
// more. FastEpicTakes checks typed text against every label as a prefix.
constexpr std::array<const char*, 8> kMarketLabels = {"LSE", "NYSE", "AMEX", "NNM", "NSC", "NAS", "ENXT", "GER"};
// ExcludedInMode2 compares the type byte's bits under this mask with kExcludedClass. Such items
// are skipped only when the query's mode is 2.
constexpr uint8_t kClassMask = 0x38;
constexpr uint8_t kExcludedClass = 0x18;
// Both flags share one option byte, which LoadFindShareChoices and StoreFindShareChoices read and
// write as a whole.
constexpr uint8_t kFastEpicBit = 1;
constexpr uint8_t kQuestionSuppressedBit = 2;

// Only a-z change, so every no-case test in this file ignores case for ASCII letters alone.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// An empty prefix matches any text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i]))
            return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Each start position where the part still fits is tried in turn. "Barclays" contains "CLAY" at
// position 3. An empty part matches, so empty typed text keeps every line.
bool ContainsNoCase(std::string_view text, std::string_view part)
{
    if (part.empty())
        return true;
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (StartsWithNoCase(text.substr(i), part))
            return true;
    return false;
}

// The name comes from the record alone, so every sub-record line of one record shares it.
std::string_view ItemName(const NameIndexItem& item) { return GetRecordName(item.cursor.record); }

// An extra record's texts: the name, a NUL, the class byte, the second text and the code, each ended
// by a NUL; its text length byte counts the name alone.
std::string ExtraRecordCode(const uint8_t* record)
{
    // The +2 steps over the name's NUL and the class byte. With a name length of 5, the second
    // text starts at offset 7 of the texts. The code starts just past the second text's NUL.
    const char* p = reinterpret_cast<const char*>(record + RecordLayout::Text) + record[RecordLayout::TextLength] + 2;
    std::string_view second(p);
    std::string code(p + second.size() + 1);
    for (char& c : code)
        c = Upper(c);
    return code;
}

// With a former name the line reads like "New Co (was Old Co)". Name searches therefore also find
// shares by their former name.
std::string NamesLine(const NameIndexItem& item)
{
    std::string line(ItemName(item));
    std::string former = FormerName(item.cursor);
    if (!former.empty())
        line += " (was " + former + ")";
    return line;
}

// The line shown: a share in several classes (lines of one record) tells them apart by its type.
std::string ShownLine(const NameIndexItem& item, std::string line)
{
    // Only database items are counted for sub-records. Extra and imported lines, and types that
    // format as empty, keep the plain line.
    if (item.source != ItemSource::Database || CountSubRecords(item.cursor.record) < 2)
        return line;
    const std::string type = FormatShareField(item.cursor, ColumnField::ShareType);
    return type.empty() ? line : line + " - " + type;
}

// Identity is the record pointer plus sub-record count. Names are not compared, so two shares with
// one name stay apart.
bool SameCursor(const RecordCursor& a, const RecordCursor& b) { return a.record == b.record && a.count == b.count; }

// Returns a reference so callers read and write the option byte in place.
uint8_t& OptionByte(size_t offset) { return Config().optionsA.bytes[offset]; }

// One item is added per sub-record of every record in every block. A block's walk stops at a null
// record or one of length zero.
void AddDatabaseItems(std::vector<NameIndexItem>& out)
{
    for (int entry = 0; entry < DatabaseBlockCount(); ++entry) {
        uint8_t* record = GetDatabaseBlock(entry).records;
        for (; record && RecordLength(record) != 0; record = NextRecord(record)) {
            int subs = CountSubRecords(record);
            for (int sub = 0; sub < subs; ++sub)
                out.push_back({{record, uint32_t(sub)}, ItemSource::Database});
        }
    }
}

// Nodes without a record are skipped. Every list item points at sub-record 0.
std::vector<NameIndexItem> ListItems(const RecordListNode* node, ItemSource source)
{
    std::vector<NameIndexItem> out;
    for (; node; node = node->next)
        if (node->record)
            out.push_back({{node->record, 0}, source});
    return out;
}

} // namespace

// Bytes are compared after ASCII-only upper-casing, as unsigned values, so bytes above 127 sort
// after all ASCII. When one name is a prefix of the other, the shorter sorts first: "BP" comes
// before "BPX". The result is always -1, 0 or 1. The index's order depends on this, and so do the
// searches in FillFindShareList and SameShareLines.
int CompareShareNames(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = uint8_t(Upper(a[i]));
        auto cb = uint8_t(Upper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// An item whose record and count already came from an earlier source is dropped. The database copy
// wins over the extra list, and both win over the imported list.
std::vector<NameIndexItem> MergeNameSources(const std::vector<NameIndexItem>& database,
                                            const std::vector<NameIndexItem>& extra,
                                            const std::vector<NameIndexItem>& imported)
{
    std::vector<NameIndexItem> all;
    all.reserve(database.size() + extra.size() + imported.size());
    std::set<std::pair<const uint8_t*, uint32_t>> seen;
    for (const auto* source : {&database, &extra, &imported})
        for (const NameIndexItem& item : *source)
            if (seen.insert({item.cursor.record, item.cursor.count}).second)
                all.push_back(item);
    // Stable: equal names keep the order of the sources, the database first.
    std::stable_sort(all.begin(), all.end(), [](const NameIndexItem& a, const NameIndexItem& b) {
        // The result is sorted by CompareShareNames. The binary searches in SameShareLines and the
        // first-letter scan rely on this order.
        return CompareShareNames(ItemName(a), ItemName(b)) < 0;
    });
    return all;
}

// Only the extra list is read under ExtraRecordsLock. The lock is released at the end of the inner
// block, before the merge and sort.
std::vector<NameIndexItem> BuildNameIndex()
{
    std::vector<NameIndexItem> database;
    AddDatabaseItems(database);
    std::vector<NameIndexItem> extra;
    {
        TableLockGuard hold(&ExtraRecordsLock);
        extra = ListItems(ExtraRecordList, ItemSource::Extra);
    }
    return MergeNameSources(database, extra, ListItems(ImportedItemList, ItemSource::Imported));
}

const char* MarketLabel(unsigned market) { return market < kMarketLabels.size() ? kMarketLabels[market] : "LSE"; }

// An extra record keeps its market in the low six bits of byte 4. Every other item reports market
// 0.
unsigned ItemMarket(const NameIndexItem& item)
{
    if (item.source != ItemSource::Extra || !item.cursor.record)
        return 0;
    return item.cursor.record[4] & 0x3F;
}

// Extra records give their stored code. Others try the share file's code first, then the texts.
// Copying from the texts stops at the first character that is not a letter, digit, '_' or '.', so
// "ukx idx" yields "UKX". A negative class byte means no texts and gives an empty code.
std::string ItemEpic(const NameIndexItem& item)
{
    if (!item.cursor.record)
        return {};
    if (item.source == ItemSource::Extra)
        return ExtraRecordCode(item.cursor.record);
    std::string code;
    GetShareFileCode(item.cursor, code, false);
    if (!code.empty())
        return code;
    // An index carries its EPIC in its texts only, as its chart title shows it ("FTSE 100 (UKX)").
    const RecordTexts texts = GetRecordTexts(item.cursor.record);
    if (texts.classByte < 0)
        return {};
    for (char c : texts.epic) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            break;
        code += c;
    }
    return code;
}

// When there is no '|', find returns npos and the whole text is kept. An empty text gives an empty
// name.
std::string FormerName(const RecordCursor& cursor)
{
    std::string names = PreviousNamesText(cursor);
    return names.substr(0, names.find('|'));
}

bool ExcludedInMode2(const RecordCursor& cursor)
{
    return cursor.record && (cursor.record[RecordLayout::TypeByte] & kClassMask) == kExcludedClass;
}

// In EPIC mode a trailing space switches to exact matching and is removed from the typed text, so
// "VOD " accepts only the key "VOD". The selection is the first added line whose cursor equals
// query.previous.
FindShareFill FillFindShareList(const std::vector<NameIndexItem>& index, const FindShareQuery& query)
{
    FindShareFill fill;
    fill.typed = query.text;
    if (query.useEpic && !fill.typed.empty() && fill.typed.back() == ' ') {
        fill.exact = true;
        fill.typed.pop_back();
    }
    auto skipped = [&](const NameIndexItem& item) { return query.mode == 2 && ExcludedInMode2(item.cursor); };
    auto add = [&](const NameIndexItem& item, std::string text, std::string key) {
        fill.lines.push_back({std::move(text), std::move(key), item});
        if (fill.selection < 0 && SameCursor(item.cursor, query.previous))
            fill.selection = int(fill.lines.size()) - 1;
    };

    // First-letter mode uses the index's sort order. The first name not below the typed text marks
    // the place, and listing begins up to kNeighbourhoodBefore entries earlier. If place is 10 and
    // the neighbourhood is 3, listing starts at 7. This branch selects the first line at or after
    // the place, not query.previous.
    if (!query.useEpic && query.firstLetter) {
        auto found = std::find_if(index.begin(), index.end(), [&](const NameIndexItem& item) {
            return CompareShareNames(ItemName(item), fill.typed) >= 0;
        });
        size_t place = size_t(found - index.begin());
        size_t start = place > kNeighbourhoodBefore ? place - kNeighbourhoodBefore : 0;
        for (size_t i = start; i < index.size() && fill.lines.size() < kFindShareLines; ++i) {
            if (skipped(index[i]))
                continue;
            // Skipped items add no line, so the selection counts only shown lines.
            if (i >= place && fill.selection < 0)
                fill.selection = int(fill.lines.size());
            fill.lines.push_back({ShownLine(index[i], NamesLine(index[i])), {}, index[i]});
        }
        // When every name sorts below the typed text, place equals the index size and the last
        // line is selected.
        if (fill.selection < 0 && !fill.lines.empty())
            fill.selection = int(fill.lines.size()) - 1;
        return fill;
    }

    // Scanning stops once kFindShareLines lines are filled, so later matches never show.
    for (const NameIndexItem& item : index) {
        if (fill.lines.size() >= kFindShareLines)
            break;
        if (skipped(item))
            continue;
        if (!query.useEpic) {
            std::string line = NamesLine(item);
            if (ContainsNoCase(line, fill.typed))
                add(item, ShownLine(item, std::move(line)), {});
            continue;
        }
        // Items without an EPIC never appear in EPIC mode.
        std::string epic = ItemEpic(item);
        if (epic.empty())
            continue;
        // While markets are in use the key reads like "NYSE:IBM", otherwise just "IBM".
        std::string key = query.marketsInUse ? std::string(MarketLabel(ItemMarket(item))) + ":" + epic : epic;
        std::string line = ShownLine(item, key + "  " + NamesLine(item));
        // While markets are in use the line starts with the market label; the EPIC typed alone
        // ("UKX") finds it as well.
        auto matches = [&](const std::string& lead) {
            // Without exact mode the typed text may run past the key into the names. "VOD Voda"
            // matches "VOD" followed by " Vodafone". Exact mode needs the whole lead to be equal.
            return fill.exact ? EqualsNoCase(lead, fill.typed) : StartsWithNoCase(lead + " " + NamesLine(item), fill.typed);
        };
        // The bare EPIC is tried only when the typed text has no colon. A typed "NYSE:IBM" must
        // match the full key.
        bool match = matches(key) || (query.marketsInUse && fill.typed.find(':') == std::string::npos && matches(epic));
        if (match)
            add(item, std::move(line), std::move(key));
    }
    // When the previous choice is not among the lines, the first line is selected.
    if (fill.selection < 0 && !fill.lines.empty())
        fill.selection = 0;
    return fill;
}

// Only lengths are compared here, because the single line has already matched. With key
// "NYSE:IBM", typed lengths 8 or 3 pass. With markets in use and no colon typed, text that could
// begin a market label is refused: typed "GE" for key "NYSE:GE" is refused, since "GER" starts
// with it.
bool FastEpicTakes(const FindShareFill& fill, const FindShareQuery& query, bool fastEpic)
{
    if (!query.useEpic || !fastEpic || fill.lines.size() != 1)
        return false;
    const std::string& key = fill.lines.front().key;
    const size_t colon = key.find(':');
    const size_t epicLength = colon == std::string::npos ? key.size() : key.size() - colon - 1;
    if (fill.typed.size() != key.size() && fill.typed.size() != epicLength)
        return false;
    if (!query.marketsInUse || fill.typed.find(':') != std::string::npos)
        return true;
    return std::none_of(kMarketLabels.begin(), kMarketLabels.end(),
                        [&](const char* label) { return StartsWithNoCase(label, fill.typed); });
}

// Needs the index sorted as MergeNameSources sorts it. partition_point finds the first name not
// below the chosen one. Then up to 8 cursors are collected whose names are byte-for-byte equal. A
// name that differs only in case ends the run.
std::vector<RecordCursor> SameShareLines(const std::vector<NameIndexItem>& index, const RecordCursor& chosen)
{
    std::string_view name = GetRecordName(chosen.record);
    std::vector<RecordCursor> lines;
    auto first = std::partition_point(index.begin(), index.end(), [&](const NameIndexItem& item) {
        return CompareShareNames(ItemName(item), name) < 0;
    });
    for (auto it = first; it != index.end() && lines.size() < 8; ++it) {
        if (ItemName(*it) != name)
            break;
        lines.push_back(it->cursor);
    }
    return lines;
}

// The contains byte is stored inverted: zero means first-letter mode.
FindShareChoices LoadFindShareChoices()
{
    FindShareChoices choices;
    choices.useEpic = OptionByte(OptionBlockA::kFindUseEpic) != 0;
    choices.firstLetter = OptionByte(OptionBlockA::kFindContains) == 0;
    uint8_t fast = OptionByte(OptionBlockA::kFindFastEpic);
    choices.fastEpic = (fast & kFastEpicBit) != 0;
    choices.fastEpicQuestionSuppressed = (fast & kQuestionSuppressedBit) != 0;
    choices.showAlphabet = OptionByte(OptionBlockA::kFindShowAlphabet) != 0;
    return choices;
}

// The fast-EPIC byte is rewritten whole, so any bits besides the two flags are cleared.
void StoreFindShareChoices(const FindShareChoices& choices)
{
    OptionByte(OptionBlockA::kFindUseEpic) = choices.useEpic ? 1 : 0;
    OptionByte(OptionBlockA::kFindContains) = choices.firstLetter ? 0 : 1;
    OptionByte(OptionBlockA::kFindFastEpic) =
        uint8_t((choices.fastEpic ? kFastEpicBit : 0) | (choices.fastEpicQuestionSuppressed ? kQuestionSuppressedBit : 0));
    OptionByte(OptionBlockA::kFindShowAlphabet) = choices.showAlphabet ? 1 : 0;
}

// The scan stops at the first item with a non-empty EPIC.
bool IndexHasEpics(const std::vector<NameIndexItem>& index)
{
    return std::any_of(index.begin(), index.end(), [](const NameIndexItem& item) { return !ItemEpic(item).empty(); });
}

// The count's low 16 bits fill the upper half and the record id the lower half. Count 2 with id
// 0x1234 gives 0x00021234. A null record gives id 0.
uint32_t FindShareItemData(const RecordCursor& cursor)
{
    uint16_t id = cursor.record ? RecordId(cursor.record) : 0;
    return (cursor.count & 0xFFFF) << 16 | id;
}

} // namespace qv

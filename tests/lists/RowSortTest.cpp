// Sorting rows: directions and ties, fallbacks of the column number, name ranks, empty texts, the
// busy and stop flags, and the quicksort against std::sort on random, ordered and reversed rows.
#include "lists/RowSort.h"

#include "ListFixture.h"
#include "core/ColumnDef.h"
#include "core/ExtraRecords.h"
#include "core/RecordAccess.h"
#include "lists/CellValue.h"
#include "lists/ListOptions.h"
#include "lists/ListRows.h"
#include "support/DebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace qv;
using namespace qv::test;

namespace {

using Names = std::vector<std::string>;

// Field 15 sorts rows by their names in these tests.
constexpr uint8_t kNameCode = 15;
// Field 17 sorts rows by price, largest first in the ascending direction.
constexpr uint8_t kPriceCode = 17;

// Builds a layout of field columns, one per code, closed by a 0 byte; SortRows numbers the columns
// from 1 in this order.
std::vector<uint8_t> Layout(std::initializer_list<uint8_t> codes)
{
    std::vector<uint8_t> layout;
    for (uint8_t code : codes)
        AppendColumnDef(layout, ColumnOf(kColumnField, code));
    layout.push_back(0);
    return layout;
}

// The start price is set to close and the step to 0, giving each share a fixed price to sort by.
FixtureShare Priced(uint16_t id, std::string name, int32_t close)
{
    FixtureShare s{id, std::move(name), {11}};
    s.start = close;
    s.step = 0;
    return s;
}

// SortBusy and SortStop are globals, so they are cleared after every test along with the list
// options.
class RowSort : public ListFixture {
protected:
    void TearDown() override
    {
        CurrentListOptions() = ListOptions{};
        SortBusy = SortStop = 0;
    }

    // List 0 is filled with every line, laid out with layout_ and marked unsorted before the fill.
    ShareList* AllRows()
    {
        ShareList* list = NewList(0);
        list->columnLayout = layout_.data();
        list->sortColumn = -1;
        RefreshListRows(list, true, false);
        return list;
    }

    // Column 1 is field code 0, column 2 the name, column 3 the price; column 3 is index 2.
    std::vector<uint8_t> layout_ = Layout({0, kNameCode, kPriceCode});
};

TEST_F(RowSort, SignChangeReversesExactlyTiesIncluded)
{
    LoadShares({Priced(0x4001, "A", 1100), Priced(0x4002, "B", 1290), Priced(0x4003, "C", 1100),
                Priced(0x4004, "D", 1000), Priced(0x4005, "E", 1290)});
    ShareList* list = AllRows();
    // SortRows returns 1 when the sort is done; on equal prices the rows keep the order they were
    // stored in.
    EXPECT_EQ(SortRows(list, 3, false), 1);
    const Names natural = {"B", "E", "~Market", "A", "C", "D"}; // the calendar closes at 1290
    EXPECT_EQ(RowNames(list), natural) << "prices largest first, equal prices in storage order";
    EXPECT_EQ(list->sortDirection, 1);
    EXPECT_TRUE(list->sorted);

    // The sign change reverses the whole list, including ties: B before E becomes E before B.
    SortRows(list, -3, false);
    Names reversed(natural.rbegin(), natural.rend());
    EXPECT_EQ(RowNames(list), reversed);
    EXPECT_EQ(list->sortDirection, -1);

    // A fresh list sorted straight to -3 gets the same order as one reversed from +3, so the
    // reverse does not depend on the earlier sort.
    ShareList* fresh = AllRows();
    SortRows(fresh, -3, false);
    EXPECT_EQ(RowNames(fresh), reversed);
    SortRows(fresh, 121, true); // 121 and up: the column of index 2
    EXPECT_EQ(RowNames(fresh), natural);
    EXPECT_EQ(fresh->sortColumn, 2);
}

// A fake intraday source: each share's mid, trade count and volume by its id, so that the three
// small graphs sort in three different orders.
int FakeIntraday(const uint8_t* record, uint32_t, int, int item, uint16_t option, float* value)
{
    // Figures by share index (id less 0x4001): mids 200, 0, 100 give A, C, B; counts 1, 2, 3 give
    // C, B, A; volumes 0, 2000, 1000 give B, C, A.
    static constexpr float kMids[] = {200, 0, 100}, kCounts[] = {1, 2, 3}, kVolumes[] = {0, 2000, 1000};
    const int n = RecordId(record) - 0x4001;
    // The option's low byte carries the kind and its high byte the form.
    const uint8_t kind = uint8_t(option), form = uint8_t(option >> 8);
    // Ids outside 0x4001 to 0x4003, such as the market line, get no figure.
    if (n < 0 || n > 2)
        return 0;
    if (item == 'K' && form == 0)
        *value = kMids[n];
    else if (item == 'S' && kind == 5)
        *value = kCounts[n];
    else if (item == 'Q' && kind == 5)
        *value = kVolumes[n];
    else
        return 0;
    // A 0 return means no figure; 'S' reports 3 and the others 1.
    return item == 'S' ? 3 : 1;
}

TEST_F(RowSort, SmallGraphsSortByTheirOwnFigure)
{
    LoadShares({Priced(0x4001, "A", 1000), Priced(0x4002, "B", 1000), Priced(0x4003, "C", 1000)});
    CurrentCellSources().intradayValue = FakeIntraday;
    struct Case {
        uint8_t display, letter, kind, form;
        Names order;
    };
    // A price line sorts by the mid (its form's change bits dropped), tick changes and a thermograph by
    // the trade count, a buy/sell bar by the volume; a value column by its own value.
    const Case cases[] = {
        {3, 'K', 0, 1, {"A", "C", "B"}},
        {3, 'L', 0, 0, {"A", "C", "B"}},
        {4, 'P', 0, 0, {"C", "B", "A"}},
        {5, 'K', 0, 0, {"C", "B", "A"}},
        {7, 'P', 0, 0, {"B", "C", "A"}},
        {1, 'S', 5, 0, {"C", "B", "A"}},
    };
    // Each case builds a name column followed by one intraday column, then sets the display byte
    // of that second column.
    for (const Case& c : cases) {
        std::vector<uint8_t> layout;
        AppendColumnDef(layout, ColumnOf(kColumnField, kNameCode));
        AppendColumnDef(layout, ColumnOf(kColumnIntraday, c.letter).withParameters({c.kind, c.form, 0, 0}));
        layout.push_back(0);
        // The second column's definition begins kColumnDefBytes into the layout, so this writes
        // its Align byte.
        layout[kColumnDefBytes + ColumnDefLayout::Align] = c.display;
        layout_ = layout;
        ShareList* list = AllRows();
        SortRows(list, 2, false);
        Names names = RowNames(list);
        // The market line gets no intraday figure, and its place is left out of the comparison.
        names.erase(std::remove(names.begin(), names.end(), "~Market"), names.end());
        EXPECT_EQ(names, c.order) << "display " << int(c.display) << " letter " << c.letter;
    }
    CurrentCellSources().intradayValue = nullptr;
}

// The progress callback is a lambda without captures, so it can only reach this list at namespace
// scope.
std::vector<std::string> progressTexts;

TEST_F(RowSort, UnsortableColumnsAndBusyFlag)
{
    LoadShares({Priced(0x4001, "A", 1000), Priced(0x4002, "B", 1290)});
    ShareList* list = AllRows();
    Names before = RowNames(list);
    progressTexts.clear();
    // Each call of the progress callback appends its text joined to its step number, so two calls
    // give two entries.
    SetSortProgress([](const char* text, int step, bool) { progressTexts.push_back(text + std::to_string(step)); });
    SortRows(list, 3, true);
    SetSortProgress(nullptr);
    EXPECT_EQ(progressTexts, (std::vector<std::string>{"Sorting7", "0"}));
    before = RowNames(list);
    // Column 1 holds field code 0: the call returns 1 but moves no row.
    EXPECT_EQ(SortRows(list, 1, false), 1) << "field code 0: left unsorted";
    EXPECT_EQ(RowNames(list), before);
    // The layout has three columns, so column 9 does not exist and the call returns 0.
    EXPECT_EQ(SortRows(list, 9, false), 0) << "no such column";

    // While a sort is marked busy, a new request returns 1 without sorting and sets SortStop for
    // the running one.
    SortBusy = 1;
    EXPECT_EQ(SortRows(list, -3, true), 1);
    EXPECT_EQ(SortStop, 1) << "a request while busy asks the running sort to stop";
    EXPECT_EQ(RowNames(list), before);

    // List 10 has no lines among these shares, and sorting an empty list still returns 1.
    ShareList* none = NewList(10);
    SortBusy = 0;
    EXPECT_EQ(SortRows(none, 3, true), 1) << "no rows";
}

// A window may paint its list before its first refresh has given the list its table's columns (a
// layout switch lays the windows out before their refreshes come): the sort it asks for then cannot
// run, and the list stays unsorted, so that the sort runs once the columns are there. Marked sorted,
// the rows stayed in name order under the table's mark.
TEST_F(RowSort, AListWithoutItsColumnsYetStaysUnsortedUntilTheyCome)
{
    LoadShares({Priced(0x4001, "A", 1000), Priced(0x4002, "B", 1290), Priced(0x4003, "C", 1100)});
    ShareList* list = AllRows();
    // Keeps only the one-letter share names, which drops the "~Market" line.
    auto shares = [&] {
        Names names;
        for (const std::string& name : RowNames(list))
            if (name.size() == 1)
                names.push_back(name);
        return names;
    };
    const Names filled = RowNames(list);
    ASSERT_EQ(shares(), (Names{"A", "B", "C"}));
    // Without a column layout there is nothing to sort by, so the sorted flag must stay 0 and the
    // next sort must run.
    list->columnLayout = nullptr;
    SortRows(list, 3, false);
    EXPECT_EQ(list->sorted, 0);
    EXPECT_EQ(RowNames(list), filled) << "nothing to sort by: the rows as they were";

    // Once the columns are in place, the same request sorts by price: B 1290, C 1100, A 1000.
    list->columnLayout = layout_.data();
    SortRows(list, 3, false);
    EXPECT_EQ(list->sorted, 1);
    EXPECT_EQ(shares(), (Names{"B", "C", "A"})) << "by price, highest first";
}

TEST_F(RowSort, EqualKeysFollowNameRanksWhenRankingIsOn)
{
    LoadShares({Priced(0x4001, "Alpha", 1100), Priced(0x4002, "Charlie", 1100), Priced(0x4003, "Delta", 1500)});
    // The added share Bravo ties with Alpha and Charlie at 1100 but is held outside the main
    // block.
    ExtraShare extra;
    extra.id = 0xF800;
    extra.name = "Bravo";
    extra.code = "BRV";
    extra.streamKind = 11;
    extra.price = 1100;
    extra.date = WeekdaysAfter(kListDay0, kListDays - 1);
    ASSERT_TRUE(BuildShareRecord(extra));

    CurrentListOptions().ranking = true;
    // The ranks are marked stale so that they are rebuilt with the added share included.
    MarkNameRanksStale();
    ShareList* list = AllRows();
    SortRows(list, 3, true);
    // Delta at 1500 comes first, then the market line, then the three 1100 shares in name rank
    // order.
    EXPECT_EQ(RowNames(list), (Names{"Delta", "~Market", "Alpha", "Bravo", "Charlie"}));
    EXPECT_LT(NameRank(0x4001), NameRank(0xF800));

    CurrentListOptions().ranking = false;
    SortRows(list, 3, true);
    Names plain = RowNames(list);
    // Gives the position of a name in the unranked order; only Alpha and Charlie are compared,
    // both in the main block.
    auto at = [&](const char* n) { return std::find(plain.begin(), plain.end(), n) - plain.begin(); };
    EXPECT_LT(at("Alpha"), at("Charlie")) << "storage order in the main block";
    // The added record is removed so that later tests see only the shares they load.
    RemoveExtraRecord(0xF800);
}

// Items the feed adds sit outside the main block; the Name column still puts them among its names.
TEST_F(RowSort, TheNameColumnPutsAddedItemsInNameOrder)
{
    LoadShares({Priced(0x4001, "Alpha", 1100), Priced(0x4002, "Charlie", 1100), Priced(0x4003, "Delta", 1500)});
    ExtraShare extra;
    extra.id = 0xF800;
    extra.name = "Bravo";
    extra.code = "BRV";
    extra.streamKind = 11;
    extra.price = 1100;
    extra.date = WeekdaysAfter(kListDay0, kListDays - 1);
    ASSERT_TRUE(BuildShareRecord(extra));

    ShareList* list = AllRows();
    const Names ascending = {"Alpha", "Bravo", "Charlie", "Delta", "~Market"};
    // The market line sorts last because '~' is after every letter in ASCII.
    EXPECT_EQ(RowNames(list), ascending) << "the fill merges by name";
    // The price sort comes first so the name sort then has to move rows, not just find them
    // already in order.
    SortRows(list, 3, true);
    SortRows(list, 2, true);
    EXPECT_EQ(RowNames(list), ascending);
    // Sorting the name column in reverse gives exactly the reversed ascending list.
    SortRows(list, -2, true);
    EXPECT_EQ(RowNames(list), Names(ascending.rbegin(), ascending.rend()));
    RemoveExtraRecord(0xF800);
}

TEST_F(RowSort, EmptyTextsSortLast)
{
    // A field of type 4 (counted text, case-insensitive) at record offset 5: head bytes 1-6.
    dev::FieldEntrySpec text;
    text.type = 4;
    text.offset = 5;
    text.name = "Code";
    std::vector<uint8_t> table = dev::EncodeFieldTable({text});
    struct Row {
        const char* name;
        const char* code;
    } rows[] = {{"P", "b"}, {"Q", ""}, {"R", "A"}, {"S", "ab"}};
    std::vector<dev::DbRecord> records;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row's head stores the code's length in byte 1 and its characters from byte 2.
        dev::DbRecord r = FixtureRecord(Priced(uint16_t(0x4001 + i), rows[i].name, 1000));
        std::string code = rows[i].code;
        r.head[1] = uint8_t(code.size());
        std::copy(code.begin(), code.end(), r.head.begin() + 2);
        records.push_back(r);
    }
    // The field table travels in the entry's extra bytes, so it is set before the file is written
    // and loaded.
    dev::DbFile file = OneEntry(std::move(records));
    file.entries[0].extra = table;
    Load(dev::WriteQuorvaDat(file));
    layout_ = Layout({1});
    ShareList* list = AllRows();
    SortRows(list, 1, true);
    // Without regard to case, "A" < "ab" < "b", and the empty code of Q goes after them all.
    EXPECT_EQ(RowNames(list), (Names{"R", "S", "P", "Q"}));
    // The reverse is the exact mirror, so the empty code comes first.
    SortRows(list, -1, false);
    EXPECT_EQ(RowNames(list), (Names{"Q", "P", "S", "R"}));
}

// A record's P/E shows on its first line only: a preference line, like a share without earnings, has
// none and sorts with the blanks at the end, not beside its ordinary line; the reverse puts the blanks
// first.
TEST_F(RowSort, LinesWithoutAPESortWithTheBlanks)
{
    LoadShares({Priced(0x4001, "Falconer", 959), {0x4002, "Falconer Pref", {11, 3}}, Priced(0x4003, "Beacon", 800),
                Priced(0x4004, "Yarrow", 64)});
    const uint16_t ratios[] = {1296, 1100, 1500, 0};
    // Each share's ratio is written straight into its record: 1296, 1100, 1500 and 0 for Yarrow.
    for (uint16_t i = 0; i < 4; ++i)
        StoreU16(RecordIndex[0x4001 + i] + RecordLayout::Ratio, ratios[i]);
    layout_ = Layout({13});
    ShareList* list = AllRows();
    // Ratios sort largest first: Beacon 1500, Falconer 1296, Falconer Pref 1100; the lines with no
    // ratio follow.
    SortRows(list, 1, true);
    Names names = RowNames(list);
    // The fixture's market calendar has no P/E either.
    const std::set<std::string> blanks{"Falconer Pref/1", "Yarrow", "~Market"};
    ASSERT_EQ(names.size(), 6u) << ::testing::PrintToString(names);
    EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"Beacon", "Falconer", "Falconer Pref"}));
    // The blank lines are compared as a set, since their order among themselves is not part of the
    // rule.
    EXPECT_EQ(std::set<std::string>(names.begin() + 3, names.end()), blanks);
    SortRows(list, -1, false);
    names = RowNames(list);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 3), blanks);
    EXPECT_EQ(Names(names.begin() + 3, names.end()), (Names{"Falconer Pref", "Falconer", "Beacon"}));
}

class RandomRows : public RowSort {
protected:
    void SetUp() override
    {
        // A fixed seed makes the 300 prices the same on every run.
        std::mt19937 rng(23);
        std::vector<FixtureShare> shares;
        for (int i = 0; i < 300; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "S%03d", i);
            // Prices run from 500 to 890 in steps of 10, only 40 values for 300 shares, so most
            // prices are shared and ties are frequent.
            shares.push_back(Priced(uint16_t(0x4100 + i), name, 500 + int32_t(rng() % 40) * 10));
        }
        LoadShares(shares);
    }

    // The rows as std::sort orders them with the sort's own comparison.
    std::vector<RecordCursor> Reference(ShareList* list)
    {
        SortKeys keys;
        // Column index 2 is the price column of layout_.
        EXPECT_TRUE(PrepareSortKeys(list, GetColumnDef(list->columnLayout, 2), keys));
        std::vector<SortItem> items;
        for (int32_t i = 0; i < ShareListCount(list); ++i) {
            RecordCursor row = list->entries[i];
            RecordCursor walk = row;
            // Each item holds the row, the pointer that SkipSubRecords returns for it less
            // keys.keyOffset, and 0.
            items.push_back({row, SkipSubRecords(&walk) - keys.keyOffset, 0});
        }
        // A positive comparison puts a before b. Matching std::sort, which is not stable, holds
        // only if the comparison orders any two distinct rows.
        std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) { return keys.compare(a, b) > 0; });
        std::vector<RecordCursor> rows;
        for (const SortItem& item : items)
            rows.push_back(item.entry);
        return rows;
    }

    // Copies the first ShareListCount entries of the list.
    static std::vector<RecordCursor> Rows(const ShareList* list)
    {
        return {list->entries, list->entries + ShareListCount(list)};
    }
};

// Rows are equal when both the record pointer and the line count match, and the two lists must
// also be of the same length.
bool SameRows(const std::vector<RecordCursor>& a, const std::vector<RecordCursor>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecordCursor& x, const RecordCursor& y) { return x.record == y.record && x.count == y.count; });
}

TEST_F(RandomRows, SameOrderAsStdSortFromAnyStartingOrder)
{
    ShareList* list = AllRows();
    std::vector<RecordCursor> reference = Reference(list);
    SortRows(list, 3, true);
    EXPECT_TRUE(SameRows(Rows(list), reference));
    // Already in order, and in reverse, with the same comparison.
    SortRows(list, 3, true);
    EXPECT_TRUE(SameRows(Rows(list), reference));
    // The rows are reversed by hand, and sortColumn is cleared so the list no longer records a
    // sort by this column.
    std::reverse(list->entries, list->entries + ShareListCount(list));
    list->sortColumn = -1;
    SortRows(list, 3, true);
    EXPECT_TRUE(SameRows(Rows(list), reference));
}

TEST_F(RandomRows, SelectionSortAgreesAndReportsAnEmptyRange)
{
    ShareList* list = AllRows();
    std::vector<RecordCursor> reference = Reference(list);
    SortKeys keys;
    ASSERT_TRUE(PrepareSortKeys(list, GetColumnDef(list->columnLayout, 2), keys));
    std::vector<SortItem> items;
    for (int32_t i = 0; i < ShareListCount(list); ++i) {
        RecordCursor walk = list->entries[i];
        items.push_back({list->entries[i], SkipSubRecords(&walk) - keys.keyOffset, 0});
    }
    // The range runs from the first to the last item inclusive, hence size - 1.
    SelectionSortRows(items.data(), items.data() + items.size() - 1, keys.compare);
    std::vector<RecordCursor> rows;
    for (const SortItem& item : items)
        rows.push_back(item.entry);
    EXPECT_TRUE(SameRows(rows, reference));

    // Rows in order or in reverse keep the quicksort well inside its depth (its pivot is a median).
    EXPECT_TRUE(QuickSortRows(items.data(), items.data() + items.size() - 1, 0, keys.compare));
    std::reverse(items.begin(), items.end());
    EXPECT_TRUE(QuickSortRows(items.data(), items.data() + items.size() - 1, 0, keys.compare));
    // Eleven copies of each item give many equal keys; they are sorted first so that the quicksort
    // meets long sorted runs of ties.
    std::vector<SortItem> many(items);
    for (int i = 0; i < 10; ++i)
        many.insert(many.end(), items.begin(), items.end()); // equal keys at equal addresses: ties
    std::sort(many.begin(), many.end(), [&](const SortItem& a, const SortItem& b) { return keys.compare(a, b) > 0; });
    EXPECT_TRUE(QuickSortRows(many.data(), many.data() + many.size() - 1, 0, keys.compare));

    // Given the same pointer as its first and last item, the selection sort writes one debug line,
    // and this captures it.
    DebugCapture debug;
    SelectionSortRows(items.data(), items.data(), keys.compare);
    EXPECT_EQ(debug.lines(), std::vector<std::string>{"SwitchSorting\n"});
}

} // namespace

namespace {

// Items of another family (trades, news entries) back to back in one array, as their stores keep
// them, and rows over them.
struct Items {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    // Every item must have the size of the first one, since count and data divide and step by that
    // size.
    Items(const std::vector<std::vector<uint8_t>>& items) : size(items.front().size())
    {
        for (const auto& item : items)
            bytes.insert(bytes.end(), item.begin(), item.end());
    }
    size_t count() const { return bytes.size() / size; }
    uint8_t* data(size_t k) { return bytes.data() + k * size; }
};

// Points one entry at each item with a line count of 0, then closes the list with an empty cursor,
// so the list must hold count + 1 entries.
ShareList* ItemList(ShareList* list, Items& items, int32_t family, const std::vector<uint8_t>& layout)
{
    list->family = family;
    list->columnLayout = layout.data();
    for (size_t i = 0; i < items.count(); ++i)
        list->entries[i] = RecordCursor{items.data(i), 0};
    list->entries[items.count()] = RecordCursor{};
    return list;
}

std::vector<uint8_t> OneColumn(uint8_t kind, uint8_t code)
{
    std::vector<uint8_t> layout;
    AppendColumnDef(layout, ColumnOf(kind, code));
    layout.push_back(0);
    return layout;
}

// Order maps each row's record pointer back to its item's index: an item starting at 2 times size
// lies at index 2.
class ItemSort : public RowSort {
protected:
    // The order of the rows as indexes into the items.
    std::vector<size_t> Order(const ShareList* list, Items& items)
    {
        std::vector<size_t> order;
        for (int32_t i = 0; i < ShareListCount(list); ++i)
            order.push_back(size_t(list->entries[i].record - items.data(0)) / items.size);
        return order;
    }
};

std::vector<uint8_t> Trade(uint32_t time, float price, float volume, uint8_t cls, int8_t direction)
{
    std::vector<uint8_t> r(TradeLayout::Size);
    StoreU32(r.data() + TradeLayout::Time, time);
    StoreF32(r.data() + TradeLayout::Price, price);
    StoreF32(r.data() + TradeLayout::Volume, volume);
    r[TradeLayout::Class] = cls;
    r[TradeLayout::Direction] = uint8_t(direction);
    return r;
}

TEST_F(ItemSort, TradesByValueAndDirectionWithQuotesAfter)
{
    // An empty share table, so the rows come only from the items placed in the list.
    LoadShares({});
    Items trades({Trade(100, 10, 50, 3, 1), Trade(200, 10, 10, 0, 0),
                                                Trade(300, 20, 50, 3, -1), Trade(400, 10, 50, 3, 1)});
    auto value = OneColumn(kColumnTrade, 10);
    ShareList* list = ItemList(NewList(0, 8), trades, kFamilyTrades, value);
    SortRows(list, 1, true);
    // The order matches price times volume: 500, 100, 1000 and 500; the two 500s put the later
    // trade first, and class 0 goes last.
    EXPECT_EQ(Order(list, trades), (std::vector<size_t>{2, 3, 0, 1})) << "the larger value first, on a tie the later trade; a quote after";
    auto direction = OneColumn(kColumnTrade, 11);
    list->columnLayout = direction.data();
    SortRows(list, 1, true);
    std::vector<size_t> byDirection = Order(list, trades);
    // Item 1, class 0 with direction 0, stays last, and the sell (direction -1) follows both buys.
    EXPECT_EQ(byDirection.back(), 1u);
    EXPECT_EQ(byDirection[2], 2u) << "sells after buys";
    auto time = OneColumn(kColumnTrade, 1);
    list->columnLayout = time.data();
    SortRows(list, 1, true);
    // The time column puts all four in reverse time order, the class 0 item included.
    EXPECT_EQ(Order(list, trades), (std::vector<size_t>{3, 2, 1, 0})) << "the latest first";
    auto none = OneColumn(kColumnTrade, 9);
    list->columnLayout = none.data();
    // Column code 9 cannot be sorted, so the call returns 0.
    EXPECT_EQ(SortRows(list, -1, true), 0) << "the flags column is not sortable";
}

std::vector<uint8_t> News(uint16_t date, uint32_t time, uint16_t company)
{
    std::vector<uint8_t> e(NewsEntryLayout::Size);
    StoreU16(e.data() + NewsEntryLayout::Date, date);
    StoreU32(e.data() + NewsEntryLayout::Time, time);
    StoreU16(e.data() + NewsEntryLayout::Companies, company);
    return e;
}

TEST_F(ItemSort, NewsByDateAndTimeAndByCompanyName)
{
    LoadShares({Priced(0x4001, "Zeta", 100), Priced(0x4002, "alpha", 100)});
    Items news({News(kListDay0, 600, 0x4001), News(kListDay0 + 1, 60, 0),
                                              News(kListDay0, 900, 0x4002)});
    auto when = OneColumn(kColumnNews, 1);
    ShareList* list = ItemList(NewList(0, 8), news, kFamilyNews, when);
    SortRows(list, 1, true);
    // The later date comes first; on the same date the later time, 900 before 600, comes first.
    EXPECT_EQ(Order(list, news), (std::vector<size_t>{1, 2, 0}));
    auto company = OneColumn(kColumnNews, 4);
    list->columnLayout = company.data();
    SortRows(list, 1, true);
    // "alpha" precedes "Zeta" with case ignored, and the entry with company 0 goes last.
    EXPECT_EQ(Order(list, news), (std::vector<size_t>{2, 0, 1})) << "by name regardless of case, no company last";
}

// Dealing items as the dealings code would give their cells: byte 0 the number of every numeric
// column (shown as "#"), byte 1 the letter of the text column 2 (0 for none).
size_t FakeDealingText(const uint8_t* dealing, int code, char* text, size_t capacity, float* value)
{
    *value = dealing[0];
    // Code 2 shows the letter in byte 1, while every other code shows '#'; the figure is always
    // byte 0.
    char shown = code == 2 ? char(dealing[1]) : '#';
    // A zero letter, or too little room for a letter and its terminator, gives no text.
    if (shown == 0 || capacity < 2)
        return 0;
    text[0] = shown;
    text[1] = 0;
    return 1;
}

TEST_F(ItemSort, DealingsByNumberDateAndText)
{
    LoadShares({});
    CellSources saved = CurrentCellSources();
    CurrentCellSources().dealingText = FakeDealingText;
    Items dealings({{5, 'b', 0, 0}, {9, 0, 0, 0}, {1, 'a', 0, 0}});
    auto value = OneColumn(kColumnDealing, 7);
    ShareList* list = ItemList(NewList(0, 8), dealings, kFamilyDealings, value);
    SortRows(list, 1, true);
    // Column 7 sorts byte 0 largest first: 9, 5, 1.
    EXPECT_EQ(Order(list, dealings), (std::vector<size_t>{1, 0, 2}));
    auto date = OneColumn(kColumnDealing, 3);
    list->columnLayout = date.data();
    SortRows(list, 1, true);
    // The date column sorts byte 0 smallest first: 1, 5, 9.
    EXPECT_EQ(Order(list, dealings), (std::vector<size_t>{2, 0, 1})) << "the earliest date first";
    auto name = OneColumn(kColumnDealing, 2);
    list->columnLayout = name.data();
    SortRows(list, 1, true);
    // Letters 'a' then 'b', and the item with no letter last.
    EXPECT_EQ(Order(list, dealings), (std::vector<size_t>{2, 0, 1})) << "an empty text last";
    auto stream = OneColumn(kColumnDealing, 1);
    list->columnLayout = stream.data();
    // Column 1 shows '#' on every row, and the order 2, 1, 0 is the item order reversed, not any
    // order of byte 0.
    SortRows(list, -1, true);
    EXPECT_EQ(Order(list, dealings), (std::vector<size_t>{2, 1, 0}));
    CurrentCellSources() = saved;
}

} // namespace

// The settings of each list view kind: sort bytes, shared and replaced layouts, the trade list's
// market, the deferred sort of a list build and the live re-sort throttle.
#include "lists/ListSettings.h"

#include "ListFixture.h"
#include "core/ColumnDef.h"
#include "core/ConfigState.h"
#include "lists/ListRows.h"

#include "realtime/IntradayCells.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qv;
using namespace qv::test;

namespace {

// Each test here writes into Config(), so the whole configuration is copied before the test and
// copied back after it; lists are unlinked from the shared chain before the setting layouts are
// freed.
class ListSettings : public ListFixture {
protected:
    void SetUp() override { saved_ = Config(); }
    void TearDown() override
    {
        // Unchain only unlinks a list it finds, so a list that was never chained passes through
        // here unchanged.
        for (ShareList* list : lists_)
            Unchain(list);
        FreeSettingLayouts();
        Config() = saved_;
    }

    // Pushes the new list on the head of the global chain so that a layout change made through one
    // list can reach every other list on that chain.
    ShareList* Chained(int32_t number)
    {
        ShareList* list = NewList(number);
        list->next = ShareListChain();
        ShareListChain() = list;
        return list;
    }
    // Walks the chain by the address of each link, so taking off the head and taking off a middle
    // list are the same assignment; it stops at the first match and does nothing if the list is
    // absent.
    static void Unchain(ShareList* list)
    {
        for (ShareList** link = &ShareListChain(); *link; link = &(*link)->next)
            if (*link == list) {
                *link = list->next;
                return;
            }
    }

    ConfigState saved_;
};

TEST_F(ListSettings, SortBytesGiveColumnAndDirection)
{
    // Sort byte -3 decodes as column index 2 (magnitude less one) and direction -1 (the sign).
    Config().listTables.designs[3].sort = -3;
    ShareList* list = NewList(0);
    // With both flags true the selection asks for a grid reset, returns setting 3's style and
    // leaves the sort deferred on the list rather than done here.
    SettingSelection s = SelectColumnSetting(list, kListKindShares, 3, true, true);
    EXPECT_EQ(list->sortColumn, 2);
    EXPECT_EQ(list->sortDirection, -1);
    EXPECT_TRUE(s.resetGrid);
    EXPECT_EQ(s.style, &Config().listTables.styles[3]);
    EXPECT_EQ(list->deferredSort, 1);
    EXPECT_EQ(CurrentSettingOf(list, kListKindShares), 3);

    // A sort byte of 0 stores no column, so the list is left unsorted after this setting is
    // chosen.
    Config().listTables.designs[5].sort = 0;
    SelectColumnSetting(list, kListKindShares, 5, false, false);
    EXPECT_EQ(list->sortColumn, -1) << "0: unsorted";

    // Setting 5 is now the list's current one, so the store writes there: column 4 and direction
    // -1 encode as -(4 + 1) = -5.
    list->sortColumn = 4;
    list->sortDirection = -1;
    StoreSortColumn(list, kListKindShares);
    EXPECT_EQ(Config().listTables.designs[5].sort, -5);

    // Transactions and cash have no sort bytes: switching settings never sorts them.
    Config().tranTables.designs[2].sort = 4;
    SelectColumnSetting(list, kListKindTransactions, 2, false, false);
    EXPECT_EQ(list->sortColumn, -1);
    StoreSortColumn(list, kListKindTransactions);
    EXPECT_EQ(Config().tranTables.designs[2].sort, 4);
    EXPECT_EQ(GetSettingSort(kListKindCash, 0), 0);
    // With no list there is no style to return.
    EXPECT_EQ(SelectColumnSetting(nullptr, kListKindShares, 1, false, false).style, nullptr);
}

TEST_F(ListSettings, ViewsOfOneSettingShareOneLayoutAndAReplacementIsFreedOnce)
{
    // Lists numbered 0 and 4 share a layout once they pick the same setting, so sharing follows
    // the setting, not the list number.
    ShareList* a = Chained(0);
    ShareList* b = Chained(4);
    ShareList* c = Chained(0);
    SelectColumnSetting(a, kListKindShares, 4, false, false);
    SelectColumnSetting(b, kListKindShares, 4, false, false);
    SelectColumnSetting(c, kListKindShares, 2, false, false);
    ASSERT_NE(a->columnLayout, nullptr);
    EXPECT_EQ(a->columnLayout, b->columnLayout);
    int before = CountColumnDefs(a->columnLayout);

    // Adding a column in one view: a new buffer for the setting, taken over by every list using it.
    std::vector<uint8_t> grown(a->columnLayout, a->columnLayout + ValidateColumnLayout({a->columnLayout, 4096}) - 1);
    // The copy stops one byte short of the validated length, so the new column goes before the
    // closing 0, which is pushed back after it.
    AppendColumnDef(grown, ColumnOf(kColumnField, 17));
    grown.push_back(0);
    // The buffer is handed to the setting and is not freed by the test; FreeSettingLayouts in
    // TearDown releases the setting layouts.
    auto* buffer = static_cast<uint8_t*>(ProCalloc(uint32_t(grown.size()), 1, "Column layout"));
    std::memcpy(buffer, grown.data(), grown.size());
    const uint8_t* other = c->columnLayout;
    // Passing list a also updates b, which is chained with the same setting 4, while c on setting
    // 2 keeps its own buffer.
    SetLayoutPointer(a, kListKindShares, buffer);
    EXPECT_EQ(a->columnLayout, buffer);
    EXPECT_EQ(b->columnLayout, buffer);
    EXPECT_EQ(c->columnLayout, other);
    EXPECT_EQ(CountColumnDefs(b->columnLayout), before + 1);
    EXPECT_EQ(Config().listTables.designs[4].chain, grown) << "the configuration saves the new layout";
    EXPECT_EQ(SettingLayout(kListKindShares, 4), buffer);
}

TEST_F(ListSettings, TradeListsResetAStrayMarketAndKeepTheirWord)
{
    ShareList* list = NewList(0);
    list->tradeMarket = 3;
    // The table index is market times kListSettings plus setting, here market 0 setting 1; stored
    // as a byte, -2 reads back as column 1, direction -1.
    Config().tradeTables[0 * kListSettings + 1].record.bytes[TradeTableRecord::kSortByte] = uint8_t(-2);
    SelectColumnSetting(list, kListKindTrades, 1, false, false);
    EXPECT_EQ(list->tradeMarket, 0);
    EXPECT_EQ(list->sortColumn, 1);
    EXPECT_EQ(list->sortDirection, -1);
    // The same setting under a third argument of 2 is a different buffer from the one the list now
    // uses.
    EXPECT_NE(list->columnLayout, SettingLayout(kListKindTrades, 1, 2));
    // The realtime word is kept as written: 0xABCD reads back unchanged.
    TradeSetting(2, 11).realtimeWord = 0xABCD;
    EXPECT_EQ(TradeSetting(2, 11).realtimeWord, 0xABCDu);
}

// In the data-mining view's graph mode "Setting n" chooses the current graph record; the table stays.
TEST_F(ListSettings, TheDataMiningGraphModePicksTheGraphRecord)
{
    const DataMiningOptions saved = Config().dataMining;
    ShareList* list = NewList(0);
    // Byte 0 of the data-mining options chooses between table and graph mode; with it at 0 here,
    // setting 2 becomes the table setting.
    SelectColumnSetting(list, kListKindDataMining, 2, false, false);
    Config().dataMining.bytes[0] = 1;
    SelectColumnSetting(list, kListKindDataMining, 5, false, false);
    EXPECT_EQ(Config().dataMining.bytes[2], 5);
    EXPECT_EQ(list->tableSetting, 2);
    // -1 asks only for a refresh, so neither the graph record nor the table setting changes.
    SelectColumnSetting(list, kListKindDataMining, -1, false, false);
    EXPECT_EQ(Config().dataMining.bytes[2], 5) << "a refresh keeps the graph record";
    Config().dataMining.bytes[0] = 0;
    SelectColumnSetting(list, kListKindDataMining, 7, false, false);
    EXPECT_EQ(list->tableSetting, 7);
    EXPECT_EQ(Config().dataMining.bytes[2], 5);
    Config().dataMining = saved;
}

// Column 2 is an intraday column and the sort is on it (index 1), which makes it a live column for
// the re-sort check.
TEST_F(ListSettings, LiveResortWaitsFiveMinutesAcrossTheTickWrap)
{
    std::vector<uint8_t> layout;
    AppendColumnDef(layout, ColumnOf(kColumnField, 15));
    AppendColumnDef(layout, ColumnOf(kColumnIntraday, 1));
    layout.push_back(0);
    ShareList* list = NewList(0);
    list->columnLayout = layout.data();
    list->sortColumn = 1;
    list->sortDirection = -1;
    const MicrographOptions saved = MicrographSettings();
    MicrographSettings().autoResort = true;
    LiveResortClock clock;
    // Each check calls LiveResortColumn sixteen times at the same tick and keeps only the last
    // result.
    auto sixteenth = [&](uint32_t now) {
        int column = 0;
        for (int i = 0; i < 16; ++i)
            column = LiveResortColumn(clock, *list, now);
        return column;
    };
    // 0xFFFF0000 is 65536 ticks before the 32-bit count wraps: adding 300000 gives 234464 after
    // the wrap, yet the gap is still read as five minutes.
    uint32_t start = 0xFFFF0000u;
    EXPECT_EQ(sixteenth(start), -2);
    EXPECT_EQ(sixteenth(start + 1000), 0);
    // At 300000 ticks after the last re-sort, the five minutes have passed, so -2 is returned
    // again.
    EXPECT_EQ(sixteenth(start + 300000), -2) << "the tick count wrapped past zero";
    MicrographSettings().autoResort = false;
    EXPECT_EQ(sixteenth(start + 600000), 0) << "the option is off";
    MicrographSettings().autoResort = true;
    EXPECT_EQ(sixteenth(start + 600000), -2);
    // Index 0 is the plain field column, which never asks for a live re-sort.
    list->sortColumn = 0;
    EXPECT_EQ(sixteenth(start + 900000), 0) << "not a live column";
    MicrographSettings() = saved;
}

TEST_F(ListSettings, DeferredSortFindsTheCurrentRowAgain)
{
    std::vector<FixtureShare> shares = {{0x4001, "A", {11}}, {0x4002, "B", {11}}, {0x4003, "C", {11}}};
    // Share A gets the lowest start price so that, sorted largest first on the price column, it
    // lands on the last row.
    shares[0].start = 500;
    shares[2].start = 2000;
    LoadShares(shares);
    std::vector<uint8_t> layout;
    AppendColumnDef(layout, ColumnOf(kColumnField, 15));
    AppendColumnDef(layout, ColumnOf(kColumnField, 17));
    layout.push_back(0);
    ShareList* list = NewList(0);
    RefreshListRows(list, true, false);
    list->columnLayout = layout.data();
    list->sortColumn = 1;
    list->current = 0; // "A", cheapest
    // Without a deferred sort the build has nothing further to do and reports false.
    EXPECT_FALSE(ContinueListBuild(list)) << "no deferred sort asked";
    list->deferredSort = 1;
    // The deferred sort runs here: the current row follows share A to the last row, the flag
    // clears and a scroll is left pending for the window.
    ASSERT_TRUE(ContinueListBuild(list));
    EXPECT_EQ(EntryRecordId(list->entries[list->current]), 0x4001);
    EXPECT_EQ(list->current, ShareListCount(list) - 1);
    EXPECT_EQ(list->deferredSort, 0);
    EXPECT_EQ(list->pendingScroll, 1);
}

} // namespace

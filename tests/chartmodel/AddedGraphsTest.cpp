// Added graphs: filing and removing entries with the colour chooser, the toggles that undo
// themselves, the fifth graph replacing the fourth, the joint price range, the closes on the
// chart's bars, and the daily chart's commands over a small database.
#include "../lists/ListFixture.h"
#include "chartmodel/AddedGraphCommands.h"
#include "chartmodel/AddedGraphEntries.h"
#include "chartmodel/AddedGraphSet.h"
#include "chartmodel/ChartRoutines.h"
#include "chartmodel/EodChart.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendModel.h"
#include "chartmodel/ViewGraphEOD.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Paths.h"
#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "core/CoreStores.h"
#include "core/StoreKeeper.h"
#include "core/RecordLookup.h"
#include "lists/ListPortfolioAdd.h"
#include "lists/SyntheticRecords.h"
#include "portfolio/Transaction.h"
#include "shell/FrameDialogSeams.h"
#include "views/CommandUpdate.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

namespace gs = graphsetting;
using test::FixtureShare;
using test::kListDays;

// Passed as the chart's background colour wherever a test does not care which colour is offered;
// the offered colour depends on it (see TheOfferedColourSuitsTheBackground).
constexpr uint32_t kWhite = 0xFFFFFF;

// Answers the colour chooser with pens 0x100 + call number, or Cancel when asked; remembers the
// colours offered.
class ColourChooser {
public:
    ColourChooser()
    {
        // The first argument is ignored. Every offer is recorded, even a cancelled one, so
        // offers.size() counts calls to the chooser. The first call answers 0x101, the second
        // 0x102, and so on.
        AddedGraphDialogSeams().chooseColour = [this](uint32_t, uint32_t offered) -> std::optional<uint32_t> {
            offers.push_back(offered);
            if (cancel)
                return std::nullopt;
            return 0x100 + uint32_t(offers.size());
        };
    }
    // Clears the seams so that no later test reaches a lambda that captured this destroyed object.
    ~ColourChooser() { AddedGraphDialogSeams() = {}; }
    std::vector<uint32_t> offers;
    bool cancel = false;
};

class AddedGraphEntries : public ::testing::Test {
protected:
    // Members are built before this body runs, so the chooser seam is already installed when the
    // setting is reset.
    AddedGraphEntries() { InitGraphSetting(setting, false); }
    GraphSetting setting{};
    ColourChooser chooser;
};

TEST_F(AddedGraphEntries, TogglesRestoreWhatTheyRemoved)
{
    // Entry fields run {extra, pen, id}. Writing entry 0 directly fills it without asking the
    // chooser, so each toggle below must file into entry 1.
    WriteAddedGraph(setting, 0, {0, 0x10000FF, 0x4001});
    const GraphSetting before = setting;
    struct Case {
        const char* name;
        std::function<bool(GraphSetting&)> toggle;
        int entry;
        uint16_t id;
    };
    // Each case names the entry it should fill: entry 1 for the plain toggles, the separate
    // relative entry for the relative toggles.
    const Case cases[] = {
        {"FTSE 100", [](GraphSetting& s) { return ToggleAddedGraph(s, kAddedFtse100, kWhite); }, 1, kAddedFtse100},
        {"sector index", [](GraphSetting& s) { return ToggleAddedGraph(s, kAddedShareIndex, kWhite); }, 1,
         kAddedShareIndex},
        {"relative FTSE 100", [](GraphSetting& s) { return ToggleRelativeGraph(s, kAddedFtse100, kWhite); },
         kRelativeEntry, kAddedFtse100},
        {"relative sector index",
         [](GraphSetting& s) { return ToggleRelativeGraph(s, kAddedShareIndex, kWhite); }, kRelativeEntry,
         kAddedShareIndex},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.toggle(setting)) << c.name;
        const AddedGraphEntry added = ReadAddedGraph(setting, c.entry);
        EXPECT_EQ(added.id, c.id) << c.name;
        // Offers accumulate across cases, so the expected pen is whatever the chooser answered
        // last, not a fixed number per case.
        EXPECT_EQ(added.pen, 0x100 + chooser.offers.size()) << c.name;
        ASSERT_TRUE(c.toggle(setting)) << c.name;
        // Comparing the whole setting means removal must restore the entry's bytes exactly, pen
        // and extra included, not just clear the id.
        EXPECT_EQ(setting, before) << c.name << ": the second use takes away what the first added";
    }
}

TEST_F(AddedGraphEntries, ARelativeToggleReplacesTheOtherRelativeGraph)
{
    // The first relative toggle files the FTSE 100. The second returns true and swaps the id
    // rather than clearing the entry.
    ToggleRelativeGraph(setting, kAddedFtse100, kWhite);
    ASSERT_TRUE(ToggleRelativeGraph(setting, kAddedShareIndex, kWhite));
    EXPECT_EQ(ReadAddedGraph(setting, kRelativeEntry).id, kAddedShareIndex);
    // A result of 0 shows that entry 0 is still free, so the relative entry is kept apart from the
    // four ordinary ones.
    EXPECT_EQ(FirstFreeAddedGraph(setting), 0) << "the four added graphs are untouched";
}

TEST_F(AddedGraphEntries, AFifthGraphReplacesTheFourth)
{
    // Each call targets AddedGraphTarget, which here walks entries 0 to 3 in turn. The chooser
    // answers pens 0x101 to 0x104.
    for (uint16_t id = 0x4001; id <= 0x4004; ++id)
        ASSERT_TRUE(SetAddedGraphEntry(setting, id, 0, AddedGraphTarget(setting), kWhite));
    // A result of -1 means no entry is free.
    EXPECT_EQ(FirstFreeAddedGraph(setting), -1);
    // With all four full, the target is entry 3. This is the fifth chooser call, so the pen is
    // 0x105, and the extra value 2 is stored as given.
    ASSERT_TRUE(SetAddedGraphEntry(setting, 0x4005, 2, AddedGraphTarget(setting), kWhite));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ReadAddedGraph(setting, k).id, 0x4001 + k);
    EXPECT_EQ(ReadAddedGraph(setting, 3), (AddedGraphEntry{2, 0x105, 0x4005}));
    // With the entries full a toggle has nowhere to go, and a removal frees a place for it.
    EXPECT_FALSE(ToggleAddedGraph(setting, kAddedFtse100, kWhite));
    // Removing an empty entry reports false, so a second removal of entry 1 fails.
    ASSERT_TRUE(RemoveAddedGraph(setting, 1));
    EXPECT_FALSE(RemoveAddedGraph(setting, 1));
    ASSERT_TRUE(ToggleAddedGraph(setting, kAddedFtse100, kWhite));
    // The toggle takes the freed entry 1, not the end of the list.
    EXPECT_EQ(FindAddedGraph(setting, kAddedFtse100), 1);
}

TEST_F(AddedGraphEntries, CancellingTheColourKeepsTheEntry)
{
    // The entry and the relative graph are set while the chooser still answers, so `before` holds
    // both.
    SetAddedGraphEntry(setting, 0x4001, 0, 3, kWhite);
    ToggleRelativeGraph(setting, kAddedFtse100, kWhite);
    const GraphSetting before = setting;
    // Once cancelled, each path below must leave the setting untouched. That includes the relative
    // toggle, which would otherwise replace the FTSE 100 relative graph.
    chooser.cancel = true;
    EXPECT_FALSE(SetAddedGraphEntry(setting, 0x4002, 0, 3, kWhite));
    EXPECT_FALSE(ToggleAddedGraph(setting, kAddedShareIndex, kWhite));
    EXPECT_FALSE(ToggleRelativeGraph(setting, kAddedShareIndex, kWhite));
    EXPECT_EQ(setting, before);
}

TEST_F(AddedGraphEntries, TheOfferedColourSuitsTheBackground)
{
    // Resets the counter so that the offered colours do not depend on which tests ran earlier.
    ResetLineColourCounter();
    SetAddedGraphEntry(setting, 0x4001, 0, 0, kWhite);
    // The same request against a black background gets a different offer from the one against
    // white.
    SetAddedGraphEntry(setting, 0x4002, 0, 1, 0x000000);
    EXPECT_EQ(chooser.offers, (std::vector<uint32_t>{0x800000, 0xFF7FFF}));
}

TEST_F(AddedGraphEntries, ARecordBuiltForAnEntryGoesWithIt)
{
    // The 64-byte block passes to KeepOwnRecord, which returns the handle stored in the entry's
    // extra field.
    const uint32_t handle = KeepOwnRecord(static_cast<uint8_t*>(ProCalloc(1, 64, "test record")));
    ASSERT_NE(FindOwnRecord(handle), nullptr);
    ASSERT_TRUE(SetAddedGraphEntry(setting, kAddedOwnRecord, handle, 0, kWhite));
    // Removing the entry releases its record, so the handle no longer finds anything.
    ASSERT_TRUE(RemoveAddedGraph(setting, 0));
    EXPECT_EQ(FindOwnRecord(handle), nullptr);
}

TEST(AddedGraphRange, JointRangeTakesEachGraphToTheSharesLevel)
{
    float low = 100, high = 200;
    // Fields are {low, high, reference, share's reference}. A joined graph is scaled by share
    // reference over reference: 200/400 turns 300-600 into 150-300. The joint range is then low =
    // min(100, 50, 150) = 50 and high = max(200, 500, 300) = 500.
    std::vector<AddedRange> graphs = {
        {50, 500, 100, 100},   // same level: widens the range as it stands
        {300, 600, 400, 200},  // twice the share's level: 150-300 on the share's axis
        {5, 9, 0, 150},        // a reference of 0 stays out
        {5, 9, 7, 0},          // so does a share's reference of 0
        {8, 8, 8, 100},        // an empty range
    };
    const std::vector<bool> joined = GetJointPriceRange(low, high, graphs);
    EXPECT_EQ(joined, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(low, 50);
    EXPECT_FLOAT_EQ(high, 500);
    // Each joined graph gets the joint range back on its own scale. Graph 1 gets 50×2 = 100 to
    // 500×2 = 1000.
    EXPECT_FLOAT_EQ(graphs[0].low, 50);
    EXPECT_FLOAT_EQ(graphs[1].low, 100);
    EXPECT_FLOAT_EQ(graphs[1].high, 1000);
    EXPECT_FLOAT_EQ(graphs[2].low, 5) << "left with its own range";
    EXPECT_FLOAT_EQ(graphs[3].high, 9);
}

// Only date and close are set; every other field of each record stays zero.
std::vector<DayRecord> Days(std::initializer_list<std::pair<uint16_t, float>> dated)
{
    std::vector<DayRecord> days;
    for (auto [date, close] : dated) {
        DayRecord d{};
        d.date = date;
        d.close = close;
        days.push_back(d);
    }
    return days;
}

TEST(AddedGraphRange, ClosesMeetTheChartsBarsOnCommonDays)
{
    const std::vector<DayRecord> chart = Days({{100, 1}, {101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}});
    // The added share misses day 102, has a day the chart lacks (103.5 is not a date; 106 lies beyond).
    const std::vector<DayRecord> graph = Days({{99, 7}, {101, 10}, {103, 20}, {104, 26}, {106, 30}});
    // FoldedBar is {…, first index, last index, date}. Each daily bar spans a single chart day.
    std::vector<FoldedBar> daily;
    for (int32_t i = 0; i < 6; ++i)
        daily.push_back({{}, i, i, chart[size_t(i)].date});
    // Day 102 is missing, so it is interpolated between 101 and 103: (10+20)/2 = 15. Days 100 and
    // 105 have no common day on both sides and come out 0, even though the graph has 99 and 106.
    EXPECT_EQ(AlignToBars(graph, chart.data(), daily), (std::vector<float>{0, 10, 15, 20, 26, 0}));
    // Bars of two days meet on their last day.
    const std::vector<FoldedBar> pairs = {{{}, 0, 1, 100}, {{}, 2, 3, 102}, {{}, 4, 5, 104}};
    // The value is read at chart[last].date, not at the bar's own date field. So the bars give
    // 101→10, 103→20 and 105→0.
    EXPECT_EQ(AlignToBars(graph, chart.data(), pairs), (std::vector<float>{10, 20, 0}));
    // A value below zero (an overdrawn portfolio) is drawn where it stands, and joins its neighbours.
    const std::vector<DayRecord> below = Days({{100, 5}, {101, -4}, {103, 2}});
    // A negative close counts as data. Day 102 becomes (-4+2)/2 = -1, while days after the last
    // close stay 0.
    EXPECT_EQ(AlignToBars(below, chart.data(), daily), (std::vector<float>{5, -4, -1, 2, 0, 0}));
}

// The daily chart over a database: the share, another share, a sector index and the FTSE 100.
class AddedGraphCommandsTest : public test::ListFixture {
protected:
    // Record 0 of the global daily config is copied before the body resets it, and the destructor
    // puts it back.
    AddedGraphCommandsTest() : saved_(Config().dailyGraphs.records[0])
    {
        InitGraphSetting(Setting(), false);
        const uint16_t index = MakeRecordFlags(kMarketIndex, kIndexNone);
        // Only Alpha Mining sets sectorWord. Charlie is left without one and is used later as the
        // share whose sector index cannot be found.
        FixtureShare share{0x4001, "Alpha Mining", {11}};
        share.sectorWord = 5;
        FixtureShare other{0x4002, "Bravo Foods", {11}, kRecordFlagsNone, 0, 0, kListDays - 1, 2000, -10};
        FixtureShare sector{0x4003, "Mining Index", {1}, index, 0, 5, kListDays - 1, 300, 2};
        FixtureShare unsectored{0x4004, "Charlie", {11}};
        LoadShares({share, other, sector, unsectored});
        // The list holds Alpha Mining then Charlie. `last` is the index of the final entry, and
        // `current` selects the charted share.
        list = NewList(1);
        list->entries[0] = {RecordIndex[0x4001], 0};
        list->entries[1] = {RecordIndex[0x4004], 0};
        list->last = 1;
        list->current = 0;
        list->filledMark = list->word + 1;  // filled here, not from the database
        view.list = list;
        // The share chooser returns whatever `chosen` holds. An empty optional plays the part of a
        // cancelled chooser.
        AddedGraphDialogSeams().chooseShare = [this](const std::string&, ShareList*) { return chosen; };
    }
    ~AddedGraphCommandsTest() override { Config().dailyGraphs.records[0] = saved_; }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }
    // Fails the test if the view does not handle the command's UI update, then returns the filled
    // state.
    CommandUi State(uint32_t command)
    {
        CommandUi ui;
        ui.command = command;
        EXPECT_TRUE(view.UpdateCommandUi(ui)) << command;
        return ui;
    }
    bool Run(uint32_t command) { return view.eod.RunCommand(command, false); }

    ColourChooser colours;
    ShareList* list = nullptr;
    std::optional<RecordCursor> chosen;
    CViewGraphEOD view{0};

private:
    GraphSetting saved_;
};

TEST_F(AddedGraphCommandsTest, CommandsFileLoadAndNameTheGraphs)
{
    // The chosen share goes into entry 0, the FTSE 100 into entry 1 and the sector index into
    // entry 2.
    chosen = RecordCursor{RecordIndex[0x4002], 0};
    ASSERT_TRUE(Run(kCmdAddGraphItem));
    ASSERT_TRUE(Run(kCmdAddFtse100));
    ASSERT_TRUE(Run(kCmdAddSectorIndex));
    EXPECT_EQ(State(kCmdAddFtse100).checked, true);
    EXPECT_EQ(State(kCmdAddSectorIndex).checked, true);
    // Entries only gain names and day data once the chart is loaded and laid out.
    view.eod.LoadAndLayout();
    const AddedGraphSet& graphs = view.eod.addedGraphs();
    EXPECT_EQ(graphs.slot(0).name, "Bravo Foods");
    EXPECT_EQ(graphs.slot(1).name, "~Market");
    EXPECT_EQ(graphs.slot(2).name, "Mining Index");
    EXPECT_EQ(graphs.slot(2).days.size(), size_t(kListDays));
    // The removal command's label combines the entry's ordinal with the loaded name.
    EXPECT_EQ(State(25082).text, "Remove &2nd: ~Market");
    EXPECT_FALSE(State(25084).enabled);
    LegendSource legend;
    // The legend takes names and pens from the same entries, so its pen must match the setting's
    // entry 1.
    view.eod.FillLegendSource(legend, false);
    EXPECT_EQ(legend.addedGraphNames[1], "~Market");
    EXPECT_EQ(legend.addedGraphPens[1], ReadAddedGraph(Setting(), 1).pen);

    // A share without a sector finds no index: the entry waits for a share that has one.
    list->current = 1;
    // Charting Charlie leaves slot 2 without data, but the entry itself is kept for a later share.
    view.eod.LoadAndLayout();
    EXPECT_TRUE(view.eod.addedGraphs().slot(2).days.empty());
    EXPECT_EQ(ReadAddedGraph(Setting(), 2).id, kAddedShareIndex);

    // Removing all entries frees entry 0 and greys the command, since nothing is left to remove.
    ASSERT_TRUE(Run(kCmdRemoveAllGraphs));
    EXPECT_EQ(FirstFreeAddedGraph(Setting()), 0);
    EXPECT_FALSE(State(kCmdRemoveAllGraphs).enabled);
}

TEST_F(AddedGraphCommandsTest, AnItemFoundNowhereIsFreed)
{
    // Id 0x4999 matches no record in the fixture, so loading clears the entry.
    WriteAddedGraph(Setting(), 0, {0, 1, 0x4999});
    view.eod.LoadAndLayout();
    EXPECT_EQ(ReadAddedGraph(Setting(), 0).id, 0);
}

TEST_F(AddedGraphCommandsTest, TheRelativeItemCommandChoosesOrRemoves)
{
    chosen.reset();
    Run(kCmdRelativeItem);
    EXPECT_EQ(ReadAddedGraph(Setting(), kRelativeEntry).id, 0) << "a cancelled chooser changes nothing";
    chosen = RecordCursor{RecordIndex[0x4002], 0};
    Run(kCmdRelativeItem);
    EXPECT_EQ(ReadAddedGraph(Setting(), kRelativeEntry).id, 0x4002);
    EXPECT_EQ(State(kCmdRelativeItem).checked, true);
    EXPECT_EQ(State(kCmdRelativeFtse100).checked, false);
    // Running the command while the entry is set removes it without asking the chooser.
    Run(kCmdRelativeItem);
    EXPECT_EQ(ReadAddedGraph(Setting(), kRelativeEntry).id, 0);
}

// Builds one node of a linked transaction chain for Alpha Mining. The caller owns the node and
// must delete it.
Transaction* NewTransaction(uint16_t date, uint8_t type, float amount, float holding, Transaction* next)
{
    TransactionFields fields;
    fields.date = date;
    fields.type = type;
    fields.shareId = 0x4001;
    fields.amount = amount;
    fields.holding = holding;
    auto* t = new Transaction;
    t->bytes = *EncodeTransaction(fields);
    t->next = next;
    return t;
}

// Every chart change saved at once into a folder of its own, as in a started program.
struct SavedAtOnce {
    SavedAtOnce()
    {
        // The folder is switched before the stores are kept and the keeper started. The destructor
        // stops the keeper before switching back.
        SetProgramFolder(folder.path());
        KeepCoreStores();
        TheStoreKeeper().start();
    }
    ~SavedAtOnce()
    {
        TheStoreKeeper().stop();
        SetProgramFolder(previous);
    }
    // Initialised before the body runs, so it captures the folder in use before this object
    // changes it.
    std::filesystem::path previous = ProgramFolder();
    dev::TempFolder folder;
};

// With every change saved at once, as in a started program: the save must leave the entry's mark.
TEST_F(AddedGraphCommandsTest, APortfoliosValueIsDrawnUnderItsName)
{
    SavedAtOnce saves;
    // A latest-row entry on the last list day gives the portfolio a value through to the chart's
    // end.
    Transaction* valued = NewTransaction(test::WeekdaysAfter(test::kListDay0, kListDays - 1), kLatestRowType, 0, 0, nullptr);
    // The chain runs from the purchase on the first list day to the valuation row.
    Transaction* bought = NewTransaction(test::kListDay0, 1, 1000, 100, valued);
    Portfolio portfolio;
    portfolio.name = "Mine";
    portfolio.transactions = bought;
    Portfolio* const savedChain = PortfolioChain();
    PortfolioChain() = &portfolio;
    // The command stays grey until a portfolio chooser exists.
    EXPECT_FALSE(State(kCmdAddPortfolioGraph).enabled) << "no chooser yet";
    FrameDialogs().portfolioChooser = [&](int, bool&) { return &portfolio; };
    EXPECT_TRUE(State(kCmdAddPortfolioGraph).enabled);

    ASSERT_TRUE(Run(kCmdAddPortfolioGraph));
    KeepChangedStores(); // as the frame does when the command ends
    EXPECT_TRUE(std::filesystem::exists(saves.folder / "Quorva.new")) << "the change was saved at once";
    const AddedGraphEntry entry = ReadAddedGraph(Setting(), 0);
    // A portfolio is filed as an own record, and its handle sits in entry.extra.
    EXPECT_EQ(entry.id, kAddedOwnRecord);
    view.eod.LoadAndLayout();
    EXPECT_EQ(view.eod.addedGraphs().slot(0).name, "Portfolio: Mine");
    EXPECT_FALSE(view.eod.addedGraphs().slot(0).days.empty());
    ASSERT_TRUE(Run(kCmdRemoveFirstGraph));
    // Removing the entry releases the portfolio's record.
    EXPECT_EQ(FindOwnRecord(entry.extra), nullptr);

    // The globals are restored before the local portfolio goes out of scope, so none of them is
    // left pointing at it.
    FrameDialogs().portfolioChooser = nullptr;
    PortfolioChain() = savedChain;
    portfolio.transactions = nullptr;
    delete bought;
    delete valued;
}

TEST_F(AddedGraphCommandsTest, AnAddedPortfolioBelowZeroKeepsItsSign)
{
    // A portfolio's value whose attached cash is overdrawn past its holdings for two days, in pence.
    const std::vector<double> pence = {200000, 50000, -30000, -20000, 10000, 25000};
    // Each stored value reads back as pence over 100: 200000 becomes 2000 and -30000 becomes -300.
    uint8_t* record = MakeSyntheticRecord("Portfolio: Overdrawn", 100, test::kListDay0,
                                          test::WeekdaysAfter(test::kListDay0, 5), pence);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(SetAddedGraphEntry(Setting(), kAddedOwnRecord, KeepOwnRecord(record), 0, 0xFFFFFF));
    view.eod.LoadAndLayout();
    std::vector<float> pounds;
    for (const DayRecord& d : view.eod.addedGraphs().slot(0).days)
        pounds.push_back(d.close);
    EXPECT_EQ(pounds, (std::vector<float>{2000, 500, -300, -200, 100, 250})) << "no day after the dip is lifted";
    // Removal releases the record that KeepOwnRecord took.
    ASSERT_TRUE(Run(kCmdRemoveFirstGraph));
}

TEST_F(AddedGraphCommandsTest, AddingTheShareToTheCurrentPortfolioNamesIt)
{
    EXPECT_FALSE(State(kCmdChartAddToPortfolio).enabled) << "no portfolio view";
    EXPECT_FALSE(State(kCmdChartAddToChosenPortfolio).enabled) << "no chooser";
    Portfolio portfolio;
    portfolio.name = "Growth";
    // The source reports an open portfolio view, which enables the command and puts the
    // portfolio's name into its label.
    SetCurrentPortfolioViewSource([&] { return CurrentPortfolioView{true, &portfolio}; });
    const CommandUi ui = State(kCmdChartAddToPortfolio);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "Add to &portfolio Growth");
    // Clears the source so that later tests see no portfolio view.
    SetCurrentPortfolioViewSource(nullptr);
}

TEST_F(AddedGraphCommandsTest, LockedOrProfitSourcesGreyTheCommands)
{
    EXPECT_TRUE(State(kCmdAddGraphItem).enabled);
    EXPECT_TRUE(State(kCmdAddSectorIndex).enabled);
    view.graphSourceKind = 4;  // a portfolio's value: no sector index
    // Only the sector-index commands grey out for a portfolio's value. The FTSE 100 stays
    // available.
    EXPECT_FALSE(State(kCmdAddSectorIndex).enabled);
    EXPECT_FALSE(State(kCmdRelativeSectorIndex).enabled);
    EXPECT_TRUE(State(kCmdAddFtse100).enabled);
    view.graphSourceKind = 8;  // its profit or loss
    // For a profit-or-loss source, even the FTSE 100 and item commands are greyed.
    for (uint32_t command : {kCmdAddGraphItem, kCmdAddFtse100, kCmdRelativeFtse100, kCmdRelativeItem})
        EXPECT_FALSE(State(command).enabled) << command;
}

} // namespace
} // namespace qv

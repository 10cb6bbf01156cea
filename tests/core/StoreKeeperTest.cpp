// Tests of the keeper: which stores it writes after a command, how a failed or given-up save is
// told, and the core stores it writes as the next start reads them.
#include "core/StoreKeeper.h"

#include "core/CashAccountFile.h"
#include "core/CashAccounts.h"
#include "core/ConfigFile.h"
#include "core/ConfigState.h"
#include "core/CoreStores.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/SettingRecordStore.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakeMessageBox.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A store in memory: its bytes, the writes it took and the answer its disk gives.
struct FakeStore {
    std::vector<uint8_t> bytes{1, 2, 3};
    std::vector<std::vector<uint8_t>> writes;
    SaveResult answer = SaveResult::Saved;

    KeptStore kept(std::string name)
    {
        return {std::move(name), [this] { return bytes; },
                [this](std::span<const uint8_t> image) {
                    if (answer == SaveResult::Saved)
                        writes.emplace_back(image.begin(), image.end());
                    return answer;
                },
                {}, {}};
    }
};

} // namespace

// Only a store whose image changed since the keeper last wrote it is written, once per command;
// nothing is written before keeping starts or after it stops, nor for a store with nothing to write.
TEST(StoreKeeper, WritesAChangedStoreOnceAndNothingElse)
{
    StoreKeeper keeper;
    FakeStore a, b, empty;
    empty.bytes.clear();
    keeper.keep(a.kept("a"));
    keeper.keep(b.kept("b"));
    keeper.keep(empty.kept("empty"));
    a.bytes = {9};
    EXPECT_TRUE(keeper.keepChanged().written.empty()) << "not yet keeping";

    keeper.start();
    EXPECT_TRUE(keeper.keepChanged().written.empty()) << "what was read counts as written";
    a.bytes = {7};
    EXPECT_EQ(keeper.aheadOfDisk(), std::vector<std::string>{"a"});
    EXPECT_EQ(keeper.keepChanged().written, std::vector<std::string>{"a"});
    EXPECT_TRUE(keeper.keepChanged().written.empty());
    EXPECT_EQ(a.writes, (std::vector<std::vector<uint8_t>>{{7}}));
    EXPECT_TRUE(b.writes.empty());
    EXPECT_TRUE(empty.writes.empty());
    EXPECT_EQ(keeper.writeCount("a"), 1u);

    keeper.stop();
    a.bytes = {8};
    EXPECT_TRUE(keeper.keepChanged().written.empty());
}

// A store the start made or found different from its file is written at the first keep: one
// marked before keeping starts, and one whose file holds something else than memory.
TEST(StoreKeeper, WritesWhatTheStartMadeAtTheFirstKeep)
{
    StoreKeeper keeper;
    FakeStore made, placed;
    keeper.keep(made.kept("made"));
    KeptStore kept = placed.kept("placed");
    kept.stored = [] { return std::vector<uint8_t>{}; }; // nothing stored yet
    keeper.keep(std::move(kept));
    keeper.markUnwritten("made");
    keeper.start();
    EXPECT_EQ(keeper.keepChanged().written, (std::vector<std::string>{"made", "placed"}));
    EXPECT_TRUE(keeper.keepChanged().written.empty());
}

// A refused write is told once, however many commands fail on it, and told again after a write
// went through; a Cancel at the low-space question is told by that question alone and is not asked
// again before the user's next command. Either way the store stays unsaved, is tried again after
// the next command and is named at the exit.
TEST(StoreKeeper, AFailureIsToldOnceAndRememberedUntilWritten)
{
    test::FakeMessageBox boxes;
    StoreKeeper keeper;
    FakeStore store;
    keeper.keep(store.kept("Filter.cfg"));
    keeper.start();
    const std::string refused = "Unable to save Filter.cfg."; // a store in memory has no file to keep

    store.bytes = {4};
    store.answer = SaveResult::Skipped;
    EXPECT_EQ(keeper.keepChanged().unsaved, std::vector<std::string>{"Filter.cfg"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(keeper.unsaved(), std::vector<std::string>{"Filter.cfg"});
    EXPECT_TRUE(keeper.keepChanged().unsaved.empty()) << "given up: not tried again in the same command";
    EXPECT_EQ(keeper.unsaved(), std::vector<std::string>{"Filter.cfg"});

    keeper.newCommand();
    store.answer = SaveResult::Failed;
    keeper.keepChanged();
    keeper.keepChanged();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{refused});
    keeper.tellUnsavedAtExit();
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_NE(boxes.texts()[1].find("Filter.cfg"), std::string::npos);

    store.answer = SaveResult::Saved;
    EXPECT_EQ(keeper.keepChanged().written, std::vector<std::string>{"Filter.cfg"});
    EXPECT_TRUE(keeper.unsaved().empty());
    keeper.tellUnsavedAtExit();
    store.bytes = {5};
    store.answer = SaveResult::Failed;
    keeper.keepChanged();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{refused, boxes.texts()[1], refused}));
}

// The report says the previous file was kept only when there is one.
TEST(StoreKeeper, TheReportClaimsAKeptFileOnlyWhenThereIsOne)
{
    struct Case {
        std::function<bool()> fileThere;
        std::string told;
    };
    const std::string kept = "Unable to save Toolbar.cfg. The previous file has been kept.";
    for (const Case& c : {Case{{}, "Unable to save Toolbar.cfg."}, Case{[] { return false; }, "Unable to save Toolbar.cfg."},
                          Case{[] { return true; }, kept}}) {
        test::FakeMessageBox boxes;
        StoreKeeper keeper;
        FakeStore store;
        KeptStore held = store.kept("Toolbar.cfg");
        held.fileThere = c.fileThere;
        keeper.keep(held);
        keeper.start();
        store.bytes = {8};
        store.answer = SaveResult::Failed;
        keeper.keepChanged();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.told});
    }
}

// A pass is never entered from inside another: a store's write, or a box its report shows, that runs
// the keeper again writes nothing more and asks nothing more.
TEST(StoreKeeper, APassStartedInsideAPassDoesNothing)
{
    test::FakeMessageBox boxes;
    StoreKeeper keeper;
    int writes = 0;
    std::vector<uint8_t> bytes{1};
    keeper.keep({"Filter.cfg", [&] { return bytes; },
                 [&](std::span<const uint8_t>) {
                     ++writes;
                     EXPECT_TRUE(keeper.keepChanged().unsaved.empty());
                     return SaveResult::Failed;
                 },
                 {}, {}});
    keeper.start();
    bytes = {2};
    EXPECT_EQ(keeper.keepChanged().unsaved, std::vector<std::string>{"Filter.cfg"});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

namespace {

// A started program's core stores in a folder of their own: "Graph.cfg" and "EditPrice.cfg" read
// (none there yet), one drawing, one setting record, and the keeper started.
struct StartedProgram {
    StartedProgram()
    {
        SetProgramFolder(dir.path());
        Config() = ConfigState{};
        LinesAndTextStore().Load("Graph.cfg");
        PriceCorrectionStore().Load("EditPrice.cfg");
        LinesAndTextStore().SetItem(0x4002, 0, 0x01000000, MakeBlob(std::vector<uint8_t>{1, 2, 3}));
        SettingRecords().load(std::vector<uint8_t>{12, 0, 0x02, 0x40, 0, 5, 0, 3, 7, 8, 0, 0, 0, 0});
        KeepCoreStores();
        TheStoreKeeper().start();
    }
    ~StartedProgram()
    {
        TheStoreKeeper().stop();
        SetSaveFaultHook({});
        LinesAndTextStore().FreeItems();
        PriceCorrectionStore().FreeItems();
        SettingRecords().load({});
        Config() = ConfigState{};
        SetProgramFolder(previous);
    }
    bool has(const char* name) const { return fs::exists(dir / name); }
    fs::path previous = ProgramFolder();
    dev::TempFolder dir;
};

} // namespace

// A command that changed nothing writes nothing (no "EditPrice.cfg" is made, no message); what a
// command changed reads back at the next start as memory held it, and memory stays as it was.
TEST(StoreKeeper, TheCoreStoresReadBackWithWhatMemoryHeld)
{
    StartedProgram program;
    test::FakeMessageBox boxes;
    EXPECT_TRUE(KeepChangedStores().written.empty());
    EXPECT_FALSE(program.has("Graph.cfg"));

    Config().dailyGraphs.records[0].bytes[1045] = 4;
    LinesAndTextStore().SetItem(0x4003, 0, 0x01000000, MakeBlob(std::vector<uint8_t>{4}));
    EXPECT_EQ(KeepChangedStores().written, (std::vector<std::string>{kSettingsStore, kLinesAndTextStore}));
    EXPECT_FALSE(program.has("EditPrice.cfg"));
    EXPECT_FALSE(program.has("Quorva.cfg"));
    EXPECT_NE(GetSettingRecord(0x4002, 0, 3), nullptr);
    for (const char* name : {kSettingsStore, kLinesAndTextStore})
        EXPECT_TRUE(TheStoreKeeper().diskHoldsLastKept(name)) << name;

    PriceCorrectionStore().SetItem(0x4002, kPriceCorrectionKind, 0, MakeBlob(std::vector<uint8_t>(44, 5)));
    EXPECT_EQ(KeepChangedStores().written, std::vector<std::string>{kPriceCorrectionsStore});
    Config() = ConfigState{};
    SettingRecords().load({});
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_EQ(Config().dailyGraphs.records[0].bytes[1045], 4);
    KeyedItemStore lines, prices;
    ASSERT_TRUE(lines.Load("Graph.cfg"));
    lines.LoadSettingRecords();
    EXPECT_EQ(BlobLength(lines.GetItem(0x4003, 0, 0x01000000)), 5u);
    EXPECT_NE(GetSettingRecord(0x4002, 0, 3), nullptr);
    ASSERT_TRUE(prices.Load("EditPrice.cfg"));
    EXPECT_EQ(BlobLength(prices.GetItem(0x4002, kPriceCorrectionKind, 0)), 48u);
    EXPECT_TRUE(boxes.shown().empty());
}

// A cash entry goes to the interim copy when its command ends, and a refused write is told.
TEST(StoreKeeper, ACashChangeReachesTheInterimCopyOrIsTold)
{
    StartedProgram program;
    test::FakeMessageBox boxes;
    LoadCashAccounts();
    ASSERT_NE(CashAccounts().head, nullptr);
    CashAccounts().head->name = "Broker";
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    KeepChangedStores();
    // A first start has no cash file yet, so none is said to be kept.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unable to save Cash.dat."});
    SetSaveFaultHook({});
    EXPECT_EQ(KeepChangedStores().written, std::vector<std::string>{kCashStore});
    CashAccounts().head->name = "other";
    LoadCashAccounts();
    EXPECT_EQ(CashAccounts().head->name, "Broker");
    FreeCashAccounts();
}

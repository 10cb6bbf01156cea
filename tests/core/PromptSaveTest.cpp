// Tests of saving the changed chart files at once: what is written, when, and how a failure is told.
#include "core/PromptSave.h"

#include "core/ConfigFile.h"
#include "core/ConfigState.h"
#include "core/LinesAndTextFiles.h"
#include "core/SettingRecordStore.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A started program's stores in a folder of their own: "Graph.cfg" and "EditPrice.cfg" read (none
// there yet), one drawing, one setting record.
struct StartedProgram {
    StartedProgram()
    {
        SetProgramFolder(dir.path());
        Config() = ConfigState{};
        LinesAndTextStore().Load("Graph.cfg");
        PriceCorrectionStore().Load("EditPrice.cfg");
        LinesAndTextStore().SetItem(0x4002, 0, 0x01000000, MakeBlob(std::vector<uint8_t>{1, 2, 3}));
        PriceCorrectionStore().SetItem(0x4002, kPriceCorrectionKind, 0, MakeBlob(std::vector<uint8_t>(44, 5)));
        SettingRecords().load(std::vector<uint8_t>{12, 0, 0x02, 0x40, 0, 5, 0, 3, 7, 8, 0, 0, 0, 0});
    }
    ~StartedProgram()
    {
        EnablePromptSaves(false);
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

TEST(PromptSave, NothingIsWrittenBeforeTheStartUpTurnsTheSavesOn)
{
    StartedProgram program;
    SaveChangedFiles(kPromptSaveChartWork | kPromptSavePriceCorrections);
    EXPECT_FALSE(program.has("Graph.cfg"));
    EXPECT_FALSE(program.has("EditPrice.cfg"));
    EXPECT_FALSE(program.has("Quorva.new"));
}

// Each file reads back as the next start reads it; the stores and the program's records are left
// as they were.
TEST(PromptSave, TheChangedFilesReadBackWithWhatMemoryHolds)
{
    StartedProgram program;
    test::FakeMessageBox boxes;
    EnablePromptSaves(true);
    Config().dailyGraphs.records[0].bytes[1045] = 4;
    SaveChangedFiles(kPromptSaveChartWork);
    EXPECT_FALSE(program.has("EditPrice.cfg"));
    EXPECT_FALSE(program.has("Quorva.cfg"));
    EXPECT_EQ(LinesAndTextStore().GetItem(0, 2, 0), nullptr);
    EXPECT_NE(GetSettingRecord(0x4002, 0, 3), nullptr);

    SaveChangedFiles(kPromptSavePriceCorrections);
    Config() = ConfigState{};
    SettingRecords().load({});
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_EQ(Config().dailyGraphs.records[0].bytes[1045], 4);
    KeyedItemStore lines, prices;
    ASSERT_TRUE(lines.Load("Graph.cfg"));
    lines.LoadSettingRecords();
    EXPECT_EQ(BlobLength(lines.GetItem(0x4002, 0, 0x01000000)), 7u);
    EXPECT_NE(GetSettingRecord(0x4002, 0, 3), nullptr);
    ASSERT_TRUE(prices.Load("EditPrice.cfg"));
    EXPECT_EQ(BlobLength(prices.GetItem(0x4002, kPriceCorrectionKind, 0)), 48u);
    EXPECT_TRUE(boxes.shown().empty());
}

// A disk that refuses the save is told once, not at every change; after a save goes through, the
// next failure is told again. The file on disk stays whole throughout.
TEST(PromptSave, AFailureIsToldOnceUntilASaveGoesThrough)
{
    StartedProgram program;
    test::FakeMessageBox boxes;
    EnablePromptSaves(true);
    SaveChangedFiles(kPromptSaveLinesAndText);
    const auto saved = ReadFileBytes(program.dir / "Graph.cfg");
    ASSERT_TRUE(saved);

    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    LinesAndTextStore().SetItem(0x4003, 0, 0x01000000, MakeBlob(std::vector<uint8_t>{4}));
    SaveChangedFiles(kPromptSaveLinesAndText);
    SaveChangedFiles(kPromptSaveLinesAndText);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unable to save Graph.cfg. The previous file has been kept."});
    EXPECT_EQ(ReadFileBytes(program.dir / "Graph.cfg"), saved);

    SetSaveFaultHook({});
    SaveChangedFiles(kPromptSaveLinesAndText);
    EXPECT_NE(ReadFileBytes(program.dir / "Graph.cfg"), saved);
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    SaveChangedFiles(kPromptSaveLinesAndText);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

// Tests of loading and saving "Quorva.cfg".
#include "core/ConfigFile.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigFormat.h"
#include "core/ConfigWriter.h"
#include "core/DMFilter.h"
#include "core/VexaEdition.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/ConfigSamples.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

struct InFolder {
    InFolder()
    {
        SetProgramFolder(dir.path());
        Config() = ConfigState{};
    }
    ~InFolder()
    {
        SetProgramFolder(previous);
        SetConfigSavingDisabled(false);
        SetConfigLoadDeclined(false);
        SetFreeSpaceHook({});
        SetSaveFaultHook({});
        Config() = ConfigState{};
    }
    fs::path file() const { return dir / "Quorva.cfg"; }
    std::vector<uint8_t> bytes() const { return ReadFileBytes(file(), UINT64_MAX).value_or(std::vector<uint8_t>{}); }
    fs::path previous = ProgramFolder();
    dev::TempFolder dir;
};

std::vector<uint8_t> SampleImage(uint32_t seed)
{
    auto state = std::make_unique<ConfigState>(test::SampleConfig(seed));
    return WriteConfigImage(*state, kWholeConfig);
}

const char* kCorrupted = "Your Quorva.cfg file appears to be corrupted.\nThis has been automatically corrected, "
                         "but some or all\nof your settings have been reset to the defaults.\n\nPlease contact "
                         "support if you need further assistance.";

} // namespace

TEST(ConfigFile, LoadedFileSavesBackByteForByte)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    auto image = SampleImage(50);
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    EXPECT_EQ(LoadConfig(kWholeConfig, false), 0);
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Saved);
    EXPECT_EQ(folder.bytes(), image);
    EXPECT_FALSE(fs::exists(folder.dir / "Quorva.TEM"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ConfigFile, MissingFileGivesDefaultsOrRefusesARestore)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    Config() = test::SampleConfig(51);
    Config().subVersion = 20;
    ConfigState before = Config();
    EXPECT_EQ(LoadConfig(int32_t(config_mask::kNewsTables | 1), false), -1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unable to do restore"});
    EXPECT_TRUE(Config() == before);

    EXPECT_EQ(LoadConfig(kWholeConfig, false), -1);
    EXPECT_EQ(Config().subVersion, 34);
    EXPECT_EQ(Config().listTables.designs[0].name, "Table 1");
    EXPECT_TRUE(Config().optionsB == before.optionsB); // the option blocks are kept
    EXPECT_EQ(Config().optionsA.bytes[120], before.optionsA.bytes[120]);
    EXPECT_EQ(Config().optionsA.dataMiningWord() & 0x7FF, kDefaultDataMiningWord);

    // Ctrl held at start: the file is there but not read.
    EXPECT_TRUE(WriteFileBytes(folder.file(), SampleImage(52)));
    Config() = before;
    EXPECT_EQ(LoadConfig(kWholeConfig, true), -1);
    EXPECT_EQ(Config().newsTables.designs[0].name, "News table 1");
}

TEST(ConfigFile, AFileThatCouldNotBeReadIsNotReplacedUnasked)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    auto image = SampleImage(60);
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    {
        ExclusiveFile holder;
        ASSERT_TRUE(holder.open(folder.file(), ExclusiveFile::Mode::Read));
        EXPECT_EQ(LoadConfig(kWholeConfig, false), -1);
    }
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Skipped);
    EXPECT_EQ(folder.bytes(), image);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
}

TEST(ConfigFile, RejectedHeaderIsShownAndTheFileSetAside)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    auto image = SampleImage(53);
    image[4] = 7;
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    Config() = test::SampleConfig(54);
    EXPECT_EQ(LoadConfig(kWholeConfig, false), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Quorvantis is too old to load Quorva.cfg"});
    EXPECT_FALSE(fs::exists(folder.file()));
    EXPECT_EQ(ReadFileBytes(folder.dir / "Quorva.bad", UINT64_MAX), image);
    EXPECT_EQ(Config().tickers.names[0], "Setting 1");
}

TEST(ConfigFile, DamagedFileIsSetAsideWholeBeforeTheCorrectedOneIsSaved)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    auto image = SampleImage(55);
    image.resize(image.size() - 300);
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    EXPECT_TRUE(WriteFileBytes(folder.dir / "Quorva.bad", std::vector<uint8_t>{1, 2, 3})); // an earlier reject stays too
    EXPECT_EQ(LoadConfig(kWholeConfig, false), 0);
    fs::path aside = folder.dir / "Quorva1.bad";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{std::string(kCorrupted) +
                                                      "\n\nThe damaged file has been kept unchanged as " +
                                                      aside.string() + "."});
    EXPECT_EQ(ReadFileBytes(aside, UINT64_MAX), image);
    EXPECT_EQ(ReadFileBytes(folder.dir / "Quorva.bad", UINT64_MAX), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Config().tickers.names[11], "Setting 12");
    EXPECT_EQ(Config().listTables.designs[0].name, "List 1");

    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Saved);
    EXPECT_NE(folder.bytes(), image);
    EXPECT_EQ(ReadFileBytes(aside, UINT64_MAX), image);
}

TEST(ConfigFile, SingleSlotSaveKeepsTheOtherSlotsOnDisk)
{
    InFolder folder;
    auto image = SampleImage(56);
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    Config() = test::SampleConfig(57);
    ASSERT_EQ(SaveConfig(int32_t(config_mask::kDailyGraphs | 4)), SaveResult::Saved);

    auto loaded = std::make_unique<ConfigState>();
    ReadConfigImage(*loaded, folder.bytes(), kWholeConfig);
    auto onDisk = test::SampleConfig(56);
    EXPECT_TRUE(loaded->dailyGraphs.records[4] == Config().dailyGraphs.records[4]);
    EXPECT_EQ(loaded->dailyGraphs.names[3], onDisk.dailyGraphs.names[3]);
    EXPECT_TRUE(loaded->listTables == onDisk.listTables);
    EXPECT_TRUE(loaded->tickers == onDisk.tickers);
}

TEST(ConfigFile, SavesThatMustNotHappenLeaveTheFileAlone)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    auto image = SampleImage(58);
    EXPECT_TRUE(WriteFileBytes(folder.file(), image));
    Config() = test::SampleConfig(59);

    SetConfigSavingDisabled(true); // "/NC"
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Skipped);
    SetConfigSavingDisabled(false);

    SetConfigLoadDeclined(true); // Ctrl held at start: ask first, No is the default
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Skipped);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Do you want to replace your previous Quorva.cfg file?\n\nAll previous settings will be lost.");
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(folder.bytes(), image);

    // A nearly full disk: Cancel keeps the old file.
    SetConfigLoadDeclined(false);
    SetFreeSpaceHook([] { return std::optional<uint64_t>(19999); });
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Skipped);
    EXPECT_EQ(folder.bytes(), image);
    SetFreeSpaceHook({});

    // The disk refuses the write: the old file stays whole and the user is told.
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    size_t before = boxes.shown().size();
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Failed);
    EXPECT_EQ(folder.bytes(), image);
    EXPECT_EQ(boxes.shown().size(), before + 1);
    SetSaveFaultHook({});

    boxes.queue(MsgAnswer::Yes);
    SetConfigLoadDeclined(true);
    EXPECT_EQ(SaveConfig(kWholeConfig), SaveResult::Saved);
    EXPECT_EQ(folder.bytes(), WriteConfigImage(Config(), kWholeConfig));
}

// No save changes what it saves: memory holds the same settings after each kind of save, with a
// graph marked as built this run and with the special edition's settings in place of the user's.
TEST(ConfigFile, EverySaveLeavesTheSettingsInMemoryAsTheyWere)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    EXPECT_TRUE(WriteFileBytes(folder.file(), SampleImage(67)));
    ASSERT_EQ(LoadConfig(kWholeConfig, false), 0);
    StoreU16(Config().dailyGraphs.records[0].data() + GraphSetting::kMarkerEntries, 0xFFFF);
    const auto own = std::make_unique<ConfigState>(Config());
    Config().optionsA.bytes[OptionBlockA::kEditionTableSlot] = 4;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot1] = 0;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot2] = 11;
    InitVexaTables();
    SetEditionOptionByte(kEditionOn | kEditionSetUp);
    // The options' own holders go into the block at every save, the edition's byte among them.
    Config().optionsA.bytes[kEditionOptionPlace] = kEditionOn | kEditionSetUp;
    ApplyVexaSettings(true);
    ASSERT_TRUE(VexaSettingsApplied());
    Config().listTables.designs[4].sort = 3; // the edition's table sorted another way
    const auto before = std::make_unique<ConfigState>(Config());

    struct Case {
        const char* what;
        std::function<SaveResult()> save;
    };
    for (const auto& c : {Case{"whole", [] { return SaveConfig(kWholeConfig); }},
                          Case{"one setting", [] { return SaveConfig(int32_t(config_mask::kDailyGraphs | 0)); }},
                          Case{"one table", [] { return SaveConfig(int32_t(config_mask::kListTables | 4)); }},
                          Case{"interim", [] { return SaveConfigInterim(); }}}) {
        ASSERT_EQ(c.save(), SaveResult::Saved) << c.what;
        EXPECT_TRUE(Config() == *before) << c.what;
        EXPECT_TRUE(VexaSettingsApplied()) << c.what;
    }
    // The file has the user's own settings, not the edition's.
    const auto onDisk = std::make_unique<ConfigState>();
    ReadConfigImage(*onDisk, folder.bytes(), kWholeConfig);
    EXPECT_TRUE(onDisk->listTables.designs[4] == own->listTables.designs[4]);
    EXPECT_EQ(onDisk->dailyGraphs.names[11], own->dailyGraphs.names[11]);
    ApplyVexaSettings(false);
    FreeVexaTables();
    SetEditionOptionByte(0);
    EXPECT_TRUE(boxes.shown().empty());
}

// The interim copy holds every change since the last whole save: the next start takes it over the
// saved file, a restore still goes back to the saved file, and a whole save makes it redundant.
TEST(ConfigFile, TheInterimCopyOutranksTheSavedFileOnlyAtStartUp)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    const fs::path interim = folder.dir / "Quorva.new";
    auto saved = SampleImage(60);
    EXPECT_TRUE(WriteFileBytes(folder.file(), saved));
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    const auto loaded = std::make_unique<ConfigState>(Config());
    Config().dailyGraphs.records[2].bytes[1045] ^= 4; // another price display
    const auto changed = std::make_unique<ConfigState>(Config());
    ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved);
    EXPECT_EQ(folder.bytes(), saved);

    // "Restore all settings" reads the saved file; the start after a crash reads the interim copy.
    ASSERT_EQ(LoadConfig(kWholeConfig, false), 0);
    EXPECT_TRUE(Config() == *loaded);
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_TRUE(Config() == *changed);

    // A single-slot save writes the interim copy again beside the new file, and a crash after it
    // still finds every change; a whole save writes it all and removes the copy.
    Config().dailyGraphs.records[5].bytes[1045] ^= 4;
    const auto changedTwice = std::make_unique<ConfigState>(Config());
    ASSERT_EQ(SaveConfig(int32_t(config_mask::kDailyGraphs | 2)), SaveResult::Saved);
    EXPECT_TRUE(fs::exists(interim));
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_TRUE(Config() == *changedTwice);
    Config() = *changed;
    ASSERT_EQ(SaveConfig(kWholeConfig), SaveResult::Saved);
    EXPECT_FALSE(fs::exists(interim));
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_TRUE(Config() == *changed);
    EXPECT_TRUE(boxes.shown().empty());
}

// Whatever breaks the interim copy, the start sets it aside whole, says so, and loads the saved file
// (or the defaults when there is none).
TEST(ConfigFile, ADamagedInterimCopyIsSetAsideWithAMessage)
{
    InFolder folder;
    const fs::path interim = folder.dir / "Quorva.new";
    const auto saved = SampleImage(61);
    EXPECT_TRUE(WriteFileBytes(folder.file(), saved));
    ASSERT_EQ(LoadConfig(kWholeConfig, false), 0);
    const auto fromSaved = std::make_unique<ConfigState>(Config());
    Config() = test::SampleConfig(62);
    ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved);
    const auto whole = *ReadFileBytes(interim, UINT64_MAX);

    std::vector<uint8_t> random(whole.size());
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = uint8_t(i * 7919 >> 3);
    std::vector<uint8_t> flipped = whole;
    flipped[flipped.size() / 2] ^= 0x10;
    std::vector<uint8_t> trailerFlipped = whole;
    trailerFlipped[whole.size() - 9] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const auto& c : {Case{"half", {whole.begin(), whole.begin() + long(whole.size() / 2)}},
                          Case{"100 bytes cut", {whole.begin(), whole.end() - 100}},
                          Case{"header only", {whole.begin(), whole.begin() + 16}},
                          Case{"empty", {}}, Case{"random", random}, Case{"one bit flipped", flipped},
                          Case{"trailer bit flipped", trailerFlipped},
                          Case{"saved file's image alone", saved}}) {
        test::FakeMessageBox boxes;
        EXPECT_TRUE(WriteFileBytes(interim, c.bytes));
        Config() = ConfigState{};
        ASSERT_EQ(LoadStartUpConfig(false), 0) << c.what;
        EXPECT_TRUE(Config() == *fromSaved) << c.what;
        EXPECT_FALSE(fs::exists(interim)) << c.what;
        EXPECT_EQ(ReadFileBytes(folder.dir / "Quorva.bad", UINT64_MAX), c.bytes) << c.what;
        ASSERT_EQ(boxes.texts().size(), 1u) << c.what;
        EXPECT_EQ(boxes.texts()[0], "Quorva.new, the copy of your settings kept since your last change, is damaged, "
                                    "so the settings last saved in Quorva.cfg have been loaded.\n\nThe damaged file "
                                    "has been kept unchanged as " +
                                        (folder.dir / "Quorva.bad").string() + ".")
            << c.what;
        fs::remove(folder.dir / "Quorva.bad");
    }

    // With no saved file beside it the defaults load, and the message says so.
    test::FakeMessageBox boxes;
    fs::remove(folder.file());
    EXPECT_TRUE(WriteFileBytes(interim, flipped));
    EXPECT_EQ(LoadStartUpConfig(false), -1);
    EXPECT_TRUE(fs::exists(folder.dir / "Quorva.bad"));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("is damaged, so the default settings have been loaded."), std::string::npos);
}

// A copy written beside another "Quorva.cfg" than the one there now is older than it: the saved
// file loads, and the exit cannot write the older settings over it.
TEST(ConfigFile, AnInterimCopyOlderThanTheSavedFileIsNotTaken)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    const fs::path interim = folder.dir / "Quorva.new";
    EXPECT_TRUE(WriteFileBytes(folder.file(), SampleImage(64)));
    ASSERT_EQ(LoadConfig(kWholeConfig, false), 0);
    Config().dailyGraphs.records[1].bytes[1045] ^= 4;
    ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved);
    const auto stale = *ReadFileBytes(interim, UINT64_MAX);

    // Another run (or the user) puts a newer saved file in place; the older copy is still there.
    const auto newer = SampleImage(65);
    EXPECT_TRUE(WriteFileBytes(folder.file(), newer));
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    const auto expected = std::make_unique<ConfigState>(ConfigState{});
    ReadConfigImage(*expected, newer, kWholeConfig);
    EXPECT_TRUE(Config() == *expected);
    EXPECT_FALSE(fs::exists(interim));
    EXPECT_EQ(ReadFileBytes(folder.dir / "Quorva.bad", UINT64_MAX), stale);
    EXPECT_TRUE(boxes.shown().empty());

    // No saved file, then one: a copy written with none beside it is older than the one now there.
    fs::remove(folder.file());
    ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved);
    EXPECT_TRUE(WriteFileBytes(folder.file(), newer));
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_TRUE(Config() == *expected);
}

// Each restore leaves an interim copy that holds what the restore put back, so a crash after it
// does not bring back what was restored away.
TEST(ConfigFile, ARestoreLeavesTheInterimCopyHoldingTheRestoredSettings)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    const fs::path interim = folder.dir / "Quorva.new";
    EXPECT_TRUE(WriteFileBytes(folder.file(), SampleImage(66)));
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    const auto loaded = std::make_unique<ConfigState>(Config());
    struct Case {
        const char* what;
        int32_t selector;
    };
    for (const auto& c : {Case{"restore this setting", int32_t(config_mask::kDailyGraphs | 2)},
                          Case{"restore all", kWholeConfig}, Case{"restore a table", int32_t(config_mask::kListTables | 2)}}) {
        Config() = *loaded;
        Config().dailyGraphs.records[2].bytes[1045] ^= 4;
        Config().listTables.designs[2].sort = int8_t(Config().listTables.designs[2].sort + 1);
        ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved) << c.what;
        RestoreConfig(c.selector);
        const auto restored = std::make_unique<ConfigState>(Config());
        Config() = ConfigState{}; // the kill
        ASSERT_EQ(LoadStartUpConfig(false), 0) << c.what;
        EXPECT_TRUE(Config() == *restored) << c.what;
    }

    // A copy that cannot be written again goes: the saved file is what the next start reads.
    Config().dailyGraphs.records[2].bytes[1045] ^= 4;
    ASSERT_EQ(SaveConfigInterim(), SaveResult::Saved);
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    RestoreConfig(kWholeConfig);
    SetSaveFaultHook({});
    EXPECT_FALSE(fs::exists(interim));
    Config() = ConfigState{};
    ASSERT_EQ(LoadStartUpConfig(false), 0);
    EXPECT_TRUE(Config() == *loaded);
    EXPECT_TRUE(boxes.shown().empty());
}

// The interim copy never stands in for a file the user declined or a run told not to save.
TEST(ConfigFile, NoInterimCopyUnderNoSaveOrADeclinedFile)
{
    InFolder folder;
    test::FakeMessageBox boxes;
    Config() = test::SampleConfig(63);
    SetConfigSavingDisabled(true);
    EXPECT_EQ(SaveConfigInterim(), SaveResult::Skipped);
    SetConfigSavingDisabled(false);
    SetConfigLoadDeclined(true);
    EXPECT_EQ(SaveConfigInterim(), SaveResult::Skipped);
    EXPECT_FALSE(fs::exists(folder.dir / "Quorva.new"));
    EXPECT_TRUE(boxes.shown().empty());
}

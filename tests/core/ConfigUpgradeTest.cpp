// An older configuration brought up to the current version and saved as such.
#include "core/ConfigUpgrade.h"

#include "chartmodel/ChartFont.h"

#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendDesign.h"
#include "core/ColumnDef.h"
#include "core/ColumnSpec.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigFile.h"
#include "core/ConfigFormat.h"
#include "core/ConfigItem.h"
#include "core/ConfigState.h"
#include "core/VexaEdition.h"
#include "devtools/lib/ConfigFixture.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/TickerFont.h"
#include "support/ConfigSamples.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace qv;

namespace {

class ConfigUpgradeTest : public ::testing::Test {
protected:
    ConfigUpgradeTest()
    {
        SetProgramFolder(dir.path());
        Registry::Instance().reopen(dir / "registry.ini");
        fs::create_directories(dir / "data" / "News");
        Config() = ConfigState{};
    }
    ~ConfigUpgradeTest() override
    {
        Registry::Instance().reopen(Registry::DefaultFile());
        SetProgramFolder(previous);
        Config() = ConfigState{};
    }

    void WriteOldFile(uint8_t version, uint8_t subVersion,
                      const std::function<void(ConfigState&)>& adjust = {})
    {
        auto state = std::make_unique<ConfigState>(test::SampleConfig(31, subVersion < 32));
        if (adjust)
            adjust(*state);
        dev::ConfigFixtureLayout layout;
        layout.version = version;
        layout.subVersion = subVersion;
        layout.tickerBytes = 76;
        layout.alarmSettingBytes = 124;
        EXPECT_TRUE(WriteFileBytes(dir / "Quorva.cfg", dev::WriteConfigFixture(*state, layout)));
    }
    std::vector<uint8_t> Header() const
    {
        auto bytes = ReadFileBytes(dir / "Quorva.cfg", UINT64_MAX).value_or(std::vector<uint8_t>{});
        bytes.resize(6);
        return bytes;
    }

    fs::path previous = ProgramFolder();
    dev::TempFolder dir;
    test::FakeMessageBox boxes;
};

} // namespace

TEST_F(ConfigUpgradeTest, OlderVersionThreeIsUpgradedAndSavedAsCurrent)
{
    WriteOldFile(3, 23);
    EXPECT_TRUE(WriteFileBytes(dir / "RTLines.cfg", std::vector<uint8_t>{1}));
    ASSERT_EQ(LoadConfig(-1, false), 0);
    ASSERT_EQ(Config().subVersion, 23);
    UpgradeConfig();
    EXPECT_EQ(Config().version, 3);
    EXPECT_EQ(Config().subVersion, 34);
    EXPECT_EQ(Header(), (std::vector<uint8_t>{'Z', 'Q', 'A', 'A', 3, 34}));
    EXPECT_EQ(Registry::Instance().getString("RTComms", "IPAddress3"), "rt2.feed.quorvantis.invalid");
    EXPECT_EQ(Registry::Instance().getString("RTComms", "IPAddPort1"), "7005");
    EXPECT_EQ(Config().tradeTables[12].name, "Quote table 1");
    EXPECT_EQ(Config().tradeTables[35].name, "T & Q table 12");
    EXPECT_TRUE(fs::exists(dir / "RTLines.cfg")); // only a sub-version 26 file had it

    // Loaded again, the file is current and a second upgrade leaves it alone.
    auto saved = ReadFileBytes(dir / "Quorva.cfg", UINT64_MAX);
    Config() = ConfigState{};
    ASSERT_EQ(LoadConfig(-1, false), 0);
    EXPECT_EQ(Config().subVersion, 34);
    UpgradeConfig();
    EXPECT_EQ(ReadFileBytes(dir / "Quorva.cfg", UINT64_MAX), saved);
}

TEST_F(ConfigUpgradeTest, VersionOneDropsTheNewsIndexAndSubVersion26TheLineFile)
{
    EXPECT_TRUE(WriteFileBytes(dir / "data" / "News" / "INews.dat", std::vector<uint8_t>{1, 2}));
    Config().version = 1;
    Config().subVersion = 12;
    UpgradeConfig();
    EXPECT_FALSE(fs::exists(dir / "data" / "News" / "INews.dat"));
    EXPECT_EQ(Header(), (std::vector<uint8_t>{'Z', 'Q', 'A', 'A', 3, 34}));

    EXPECT_TRUE(WriteFileBytes(dir / "RTLines.cfg", std::vector<uint8_t>{1}));
    EXPECT_TRUE(WriteFileBytes(dir / "data" / "News" / "INews.dat", std::vector<uint8_t>{1, 2}));
    Config().version = 3;
    Config().subVersion = 26;
    UpgradeConfig();
    EXPECT_FALSE(fs::exists(dir / "RTLines.cfg"));
    EXPECT_TRUE(fs::exists(dir / "data" / "News" / "INews.dat"));
}

namespace {

using A = OptionBlockA;

// Option values no correction would give, in the places the upgrade of each older sub-version sets.
void MarkCorrectedPlaces(ConfigState& state)
{
    uint8_t* a = state.optionsA.data();
    a[A::kOptionsStamp] = 1; // the option holders read their places from the file
    a[A::kGridListLines] = 1;
    a[A::kPriceListFlags] = 0x3E;
    std::fill(a + A::kFindUseEpic, a + A::kFindShowAlphabet + 1, uint8_t(1));
    a[A::kColourPalette] = 3;
    StoreU32(a + A::kPreviousColours, 0x123456);
    a[A::kClipboardFlags] = 3;
    StoreU16(a + A::kClipboardWidth, 1000);
    StoreU16(a + A::kClipboardHeight, 800);
    a[A::kPrintLandscape] = 1;
    a[720] = 1;                    // the feed's settings were stored
    StoreU32(a + 732, 0b1011);     // delivery: groups 0, 1 and 3 in the one-bit layout
    StoreU32(a + 736, 0b0010);     // backfill: group 1
    WriteChartFont(state.optionsA, ChartFont{"Courier New", -20, 700, true, false, 15});
    LogFont ticker;
    ticker.setFaceName("Courier New");
    ticker.height = -30;
    WriteTickerFont(state.optionsB, ticker);
    a[kEditionOptionPlace] = 3;
}

} // namespace

// Each correction applies to every file older than the sub-version that brought its places, and to
// none from that sub-version on (a version-2 file takes them all).
TEST_F(ConfigUpgradeTest, EachOlderSubVersionTakesTheCorrectionsOfTheVersionsAfterIt)
{
    struct Case {
        uint8_t version, subVersion;
    };
    const Case cases[] = {{2, 40}, {3, 20}, {3, 21}, {3, 22}, {3, 23}, {3, 27}, {3, 28},
                          {3, 30}, {3, 31}, {3, 32}, {3, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version) << "." << int(c.subVersion));
        const int sub = c.version < 3 ? 0 : c.subVersion;
        WriteOldFile(c.version, c.subVersion, MarkCorrectedPlaces);
        Config() = ConfigState{};
        ASSERT_EQ(LoadConfig(-1, false), 0);
        UpgradeConfig(120);
        // What counts is the file: read it again as the next start would.
        Config() = ConfigState{};
        ASSERT_EQ(LoadConfig(-1, false), 0);
        ASSERT_EQ(Config().subVersion, 34);
        const uint8_t* a = Config().optionsA.data();

        EXPECT_EQ(a[A::kGridListLines] == 0 && a[A::kPriceListFlags] == 0, sub < 21);
        EXPECT_EQ(a[A::kFindUseEpic] == 0 && a[A::kFindShowAlphabet] == 0, sub < 22);
        EXPECT_EQ(a[A::kColourPalette] == 0 && LoadU32(a + A::kPreviousColours) == 0, sub < 23);

        const bool copyDefaults = a[A::kClipboardFlags] == 0 && a[A::kPrintLandscape] == 0 &&
                                  LoadU16(a + A::kClipboardWidth) == 600 && LoadU16(a + A::kClipboardHeight) == 400;
        EXPECT_EQ(copyDefaults, sub < 28);
        if (!copyDefaults) { // the holders carried the file's values through the upgrade untouched
            EXPECT_EQ(LoadU16(a + A::kClipboardWidth), 1000);
        }

        const RTFeedSettings feed = ReadRTFeedSettings(Config().optionsA);
        // Normal for delivered groups, Min for the backfilled one, London at Max.
        EXPECT_EQ(feed.deliveryLevels == 0x38Au && feed.backfillLevels == 0x304u, sub < 31);
        const ChartFont chart = ReadChartFont(Config().optionsA);
        const LogFont ticker = ReadTickerFont(Config().optionsB);
        const bool fontsReset = chart.face == "Arial" && chart.height == -16 && chart.weight == 400 &&
                                chart.points == 10 && ticker.faceName() == "Arial";
        EXPECT_EQ(fontsReset, sub < 32);
        if (!fontsReset) {
            EXPECT_EQ(chart.face, "Courier New");
        }
        EXPECT_EQ(a[kEditionOptionPlace] == 0, sub < 33);
    }
}

namespace {

namespace gs = graphsetting;
namespace cd = ColumnDefLayout;

using dev::OlderColumnRecord;

std::vector<uint8_t> Chain(std::initializer_list<std::vector<uint8_t>> records)
{
    std::vector<uint8_t> chain;
    for (const auto& record : records)
        chain.insert(chain.end(), record.begin(), record.end());
    chain.push_back(0);
    return chain;
}

std::span<const uint8_t> Column(const std::vector<uint8_t>& chain, int n)
{
    const uint8_t* def = GetColumnDef(chain.data(), n);
    return {def, def[cd::Length]};
}

constexpr PackedDate kRangeStart = PackDate(3, 2, 1997);
constexpr PackedDate kRangeEnd = PackDate(28, 11, 1997);

// Price-history columns stored before they held dates (price on a date, the change between two dates
// with the user's own title), one stored with its dates, and columns of other kinds and codes; and a
// daily graph setting whose range bytes hold fixed dates.
void PlantVersionOneSettings(ConfigState& state)
{
    const auto row = OlderColumnRecord(kColumnField, 0, 40);
    const std::vector<uint8_t> ownDates{4, 0, 0x2C, 0x22, 0, 0x2D, 0x22};
    state.listTables.designs[0].chain =
        Chain({row, OlderColumnRecord(kColumnPriceHistory, 30, 90), OlderColumnRecord(kColumnPriceHistory, 56, 75, {}, "My change"),
               OlderColumnRecord(kColumnPriceHistory, 57, 70, ownDates)});
    state.listTables.designs[7].chain = Chain({OlderColumnRecord(kColumnPriceHistory, 31, 66), row});
    state.listTables.designs[4].chain =
        Chain({row, OlderColumnRecord(kColumnField, 31, 60), OlderColumnRecord(kColumnPriceHistory, 88, 60)});
    GraphSetting& setting = state.dailyGraphs.records[3];
    gs::SetU16(setting, gs::kDateRangeFlags, 0xC0 | 0x20 | 2);
    gs::SetU16(setting, gs::kDateRangeStart, kRangeStart);
    gs::SetU16(setting, gs::kDateRangeCount, 25);
    gs::SetU16(setting, gs::kDateRangeEnd, kRangeEnd);
}

// The catalogue's record of the column, as a refreshed column must hold it apart from the width, the
// title and the dates.
void ExpectCatalogueRecord(std::span<const uint8_t> column, uint8_t code)
{
    std::span<const uint8_t> entry = GetColumnSpec(code, 0);
    ASSERT_EQ(entry.size(), kPriceHistoryDefBytes);
    for (size_t at : {cd::Kind, cd::Align, cd::FormatA, cd::FormatB, cd::Option, cd::TextColumn, cd::SubKind,
                      cd::FieldCode, cd::HistoryFour})
        EXPECT_EQ(column[at], entry[at]) << "code " << int(code) << " byte " << at;
}

} // namespace

// A version-1 file, read and upgraded as start-up does it, takes the corrections of every sub-version
// after its own: below 5 the graph settings' range with the latest trading dates, below 7 the four
// price-history columns that gained dates refreshed from the catalogue in every table, below 13 a
// news index built again. The saved file is current and reads back as memory holds it.
TEST_F(ConfigUpgradeTest, VersionOneFilesTakeTheCorrectionsOfTheSubVersionsAfterTheirs)
{
    // On 9 December 2026 the date dialogs start from 2 January and 30 June 2026.
    LocalDateTime today;
    today.year = 2026;
    today.month = 12;
    today.day = 9;
    FixedClock clock(today);
    const PackedDate first = PackDate(2, 1, 2026);
    const PackedDate last = PackDate(30, 6, 2026);

    for (uint8_t sub : {uint8_t(4), uint8_t(6), uint8_t(12), uint8_t(13)}) {
        SCOPED_TRACE(testing::Message() << "version 1." << int(sub));
        WriteOldFile(1, sub, PlantVersionOneSettings);
        EXPECT_TRUE(WriteFileBytes(dir / "data" / "News" / "INews.dat", std::vector<uint8_t>{1, 2}));
        Config() = ConfigState{};
        ASSERT_EQ(LoadConfig(-1, false), 0);
        ASSERT_EQ(boxes.shown().size(), 0u);
        const auto loaded = std::make_unique<ConfigState>(Config());
        UpgradeConfig();
        const ConfigState& upgraded = Config();

        // Graph settings: a file from before the range holds none; the range dialog starts from the
        // latest trading dates.
        const GraphSetting& setting = upgraded.dailyGraphs.records[3];
        if (sub < 5) {
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeFlags), 0);
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeCount), 60);
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeStart), first);
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeEnd), last);
            EXPECT_EQ(gs::U16(upgraded.dailyGraphs.records[11], gs::kDateRangeStart), first);
            EXPECT_EQ(gs::U16(upgraded.intradayGraphs.records[0], gs::kDateRangeEnd), last);
        } else {
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeFlags), 0xC0 | 0x20 | 2);
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeStart), kRangeStart);
            EXPECT_EQ(gs::U16(setting, gs::kDateRangeEnd), kRangeEnd);
        }

        // Columns: the ones without dates take the catalogue's record in their place, keeping their
        // width and own title, dated at the latest trading dates; the rest stay as read.
        const auto& table0 = upgraded.listTables.designs[0].chain;
        const auto& table7 = upgraded.listTables.designs[7].chain;
        EXPECT_EQ(upgraded.listTables.designs[4].chain, loaded->listTables.designs[4].chain);
        EXPECT_TRUE(std::ranges::equal(Column(table0, 3), Column(loaded->listTables.designs[0].chain, 3)))
            << "a column stored with its dates keeps them";
        if (sub < 7) {
            ASSERT_EQ(CountColumnDefs(table0.data()), 4);
            EXPECT_TRUE(std::ranges::equal(Column(table0, 0), Column(loaded->listTables.designs[0].chain, 0)));
            const auto price = Column(table0, 1);
            ASSERT_EQ(price.size(), kPriceHistoryDefBytes);
            ExpectCatalogueRecord(price, 30);
            EXPECT_EQ(ColumnDefWidth(price.data()), 90);
            EXPECT_EQ(price[cd::FirstUnit] & 7, 0);
            EXPECT_EQ(LoadU16(price.data() + cd::FirstCount), first);
            EXPECT_EQ(ColumnDefOwnTitle(price.data()), nullptr);

            const auto change = Column(table0, 2);
            ASSERT_EQ(change.size(), kPriceHistoryDefBytes + 10);
            ExpectCatalogueRecord(change, 56);
            EXPECT_EQ(ColumnDefWidth(change.data()), 75);
            EXPECT_EQ(LoadU16(change.data() + cd::FirstCount), first);
            EXPECT_EQ(change[cd::SecondUnit] & 7, 0);
            EXPECT_EQ(LoadU16(change.data() + cd::SecondCount), last);
            EXPECT_STREQ(ColumnDefOwnTitle(change.data()), "My change");

            const auto percent = Column(table7, 0);
            ASSERT_EQ(percent.size(), kPriceHistoryDefBytes);
            ExpectCatalogueRecord(percent, 31);
            EXPECT_EQ(LoadU16(percent.data() + cd::FirstCount), first);
            EXPECT_EQ(ColumnDefWidth(Column(table7, 1).data()), 40);
        } else {
            EXPECT_EQ(table0, loaded->listTables.designs[0].chain);
            EXPECT_EQ(table7, loaded->listTables.designs[7].chain);
        }

        EXPECT_EQ(fs::exists(dir / "data" / "News" / "INews.dat"), sub >= 13);

        // What counts is the file: current, and read back whole as the next start reads it.
        EXPECT_EQ(Header(), (std::vector<uint8_t>{'Z', 'Q', 'A', 'A', 3, 34}));
        const auto upgradedCopy = std::make_unique<ConfigState>(upgraded);
        Config() = ConfigState{};
        ASSERT_EQ(LoadConfig(-1, false), 0);
        EXPECT_EQ(boxes.shown().size(), 0u);
        EXPECT_TRUE(Config() == *upgradedCopy);
    }
}

// Below 30 the legend's colour sets are the registry's: an older file carries none and the upgrade
// stores none, so the legend starts from its defaults, the light colour pairs.
TEST_F(ConfigUpgradeTest, AnOlderFileLeavesTheLegendOnItsDefaultColourSets)
{
    WriteOldFile(3, 29);
    ASSERT_EQ(LoadConfig(-1, false), 0);
    UpgradeConfig();
    ASSERT_EQ(Config().subVersion, 34);
    EXPECT_FALSE(Registry::Instance().getBinary("Settings", "LegendStyle").has_value());
    const legenddesign::LegendStyle style;
    const std::pair<uint32_t, uint32_t> expected[] = {
        {0x000060, 0xE0E0FF}, {0x600000, 0xFFE0E0}, {0x006000, 0xE0FFE0}, {0x000000, 0xF0F0F0}};
    for (int i = 0; i < legenddesign::kColourPairs; ++i) {
        EXPECT_EQ(style.pairs[i].text, expected[i].first) << i;
        EXPECT_EQ(style.pairs[i].background, expected[i].second) << i;
    }
}

// Column records before the wide form carry no text mark: after the upgrade each column holds the mark
// its own family's catalogue gives it, so that the same field code is text in one family and a number
// in another, and a column no catalogue knows keeps what it had.
TEST_F(ConfigUpgradeTest, OlderColumnsTakeTheTextMarkOfTheirFamilysCatalogue)
{
    struct Case {
        ConfigFamily family;
        size_t slot;
        uint8_t kind;
        uint8_t code;
        bool text;
    };
    const Case cases[] = {
        {ConfigFamily::ListTables, 0, kColumnField, 15, true},   // the share's name
        {ConfigFamily::ListTables, 0, kColumnField, 17, false},  // its price
        {ConfigFamily::TranTables, 0, kColumnField, 17, true},   // a transaction's text field 17
        {ConfigFamily::DealTables, 0, kColumnDealing, 1, true},
        {ConfigFamily::DealTables, 0, kColumnDealing, 3, false},
        {ConfigFamily::DataMiningTables, 2, kColumnField, 15, true},
        {ConfigFamily::ListTables, 1, kColumnDealing, 1, false}, // not a shares column: left as read
    };
    for (uint8_t sub : {uint8_t(31), uint8_t(14)}) {
        const uint8_t version = sub == 14 ? 1 : 3;
        SCOPED_TRACE(testing::Message() << "version " << int(version) << "." << int(sub));
        WriteOldFile(version, sub, [&](ConfigState& state) {
            for (const Case& c : cases) {
                std::vector<uint8_t>& chain = TableFamilyOf(state, c.family)->designs[c.slot].chain;
                const auto column = OlderColumnRecord(c.kind, c.code, 60);
                chain.insert(chain.begin(), column.begin(), column.end());
            }
        });
        Config() = ConfigState{};
        ASSERT_EQ(LoadConfig(-1, false), 0);
        UpgradeConfig();
        ASSERT_EQ(Config().subVersion, 34);
        for (const Case& c : cases) {
            // Each case's column went in first, so the cases of one table stand in reverse order.
            int place = 0;
            for (const Case& other : cases)
                if (&other > &c && other.family == c.family && other.slot == c.slot)
                    ++place;
            const uint8_t* column = GetColumnDef(TableFamilyOf(Config(), c.family)->designs[c.slot].chain.data(), place);
            ASSERT_NE(column, nullptr);
            ASSERT_EQ(column[cd::Kind], c.kind);
            ASSERT_EQ(column[cd::FieldCode], c.code);
            EXPECT_EQ(column[cd::TextColumn] & 1, c.text ? 1 : 0)
                << "family " << int(c.family) << " code " << int(c.code);
        }
    }
}

// The sample qvtool writes for trying the upgrade by hand: a fresh configuration of version 1.4 in the
// older column form starts without a message and comes out with dated price-history columns and its
// name column marked as text.
TEST_F(ConfigUpgradeTest, TheVersionOneSampleUpgradesWhole)
{
    ASSERT_TRUE(WriteFileBytes(dir / "Quorva.cfg", dev::VersionOneSampleConfig()));
    ASSERT_EQ(LoadConfig(-1, false), 0);
    ASSERT_EQ(Config().version, 1);
    UpgradeConfig();
    EXPECT_EQ(boxes.shown().size(), 0u);
    EXPECT_EQ(Header(), (std::vector<uint8_t>{'Z', 'Q', 'A', 'A', 3, 34}));
    const std::vector<uint8_t>& first = Config().listTables.designs[0].chain;
    bool sawName = false, sawPriceOnDate = false;
    for (size_t at = 0; first[at] != 0; at += first[at]) {
        const uint8_t* column = first.data() + at;
        if (column[cd::Kind] == kColumnField && column[cd::FieldCode] == 15) {
            sawName = true;
            EXPECT_EQ(column[cd::TextColumn] & 1, 1);
        }
        if (column[cd::Kind] == kColumnPriceHistory && column[cd::FieldCode] == 30) {
            sawPriceOnDate = true;
            EXPECT_EQ(column[cd::Length], kPriceHistoryDefBytes);
        }
    }
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(sawPriceOnDate);
}

// Tests of reading the image of "Quorva.cfg" into the settings, whole or one slot.
#include "core/ConfigFormat.h"
#include "core/ConfigWriter.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigItem.h"
#include "devtools/lib/ConfigFixture.h"
#include "support/ConfigSamples.h"

#include <gtest/gtest.h>

using namespace qv;
using qv::test::SampleConfig;

namespace {

// One item as the reader reports it: the section it belongs to, its byte offset in the image, its
// size and its type (the slot it fills).
struct Part {
    std::string section;
    size_t offset;
    size_t size;
    int type;
};

// Runs a whole read into a scratch state only to collect the reader's item reports, in the order
// the reader meets them; the state that was read is thrown away.
std::vector<Part> Parts(std::span<const uint8_t> image)
{
    std::vector<Part> parts;
    ConfigState scratch;
    ReadConfigImage(scratch, image, kWholeConfig,
                    [&](const ConfigPartSeen& p) { parts.push_back({p.section, p.offset, p.size, p.type}); });
    return parts;
}

// The n-th item (from 0) of a section.
Part ItemOf(std::span<const uint8_t> image, const std::string& section, size_t n)
{
    // n counts down over the items of the chosen section and the item at which it reaches 0 is
    // returned; with n = 2 the first two items are skipped.
    for (const auto& p : Parts(image))
        if (p.section == section && n-- == 0)
            return p;
    // Reaching this point means the section has fewer than n + 1 items; the empty Part returned
    // has offset 0.
    ADD_FAILURE() << "no item " << n << " in " << section;
    return {};
}

// The state after the cascade from a family on: that family and every later one at defaults.
ConfigState ResetFrom(ConfigState state, ConfigFamily first, bool trailing)
{
    // on becomes true at the first family and stays true, so every family from it to the end of
    // kConfigFileOrder is reset; with first = DealTables, families earlier in the file keep their
    // values.
    bool on = false;
    for (auto family : kConfigFileOrder) {
        on = on || family == first;
        if (on)
            ResetConfigFamily(state, family);
    }
    // Intraday alarms are reset only when the read was a whole one, which is what trailing stands
    // for in the callers.
    if (trailing)
        ResetIntradayAlarms(state);
    return state;
}

bool SameFamily(const ConfigState& a, const ConfigState& b, ConfigFamily family)
{
    // List tables compare only designs plus the current settings here, because their styles are
    // compared under ListStyles; other table families compare designs and styles together.
    if (auto* tables = TableFamilyOf(a, family))
        return family == ConfigFamily::ListTables
                   ? tables->designs == TableFamilyOf(b, family)->designs && a.currentSettings == b.currentSettings
                   : *tables == *TableFamilyOf(b, family);
    switch (family) {
    case ConfigFamily::DailyGraphs: return a.dailyGraphs == b.dailyGraphs;
    case ConfigFamily::IntradayGraphs: return a.intradayGraphs == b.intradayGraphs;
    case ConfigFamily::DataMiningGraphs: return a.dataMiningGraphs == b.dataMiningGraphs;
    case ConfigFamily::ListStyles: return a.listTables.styles == b.listTables.styles;
    case ConfigFamily::Tickers: return a.tickers == b.tickers;
    default: {
        // Trade tables share one flat array with kSettingSlots entries per kind, so a family's
        // slot range starts at kind × kSettingSlots; the quote tables used below start at index
        // 12.
        size_t base = size_t(TradeKindOf(family)) * kSettingSlots;
        return std::equal(a.tradeTables.begin() + long(base), a.tradeTables.begin() + long(base + kSettingSlots),
                          b.tradeTables.begin() + long(base));
    }
    }
}

// The wide form of a narrow column chain, which the tests expect the reader to produce when it
// loads a file older than 3.32.
std::vector<uint8_t> Widened(const std::vector<uint8_t>& chain) { return *WidenColumnChain(chain); }

} // namespace

TEST(ConfigFormat, WholeImageRoundTripsByteForByte)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        ConfigState original = SampleConfig(seed);
        auto image = WriteConfigImage(original, kWholeConfig);
        // An independent writer of the same layout gives the same bytes.
        EXPECT_EQ(image, dev::WriteConfigFixture(original, {}));
        // Bytes 12 to 15 of the header hold the total length of the image.
        EXPECT_EQ(LoadU32(image.data() + 12), image.size());

        ConfigState loaded;
        auto result = ReadConfigImage(loaded, image, kWholeConfig);
        EXPECT_EQ(result.header, HeaderVerdict::Accepted);
        EXPECT_FALSE(result.failed);
        EXPECT_FALSE(result.corrupted);
        EXPECT_TRUE(loaded == original) << seed;
        // Writing what was loaded gives back the same bytes, so a load and save lose nothing.
        EXPECT_EQ(WriteConfigImage(loaded, kWholeConfig), image) << seed;
    }
}

TEST(ConfigFormat, HeaderVerdictsFollowTheVersionByte)
{
    auto image = WriteConfigImage(*std::make_unique<ConfigState>(SampleConfig(4)), kWholeConfig);
    struct Case {
        char tagLetter;
        uint8_t version;
        HeaderVerdict verdict;
    };
    // A wrong tag is damage whatever the version byte says.
    for (auto c : {Case{'A', 2, HeaderVerdict::Accepted}, Case{'B', 2, HeaderVerdict::BadlyFormatted},
                   Case{'B', 0, HeaderVerdict::BadlyFormatted}, Case{'A', 0, HeaderVerdict::TooOld},
                   Case{'B', 7, HeaderVerdict::BadlyFormatted},
                   Case{'A', 4, HeaderVerdict::ProgramTooOld}}) {
        // Byte 3 holds the tag letter and byte 4 the version; a 'B' tag is badly formatted
        // whatever the version, and with 'A', 2 is accepted, 0 is too old and 4 is newer than the
        // program reads.
        auto copy = image;
        copy[3] = uint8_t(c.tagLetter);
        copy[4] = c.version;
        EXPECT_EQ(TestConfigHeader(copy), c.verdict) << c.tagLetter << int(c.version);
    }
    // 15 bytes is shorter than the 16-byte header, so the header is badly formatted.
    EXPECT_EQ(TestConfigHeader(std::span(image).first(15)), HeaderVerdict::BadlyFormatted);

    // A rejected header leaves every setting as it was.
    image[4] = 9;
    ConfigState state = SampleConfig(5);
    ConfigState before = state;
    // Version 9 is too new for this program, and the read must change no setting.
    EXPECT_EQ(ReadConfigImage(state, image, kWholeConfig).header, HeaderVerdict::ProgramTooOld);
    EXPECT_TRUE(state == before);
}

TEST(ConfigFormat, SingleSlotSaveReplacesOnlyThatSlot)
{
    ConfigState onDisk = SampleConfig(6);
    auto oldImage = WriteConfigImage(onDisk, kWholeConfig);
    // Bytes 8 and 10 of the file already on disk must carry into a single-slot save unchanged.
    oldImage[8] = 0x12; // identity words of the file on disk are kept
    oldImage[10] = 0x34;
    ConfigState memory = SampleConfig(7);

    // The selector is a family mask ORed with a slot index, here list table 5; the old image
    // supplies every other slot.
    auto image = WriteConfigImage(memory, int32_t(config_mask::kListTables | 5), oldImage);
    EXPECT_EQ(image[8], 0x12);
    EXPECT_EQ(image[10], 0x34);
    EXPECT_EQ(LoadU32(image.data() + 12), image.size());

    // The slot written from memory follows the eleven copied ones.
    std::vector<int> order;
    for (const auto& p : Parts(image))
        if (p.section == "list tables")
            order.push_back(p.type);
    // The eleven slots copied from the old image keep their order, and slot 5, written from
    // memory, comes last.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5}));

    // Apart from slot 5's design and style, a single-slot save also takes the option blocks,
    // current settings, data-mining block and intraday alarms from memory; the rest matches the
    // file on disk.
    ConfigState expected = onDisk;
    expected.listTables.designs[5] = memory.listTables.designs[5];
    expected.listTables.styles[5] = memory.listTables.styles[5];
    expected.optionsA = memory.optionsA;
    expected.optionsB = memory.optionsB;
    expected.currentSettings = memory.currentSettings;
    expected.dataMining = memory.dataMining;
    expected.intradayAlarms = memory.intradayAlarms;
    ConfigState loaded;
    EXPECT_FALSE(ReadConfigImage(loaded, image, kWholeConfig).failed);
    EXPECT_TRUE(loaded == expected);
}

TEST(ConfigFormat, SingleSlotSaveOverAnOlderOrDamagedFileWritesTheWholeFile)
{
    ConfigState memory = SampleConfig(8);
    auto whole = WriteConfigImage(memory, kWholeConfig);
    ConfigState older = SampleConfig(9, true);
    auto olderImage = dev::WriteConfigFixture(older, {3, 31});
    // When the old image is in an older layout, cut short or empty, there are no slots to copy, so
    // a single-slot save writes the same bytes as a whole save from memory.
    EXPECT_EQ(WriteConfigImage(memory, int32_t(config_mask::kNewsTables | 2), olderImage), whole);

    auto damaged = WriteConfigImage(older, kWholeConfig);
    damaged.resize(damaged.size() / 2);
    EXPECT_EQ(WriteConfigImage(memory, int32_t(config_mask::kNewsTables | 2), damaged), whole);
    EXPECT_EQ(WriteConfigImage(memory, int32_t(config_mask::kNewsTables | 2), {}), whole);
}

TEST(ConfigFormat, SingleSlotLoadRestoresOnlyThatSlot)
{
    ConfigState onDisk = SampleConfig(10);
    auto image = WriteConfigImage(onDisk, kWholeConfig);
    struct Case {
        uint32_t selector;
        std::function<void(ConfigState&, const ConfigState&)> apply;
    };
    // Each case pairs a selector with the change a one-slot load should make; quote table 3 lands
    // in tradeTables[15] because quote tables begin at 12, and 12 + 3 = 15.
    std::vector<Case> cases = {
        {config_mask::kQuoteTables | 3, [](ConfigState& s, const ConfigState& d) { s.tradeTables[15] = d.tradeTables[15]; }},
        {config_mask::kListTables | 11,
         [](ConfigState& s, const ConfigState& d) {
             s.listTables.designs[11] = d.listTables.designs[11];
             s.listTables.styles[11] = d.listTables.styles[11];
         }},
        {config_mask::kDailyGraphs | 0,
         [](ConfigState& s, const ConfigState& d) {
             s.dailyGraphs.names[0] = d.dailyGraphs.names[0];
             s.dailyGraphs.records[0] = d.dailyGraphs.records[0];
         }},
        {config_mask::kTickers | 7,
         [](ConfigState& s, const ConfigState& d) {
             s.tickers.names[7] = d.tickers.names[7];
             s.tickers.records[7] = d.tickers.records[7];
         }},
    };
    for (const auto& c : cases) {
        // Memory comes from another seed, so any change outside the chosen slot would break the
        // comparison.
        ConfigState memory = SampleConfig(11);
        ConfigState expected = memory;
        c.apply(expected, onDisk);
        auto result = ReadConfigImage(memory, image, int32_t(c.selector));
        EXPECT_FALSE(result.failed);
        EXPECT_TRUE(memory == expected) << std::hex << c.selector;
    }
}

TEST(ConfigFormat, DamagedDealingTablesResetEveryLaterFamilyEvenForAnotherSlot)
{
    ConfigState onDisk = SampleConfig(12);
    auto image = WriteConfigImage(onDisk, kWholeConfig);
    // Byte 2 of an item is its type; 12 is not one of the slots.
    image[ItemOf(image, "dealing tables", 4).offset + 2] = 12; // type outside the slots

    ConfigState memory = SampleConfig(13);
    // Dealing tables come before news tables in the file, so a load that only asked for news table
    // 3 still meets the damage and resets dealing tables and every later family; alarms are not
    // reset because they are read only in a whole load.
    ConfigState expected = ResetFrom(memory, ConfigFamily::DealTables, false);
    auto result = ReadConfigImage(memory, image, int32_t(config_mask::kNewsTables | 3));
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(memory == expected);
    EXPECT_EQ(memory.newsTables.designs[3].name, "News table 4");
    EXPECT_EQ(memory.dealTables.designs[0].name, "Deal table 1");
    EXPECT_EQ(memory.tradeTables[24].name, "T & Q table 1");
    EXPECT_EQ(LoadU16(memory.tickers.records[0].data()), 173);
    EXPECT_EQ(memory.tickers.records[0].bytes[3], 4);
    EXPECT_EQ(memory.optionsA.dataMiningWord() & 0x7FF, kDefaultDataMiningWord);
    EXPECT_TRUE(memory.intradayAlarms == SampleConfig(13).intradayAlarms); // read with -1 only
}

TEST(ConfigFormat, DamagedItemsFailTheReadAndKeepDefaults)
{
    ConfigState onDisk = SampleConfig(14);
    const auto clean = WriteConfigImage(onDisk, kWholeConfig);
    struct Case {
        const char* what;
        ConfigFamily first; // the first family that falls back to defaults
        bool corrupted;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each damage uses offsets taken from the clean image, which match because every case damages
    // its own fresh copy.
    auto at = [&](const char* section, size_t n) { return ItemOf(clean, section, n); };
    std::vector<Case> cases = {
        {"short item", ConfigFamily::Tickers, false,
         [&](auto& b) { b.resize(at("ticker settings", 6).offset + 3); }},
        {"name length past its item", ConfigFamily::ListTables, false,
         [&](auto& b) { b[at("list tables", 3).offset + 3] = 255; }},
        {"list table without a name", ConfigFamily::ListTables, false,
         [&](auto& b) {
             // Lowers the length word by the name's length (byte 3), erases the name bytes and
             // sets the name length to 0, so the item stays self-consistent but has no name.
             auto p = at("list tables", 2);
             StoreU16(&b[p.offset], uint16_t(LoadU16(&b[p.offset]) - b[p.offset + 3]));
             b.erase(b.begin() + long(p.offset + 4), b.begin() + long(p.offset + 4 + b[p.offset + 3]));
             b[p.offset + 3] = 0;
         }},
        {"data longer than its record", ConfigFamily::DealTables, false,
         [&](auto& b) {
             auto p = at("dealing tables", 5); // a style record
             // The length word is set to 201 and a byte is inserted, so the item claims more data
             // than its record holds.
             StoreU16(&b[p.offset], 201);
             b.insert(b.begin() + long(p.offset + p.size), 0);
         }},
        {"column chain without its terminator", ConfigFamily::NewsTables, true,
         [&](auto& b) {
             auto p = at("news tables", 2);
             // The last byte of the chain, normally its terminator, becomes 1; this is the only
             // case that marks the file corrupted.
             b[p.offset + p.size - 1] = 1;
         }},
        {"item type 12", ConfigFamily::TranTables, false,
         [&](auto& b) { b[at("transaction tables", 0).offset + 2] = 12; }},
        {"ticker of 80 bytes", ConfigFamily::Tickers, false,
         [&](auto& b) {
             auto p = at("ticker settings", 1);
             // Both the length word and the item's bytes shrink by 28, giving the 80-byte ticker
             // the case is named after.
             StoreU16(&b[p.offset], uint16_t(LoadU16(&b[p.offset]) - 28));
             b.erase(b.begin() + long(p.offset + p.size - 28), b.begin() + long(p.offset + p.size));
         }},
        {"current-setting table of 141 bytes", ConfigFamily::ListTables, false,
         [&](auto& b) {
             // Writes 141 into the length word at this offset and inserts one byte after it,
             // giving the current-setting table 141 bytes.
             StoreU16(&b[16 + 452], 141);
             b.insert(b.begin() + 16 + 452 + 2, 0);
         }},
    };
    for (const auto& c : cases) {
        auto image = clean;
        c.damage(image);
        ConfigState memory = SampleConfig(15);
        // A whole read was damaged, so the expected state also resets the intraday alarms.
        ConfigState expected = ResetFrom(memory, c.first, true);
        auto result = ReadConfigImage(memory, image, kWholeConfig);
        EXPECT_TRUE(result.failed) << c.what;
        EXPECT_EQ(result.corrupted, c.corrupted) << c.what;
        // What lies before the damage is loaded; the damaged family and all later ones are defaults.
        bool reset = false;
        // Families before the damaged one must hold what the file had; the damaged one and each
        // later one must hold defaults.
        for (auto family : kConfigFileOrder) {
            reset = reset || family == c.first;
            EXPECT_TRUE(SameFamily(memory, reset ? expected : onDisk, family)) << c.what << int(family);
        }
        EXPECT_TRUE(memory.intradayAlarms == expected.intradayAlarms) << c.what;
        // The file names of the configuration loaded before do not outlive the reset.
        EXPECT_EQ(memory.intradayAlarms.logFile, "") << c.what;
        EXPECT_EQ(memory.intradayAlarms.soundFile, "") << c.what;
    }
}

TEST(ConfigFormat, DataMiningGraphItemsReadAtMostTheirRecord)
{
    ConfigState onDisk = SampleConfig(16);
    auto image = WriteConfigImage(onDisk, kWholeConfig);
    // Slot 2's item grows by 6 bytes past its 84-byte record: the reader keeps its place.
    auto p = ItemOf(image, "data-mining graphs", 2);
    // The length word grows by 6 and six filler bytes follow; the header length is updated too, so
    // only this item is oversized.
    StoreU16(&image[p.offset], uint16_t(LoadU16(&image[p.offset]) + 6));
    image.insert(image.begin() + long(p.offset + p.size), 6, 0xEE);
    StoreU32(image.data() + 12, uint32_t(image.size()));

    ConfigState loaded;
    auto result = ReadConfigImage(loaded, image, kWholeConfig);
    EXPECT_FALSE(result.failed);
    // The reader keeps the 84-byte record, skips the six extra bytes and reads every later item in
    // place.
    EXPECT_TRUE(loaded == onDisk);
}

// The marker of a graph built this run (0xFFFF) never reaches the file, and stays in memory, where
// the chart still needs it.
TEST(ConfigFormat, GraphMarkerWordsOfFFFFAreStoredAsZeroAndKeptInMemory)
{
    ConfigState state = SampleConfig(17);
    // Offsets 962 and 1034 are entry starts that get the marker; 987 (963 + 24) is not an entry
    // start, so its 0xFFFF must survive the save.
    StoreU16(state.dailyGraphs.records[3].data() + 962, 0xFFFF);
    StoreU16(state.intradayGraphs.records[0].data() + 1034, 0xFFFF);
    StoreU16(state.dailyGraphs.records[3].data() + 963 + 24, 0xFFFF); // not an entry start
    const ConfigState before = state;
    for (int32_t selector : {kWholeConfig, int32_t(config_mask::kDailyGraphs | 3)}) {
        // Each save is written over an image from another seed, so the single-slot case copies its
        // other slots from there.
        auto image = WriteConfigImage(state, selector, WriteConfigImage(SampleConfig(18), kWholeConfig));
        // Writing must clear the markers only in the image, never in the state being saved.
        EXPECT_TRUE(state == before) << selector;
        ConfigState loaded;
        ReadConfigImage(loaded, image, kWholeConfig);
        EXPECT_EQ(LoadU16(loaded.dailyGraphs.records[3].data() + 962), 0) << selector;
        EXPECT_EQ(LoadU16(loaded.dailyGraphs.records[3].data() + 987), 0xFFFF) << selector;
        GraphSetting expected = before.dailyGraphs.records[3];
        StoreU16(expected.data() + 962, 0);
        EXPECT_TRUE(loaded.dailyGraphs.records[3] == expected) << selector;
    }
    ConfigState loaded;
    ReadConfigImage(loaded, WriteConfigImage(state, kWholeConfig), kWholeConfig);
    // The intraday marker is checked after a whole save only.
    EXPECT_EQ(LoadU16(loaded.intradayGraphs.records[0].data() + 1034), 0);
}

TEST(ConfigFormat, OlderLayoutsLoadIntoTheCurrentForm)
{
    ConfigState old = SampleConfig(18, true);
    // Sort values of 5 and -5 show how each older layout stores the sort byte.
    old.listTables.designs[0].sort = 5;
    old.listTables.designs[1].sort = -5;

    // Version 1.2: sort byte counted in the length and shifted, narrow columns, graph lengths of
    // 4 + data, no style records, no dealing, cash, news or data-mining tables, nothing newer.
    {
        ConfigState memory = SampleConfig(19);
        // Layout 1.2: the reader turns the stored sort bytes into 6 and -6.
        auto result = ReadConfigImage(memory, dev::WriteConfigFixture(old, {1, 2}), kWholeConfig);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(memory.version, 1);
        EXPECT_EQ(memory.subVersion, 2);
        EXPECT_EQ(memory.listTables.designs[0].sort, 6);
        EXPECT_EQ(memory.listTables.designs[1].sort, -6);
        EXPECT_EQ(memory.listTables.designs[4].chain, Widened(old.listTables.designs[4].chain));
        EXPECT_EQ(memory.listTables.designs[4].name, old.listTables.designs[4].name);
        EXPECT_EQ(memory.tranTables.designs[3].chain, Widened(old.tranTables.designs[3].chain));
        // Style records are absent from 1.2, so memory's styles stay; families missing from 1.2
        // take their defaults instead.
        EXPECT_TRUE(memory.tranTables.styles == SampleConfig(19).tranTables.styles); // absent: kept
        EXPECT_TRUE(memory.dailyGraphs == old.dailyGraphs);
        OptionBlockA options = old.optionsA; // the absent data-mining graphs reset the packed word
        options.setDataMiningWord(kDefaultDataMiningWord);
        EXPECT_TRUE(memory.optionsA == options);
        EXPECT_EQ(memory.intradayGraphs.names[0], "Setting 1");
        EXPECT_EQ(memory.dealTables.designs[0].name, "Deal table 1");
        EXPECT_EQ(memory.dataMiningGraphs.names[11], "Graph 12");
        EXPECT_EQ(memory.tradeTables[12].name, "Quote table 1");

        // Saved again it is a current file that loads as it was.
        auto image = WriteConfigImage(memory, kWholeConfig);
        ConfigState again;
        EXPECT_FALSE(ReadConfigImage(again, image, kWholeConfig).failed);
        EXPECT_EQ(again.subVersion, 34);
        again.version = memory.version;
        again.subVersion = memory.subVersion;
        EXPECT_TRUE(again == memory);

    }
    // Version 2.21: present dealing to data-mining tables without style records.
    {
        ConfigState memory = SampleConfig(20);
        auto result = ReadConfigImage(memory, dev::WriteConfigFixture(old, {2, 21}), kWholeConfig);
        EXPECT_FALSE(result.failed);
        // From 2.21 the sort byte reads back as stored.
        EXPECT_EQ(memory.listTables.designs[0].sort, 5);
        EXPECT_EQ(memory.newsTables.designs[6].chain, Widened(old.newsTables.designs[6].chain));
        EXPECT_TRUE(memory.newsTables.styles == SampleConfig(20).newsTables.styles);
        EXPECT_TRUE(memory.dataMiningGraphs == old.dataMiningGraphs);
        EXPECT_TRUE(memory.dailyGraphs == old.dailyGraphs);
        EXPECT_EQ(memory.tickers.names[3], "Setting 4");
    }
    // Version 3.31: short ticker and alarm records, narrow columns.
    {
        ConfigState memory = SampleConfig(21);
        // The extra fixture values make ticker records 76 bytes and alarm settings 124 bytes.
        auto result = ReadConfigImage(memory, dev::WriteConfigFixture(old, {3, 31, 76, 124}), kWholeConfig);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(memory.tradeTables[30].chain, Widened(old.tradeTables[30].chain));
        EXPECT_TRUE(memory.newsTables.styles == old.newsTables.styles);
        const auto& ticker = memory.tickers.records[2].bytes;
        const auto before = SampleConfig(21).tickers.records[2].bytes;
        EXPECT_TRUE(std::equal(ticker.begin(), ticker.begin() + 76, old.tickers.records[2].bytes.begin()));
        // Past the 76 bytes read, some ticker bytes become 0 and others keep memory's values.
        for (size_t i : {76, 78, 79, 80, 81, 84, 90, 99})
            EXPECT_EQ(ticker[i], 0) << i;
        for (size_t i : {77, 82, 83, 100, 107})
            EXPECT_EQ(ticker[i], before[i]) << i;
        const auto& alarms = memory.intradayAlarms.settings.bytes;
        EXPECT_TRUE(std::equal(alarms.begin(), alarms.begin() + 124, old.intradayAlarms.settings.bytes.begin()));
        EXPECT_EQ(memory.intradayAlarms.logFile, "alarms.log");
    }
    // Version 3.32: the columns are already wide.
    {
        ConfigState wide = SampleConfig(22);
        ConfigState memory;
        EXPECT_FALSE(ReadConfigImage(memory, dev::WriteConfigFixture(wide, {3, 32}), kWholeConfig).failed);
        // The fixture wrote version 32, which is the only field that differs from the current
        // layout.
        memory.subVersion = 34;
        EXPECT_TRUE(memory == wide);
    }
}

TEST(ConfigFormat, ANarrowColumnOfTenBytesMarksTheFileCorrupted)
{
    ConfigState old = SampleConfig(23, true);
    // A narrow column of 10 bytes in a 3.31 file fails the read at cash tables and marks it
    // corrupted, while dealing tables before it still load and are widened.
    old.cashTables.designs[6].chain = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    ConfigState memory = SampleConfig(24);
    ConfigState expected = ResetFrom(memory, ConfigFamily::CashTables, true);
    auto result = ReadConfigImage(memory, dev::WriteConfigFixture(old, {3, 31}), kWholeConfig);
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(result.corrupted);
    EXPECT_TRUE(memory.cashTables == expected.cashTables);
    EXPECT_TRUE(memory.tickers == expected.tickers);
    EXPECT_EQ(memory.dealTables.designs[2].chain, Widened(old.dealTables.designs[2].chain));
}

TEST(ConfigFormat, CorruptedImagesNeverReadOutOfBounds)
{
    // A fixed seed makes every run damage the images the same way.
    std::mt19937 rng(2026);
    std::vector<std::vector<uint8_t>> sources = {
        WriteConfigImage(*std::make_unique<ConfigState>(SampleConfig(30)), kWholeConfig),
        dev::WriteConfigFixture(SampleConfig(31, true), {1, 2}),
        dev::WriteConfigFixture(SampleConfig(32, true), {3, 31, 76, 124}),
    };
    const int32_t selectors[] = {kWholeConfig, int32_t(config_mask::kNewsTables | 3),
                                 int32_t(config_mask::kTradeQuoteTables | 11), int32_t(config_mask::kListTables | 0)};
    for (int round = 0; round < 600; ++round) {
        auto image = sources[size_t(round) % sources.size()];
        int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i)
            image[16 + rng() % (image.size() - 16)] = uint8_t(rng());
        // Every fifth round also cuts the image to a random length, possibly to nothing.
        if (round % 5 == 0)
            image.resize(rng() % image.size());
        ConfigState state;
        auto selector = selectors[size_t(round) % 4];
        ReadConfigImage(state, image, selector);
        // Saving over the damaged image must still give a length field equal to the size written.
        auto saved = WriteConfigImage(state, selector, image);
        EXPECT_EQ(LoadU32(saved.data() + 12), saved.size());
    }
}

TEST(ConfigFormat, SlotsWithoutNamesOrChainsStillSaveEveryItem)
{
    auto blank = std::make_unique<ConfigState>();
    // A default state has no names and no column chains, and its whole image still loads without
    // failure.
    auto image = WriteConfigImage(*blank, kWholeConfig);
    auto loaded = std::make_unique<ConfigState>();
    auto result = ReadConfigImage(*loaded, image, kWholeConfig);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(loaded->listTables.designs[0].name, "");
    // An empty chain comes back as a lone 0 terminator.
    EXPECT_EQ(loaded->listTables.designs[0].chain, std::vector<uint8_t>{0});
    EXPECT_FALSE(loaded->tranTables.designs[0].name);
}

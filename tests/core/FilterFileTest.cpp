// Tests of "Filter.cfg": the data-mining filters with their criteria.
#include "core/FilterFile.h"

#include "core/ConfigState.h"
#include "core/CoreStores.h"
#include "core/StoreKeeper.h"
#include "core/SaveProtocol.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

using FilterVector = std::vector<std::unique_ptr<DMFilter>>;

// One criterion's stored fields, with defaults of mode 2 and a range from 1 to 10.
struct RawCriterion {
    uint8_t kind = 0, selector = 0, mode = 2, inverted = 0;
    uint32_t setting = 0;
    uint16_t secondSetting = 0;
    float upper = 10, lower = 1;
};

// Writes one filter record the way any older program did, criteria as given.
void WriteRawFilter(ByteWriter& out, const std::string& name, const std::string& note,
                    const std::vector<RawCriterion>& criteria, std::array<uint32_t, 3> axes, uint8_t flags = 0)
{
    // The record length counts its own word: 4+1+1+2+2+2+4+12 for the fixed fields, plus a length
    // byte and the bytes of each text. For name "f" and no note, that is 30+1 = 31.
    out.u32(uint32_t(30 + name.size() + note.size()));
    out.u8('F');
    out.u8(flags);
    out.u16(uint16_t(criteria.size()));
    out.u16(1);
    out.u16(0);
    out.u32(0xDEADBEEF);
    for (uint32_t a : axes)
        out.u32(a);
    out.u8(uint8_t(name.size()));
    out.bytes(name.data(), name.size());
    out.u8(uint8_t(note.size()));
    out.bytes(note.data(), note.size());
    for (const RawCriterion& c : criteria) {
        out.u32(28);
        out.u8('C');
        out.u8(c.kind);
        out.u8(c.selector);
        out.u8(c.mode);
        out.u32(c.setting);
        out.u16(c.secondSetting);
        out.u8(0);
        out.u8(c.inverted);
        out.f32(c.upper);
        out.f32(c.lower);
        out.u32(0x10014);
        out.u32(0xD0E1);
    }
}

// Returns an empty optional when ReadFilterBody refuses the body, which the damage tests rely on.
std::optional<FilterFileContents> Read(const std::vector<uint8_t>& body, FilterFileFormat format)
{
    ByteReader in(body);
    return ReadFilterBody(in, format);
}

// Gives one full user filter, one read-only edition filter that saving must skip, and one unnamed
// filter with source kind 4.
FilterVector SampleFilters()
{
    FilterVector filters;
    auto a = std::make_unique<DMFilter>();
    a->name = "Cheap growth";
    a->note = "P/E below 10, rising";
    a->flags = kFilterPortfolioSource;
    a->sourceKind = 0;
    a->portfolioNumber = 3;
    for (uint8_t k = 0; k < 4; ++k) {
        DMCriterion c;
        c.kind = k;
        c.parameter = uint8_t(k + 1);
        c.mode = k % 3;
        c.inverted = k == 2;
        // Settings run from 0xFFFFFFFF down to 0xFFFFFFFC, which uses all 32 bits.
        c.setting = 0xFFFFFFFF - k;
        c.secondSetting = 65535;
        c.upper = 9e37f;
        // Lower bounds are 0, -1.5, -3 and -4.5.
        c.lower = -1.5f * k;
        c.firstDate = PeriodWord(PeriodUnit::Days, 20);
        c.secondDate = PeriodWord(PeriodUnit::Date, 0xD0E1);
        a->criteria.push_back(c);
    }
    a->axes = {2, 4, 0};
    filters.push_back(std::move(a));
    auto readOnly = std::make_unique<DMFilter>();
    readOnly->name = "Predefined";
    readOnly->flags = kFilterReadOnly | kFilterEdition;
    readOnly->criteria.resize(2);
    filters.push_back(std::move(readOnly));
    auto empty = std::make_unique<DMFilter>();
    empty->name = "";
    empty->sourceKind = 4;
    filters.push_back(std::move(empty));
    return filters;
}

// Only the filter count differs from the default format's level and sub-version.
FilterFileFormat CurrentFormat(uint16_t count)
{
    FilterFileFormat format;
    format.filterCount = count;
    return format;
}

} // namespace

TEST(FilterFile, BodyRoundTripIsByteExactAndSkipsReadOnlyFilters)
{
    FilterVector filters = SampleFilters();
    ByteWriter out;
    WriteFilterBody(out, filters);
    // The read-only filter is skipped, so two of the three are saved.
    EXPECT_EQ(SavedFilterCount(filters), 2);
    // The file length is the 16-byte header plus the body.
    EXPECT_EQ(FilterFileLength(filters), 16 + out.size());

    auto loaded = Read(out.data(), CurrentFormat(2));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->filters.size(), 2u);
    const DMFilter& a = *loaded->filters[0];
    EXPECT_EQ(a.name, "Cheap growth");
    EXPECT_EQ(a.note, "P/E below 10, rising");
    EXPECT_EQ(a.flags, kFilterPortfolioSource);
    EXPECT_EQ(a.portfolioNumber, 3);
    EXPECT_EQ(a.axes, (std::array<uint32_t, 3>{2, 4, 0}));
    ASSERT_EQ(a.criteria.size(), 4u);
    EXPECT_EQ(a.criteria[2].inverted, 1);
    EXPECT_EQ(a.criteria[3].lower, -4.5f);
    EXPECT_EQ(a.criteria[3].setting, 0xFFFFFFFC);
    EXPECT_EQ(a.criteria[0].dataMax, -9e-37f); // working values start unset
    EXPECT_EQ(loaded->filters[1]->sourceKind, 4);
    EXPECT_FALSE(loaded->legacy);

    ByteWriter again;
    WriteFilterBody(again, loaded->filters);
    // Writing the loaded filters again reproduces the first body byte for byte.
    EXPECT_EQ(again.data(), out.data());
}

TEST(FilterFile, LongTextsAreCutTo255BytesOnSave)
{
    FilterVector filters;
    filters.push_back(std::make_unique<DMFilter>());
    filters[0]->name = std::string(300, 'n');
    filters[0]->note = std::string(256, 't');
    ByteWriter out;
    WriteFilterBody(out, filters);
    // Each text has a one-byte length, so 300 and 256 bytes are both cut to 255. The record is 28
    // fixed bytes, 2 length bytes and the two texts.
    EXPECT_EQ(out.size(), 28u + 2 + 255 + 255);
    auto loaded = Read(out.data(), CurrentFormat(1));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->filters[0]->name, std::string(255, 'n'));
}

TEST(FilterFile, DamagedBodiesAreRefused)
{
    ByteWriter out;
    WriteFilterBody(out, SampleFilters());
    const std::vector<uint8_t> good = out.data();
    // Every cut short of the whole body fails; none reads past its end.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Read(std::vector<uint8_t>(good.begin(), good.begin() + n), CurrentFormat(2))) << n;
    // The body holds two records, so asking for three must fail.
    EXPECT_FALSE(Read(good, CurrentFormat(3))); // more filters than stored

    std::vector<uint8_t> badMark = good;
    // Byte 4 follows the first record's length word and holds its 'F' mark.
    badMark[4] = 'G';
    EXPECT_FALSE(Read(badMark, CurrentFormat(2)));

    std::vector<uint8_t> badLength = good;
    // A length one more than the record's real size is refused, so the length must match exactly.
    StoreU32(badLength.data(), LoadU32(badLength.data()) + 1);
    EXPECT_FALSE(Read(badLength, CurrentFormat(2)));

    std::vector<uint8_t> hugeCount = good;
    // Bytes 6 and 7 hold the criterion count; 0xFFFF asks for more records than the body holds and
    // is refused.
    StoreU16(hugeCount.data() + 6, 0xFFFF);
    EXPECT_FALSE(Read(hugeCount, CurrentFormat(2)));
}

TEST(FilterFile, RangesAxesAndFlagsAreRepairedOnLoad)
{
    ByteWriter out;
    RawCriterion reversed;
    reversed.upper = 1;
    reversed.lower = 5;
    // With five criteria, axis 5 is kept, while 7 and all-ones exceed the count and become 0.
    WriteRawFilter(out, "f", "", std::vector<RawCriterion>(5, reversed), {7, 5, 0xFFFFFFFF},
                   kFilterReadOnly | kFilterEdition | kFilterOutOfDate);
    auto loaded = Read(out.data(), CurrentFormat(1));
    ASSERT_TRUE(loaded);
    const DMFilter& f = *loaded->filters[0];
    EXPECT_EQ(f.axes, (std::array<uint32_t, 3>{0, 5, 0}));
    // The reversed range is swapped so that upper is 5 and lower is 1.
    EXPECT_EQ(f.criteria[0].upper, 5);
    EXPECT_EQ(f.criteria[0].lower, 1);
    // A file never makes a filter read-only (the filter would be lost at the next save).
    EXPECT_EQ(f.flags, kFilterOutOfDate);

    // At level 101 the stored range is not kept, and both ends read back as 0.
    FilterFileFormat level101 = CurrentFormat(1);
    level101.level = 101;
    loaded = Read(out.data(), level101);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->filters[0]->criteria[0].upper, 0);
    EXPECT_EQ(loaded->filters[0]->criteria[0].lower, 0);
}

TEST(FilterFile, OlderLevelsAndSubVersionsAreConverted)
{
    struct Case {
        uint8_t level, subVersion;
        RawCriterion stored;
        uint8_t kind, selector, mode, inverted;
        uint32_t setting;
        uint16_t secondSetting;
    };
    // Mode 1 and inversion are set so that the sub-version 2 conversion shows in the results.
    auto raw = [](uint8_t kind, uint8_t selector, uint32_t setting = 0, uint16_t second = 0) {
        RawCriterion c;
        c.kind = kind;
        c.selector = selector;
        c.setting = setting;
        c.secondSetting = second;
        c.mode = 1;
        c.inverted = 1;
        return c;
    };
    // Example: raw(12, 2, 0x5003) expects 8, the low twelve bits (3) plus the bits above them
    // shifted down (5). For 0xFFFFF002 the shifted part is -1, giving 2-1 = 1.
    const Case cases[] = {
        // Level 100: price selectors remapped, kind kept at 0, then renumbered (0 stays 0).
        {100, 5, raw(0, 2), 0, 8, 1, 1, 0, 0},
        {100, 5, raw(0, 11), 0, 11, 1, 1, 0, 0}, // selector beyond the table: unchanged
        {100, 5, raw(1, 1), 0, 6, 1, 1, 0, 0},
        {100, 5, raw(1, 3), 0, 3, 1, 1, 0, 0},
        {100, 5, raw(12, 2, 0x5003), 11, 11, 1, 1, 0x3 + 0x5, 0},
        {100, 5, raw(12, 2, 0xFFFFF002), 11, 11, 1, 1, uint32_t(2 - 1), 0}, // sign kept in the shift
        {100, 5, raw(3, 0, 0, 7), 2, 0, 1, 1, 0, 10},
        {100, 5, raw(9, 4), 8, 4, 1, 1, 0, 0},
        // Sub-version 4: kinds renumbered.
        {102, 4, raw(1, 0), 11, 0, 1, 1, 0, 0},
        {102, 4, raw(13, 0), 2, 0, 1, 1, 0, 0},
        {102, 4, raw(11, 0), 1, 0, 1, 1, 0, 0},
        {102, 4, raw(20, 0), 20, 0, 1, 1, 0, 0},
        // Sub-version 2: no inversion, an enabled mode becomes "fully filter".
        {102, 2, raw(5, 0), 5, 0, 2, 0, 0, 0},
        // Level 100 and sub-version 4 together: kind 14 becomes 13, then 2.
        {100, 4, raw(14, 0), 2, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        WriteRawFilter(out, "old", "", {c.stored}, {1, 0, 0});
        FilterFileFormat format = CurrentFormat(1);
        format.level = c.level;
        format.subVersion = c.subVersion;
        std::vector<uint8_t> body = out.take();
        // Below sub-version 4 the reader expects the legacy block and the table and graph records
        // before the filters.
        if (c.subVersion < 4) {
            // Older files carry the data-mining block and items first.
            ByteWriter legacy;
            legacy.zeros(kLegacyDataMiningBlockSize);
            // Each table record's length of 3 covers its 2 name bytes plus the sort byte.
            for (uint8_t slot = 0; slot < 12; ++slot) {
                legacy.u16(3);
                legacy.u8(slot);
                legacy.u8(2);
                legacy.bytes("T\0", 2);
                legacy.u8(0);
            }
            // Each graph record's length covers only its 2 name bytes.
            for (uint8_t slot = 0; slot < 12; ++slot) {
                legacy.u16(2);
                legacy.u8(slot);
                legacy.u8(2);
                legacy.bytes("G\0", 2);
            }
            legacy.bytes(body.data(), body.size());
            body = legacy.take();
        }
        auto loaded = Read(body, format);
        ASSERT_TRUE(loaded) << int(c.level) << "." << int(c.subVersion) << " kind " << int(c.stored.kind);
        const DMCriterion& got = loaded->filters[0]->criteria[0];
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " sub " << int(c.subVersion) << " kind "
                                        << int(c.stored.kind) << " selector " << int(c.stored.selector));
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.parameter, c.selector);
        EXPECT_EQ(got.mode, c.mode);
        EXPECT_EQ(got.inverted, c.inverted);
        EXPECT_EQ(got.setting, c.setting);
        EXPECT_EQ(got.secondSetting, c.secondSetting);
    }
}

TEST(FilterFile, SubVersionZeroGetsDefaultAxes)
{
    ByteWriter legacy;
    legacy.zeros(kLegacyDataMiningBlockSize);
    // Sub-version 0 records have empty names. Each table record keeps one sort byte, which its
    // length of 1 counts.
    for (int family = 0; family < 2; ++family)
        for (uint8_t slot = 0; slot < 12; ++slot) {
            legacy.u16(family == 0 ? 1 : 0);
            legacy.u8(slot);
            legacy.u8(0);
            if (family == 0)
                legacy.u8(2);
        }
    WriteRawFilter(legacy, "two", "", std::vector<RawCriterion>(2), {0, 0, 0});
    WriteRawFilter(legacy, "one", "", std::vector<RawCriterion>(1), {0, 0, 0});
    FilterFileFormat format = CurrentFormat(2);
    format.subVersion = 0;
    auto loaded = Read(legacy.data(), format);
    ASSERT_TRUE(loaded);
    // With no stored axes, criteria are numbered from 1 up to two axes: two criteria give {1,2,0}
    // and one gives {1,0,0}.
    EXPECT_EQ(loaded->filters[0]->axes, (std::array<uint32_t, 3>{1, 2, 0}));
    EXPECT_EQ(loaded->filters[1]->axes, (std::array<uint32_t, 3>{1, 0, 0}));
}

TEST(FilterFile, OlderFilesHandOverTheirDataMiningSettings)
{
    ByteWriter out;
    std::vector<uint8_t> block(kLegacyDataMiningBlockSize);
    // Each byte holds its own offset, so the checks can show where fields were read from.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i);
    out.bytes(block.data(), block.size());
    for (uint8_t slot = 0; slot < 12; ++slot) {
        std::string name = "Table " + std::to_string(slot + 1);
        out.u16(uint16_t(name.size() + 1 + 1 + 3)); // name, sort byte and three column bytes
        // Slots are written in reverse, so the first table in file order carries slot 11.
        out.u8(uint8_t(11 - slot));
        out.u8(uint8_t(name.size() + 1));
        out.cString(name);
        out.i8(-2);
        out.bytes("\x02\x07\x00", 3);
    }
    for (uint8_t slot = 0; slot < 12; ++slot) {
        std::string name = "Graph " + std::to_string(slot + 1);
        out.u16(uint16_t(name.size() + 1));
        out.u8(slot);
        out.u8(uint8_t(name.size() + 1));
        out.cString(name);
    }
    FilterFileFormat format = CurrentFormat(0);
    format.subVersion = 3;
    auto loaded = Read(out.data(), format);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->legacy);
    const LegacyDataMiningSettings& legacy = *loaded->legacy;
    EXPECT_EQ(legacy.optionBytes, (std::array<uint8_t, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(legacy.graphs[0][0], 60);
    // Graph records start at offset 60, 84 bytes each: 60 + 11*84 + 83 = 1067, stored as 1067 mod
    // 256 = 43.
    EXPECT_EQ(legacy.graphs[11][83], uint8_t(60 + 11 * 84 + 83));
    ASSERT_EQ(legacy.tables.size(), 12u);
    EXPECT_EQ(legacy.tables[0].slot, 11);
    EXPECT_EQ(legacy.tables[0].name, "Table 1");
    EXPECT_EQ(legacy.tables[0].sortByte, -2);
    EXPECT_EQ(legacy.tables[0].columns, (std::vector<uint8_t>{2, 7, 0}));
    EXPECT_EQ(legacy.graphNames[11], "Graph 12");

    // The configuration takes them over; slots the file does not name keep their names.
    ConfigState config;
    config.dataMiningGraphs.names[0] = "Kept";
    // Graph slot 0 is left unnamed so the test can show that an existing name is kept.
    LegacyDataMiningSettings partial = legacy;
    partial.graphNames[0].reset();
    ApplyLegacyDataMiningSettings(partial, config);
    EXPECT_EQ(config.dataMining.bytes, legacy.optionBytes);
    EXPECT_EQ(config.optionsA.dataMiningWord(), config.dataMining.pack());
    EXPECT_EQ(config.dataMiningGraphs.records[11].bytes, legacy.graphs[11]);
    EXPECT_EQ(config.dataMiningGraphs.names[0], "Kept");
    EXPECT_EQ(config.dataMiningGraphs.names[1], "Graph 2");
    // The first table in the file goes to its stored slot, 11.
    EXPECT_EQ(config.dataMiningTables.designs[11].name, "Table 1");
    EXPECT_EQ(config.dataMiningTables.designs[11].sort, -2);
    EXPECT_EQ(config.dataMiningTables.designs[11].chain, (std::vector<uint8_t>{2, 7, 0}));

    // A slot of 12 or more lies outside the twelve slots: the file is refused.
    std::vector<uint8_t> badSlot = out.data();
    // Offset 2 past the block is the slot byte of the first table record.
    badSlot[kLegacyDataMiningBlockSize + 2] = 12;
    EXPECT_FALSE(Read(badSlot, format));
    // A length word too small for the name and sort byte is refused rather than wrapping.
    std::vector<uint8_t> badLength = out.data();
    // "Table 1" needs 8 name bytes plus a sort byte, so a length of 3 is too small.
    StoreU16(badLength.data() + kLegacyDataMiningBlockSize, 3);
    EXPECT_FALSE(Read(badLength, format));
    for (size_t n = 0; n < out.size(); n += 7)
        EXPECT_FALSE(Read(std::vector<uint8_t>(out.data().begin(), out.data().begin() + n), format)) << n;
}

TEST(FilterFile, LoadedFiltersFollowThePredefinedOnesAndTheCurrentIsRestored)
{
    SetEditionOptionByte(2);
    FilterFileContents contents;
    for (const char* name : {"a", "b"}) {
        contents.filters.push_back(std::make_unique<DMFilter>());
        contents.filters.back()->name = name;
    }
    // Position 4 counts the three edition filters, so it lands on "b", with "a" at position 3.
    contents.currentPosition = 4; // positions count the three edition filters at the head
    InstallLoadedFilters(std::move(contents));
    ASSERT_EQ(FilterList().size(), 5u);
    EXPECT_EQ(FilterList()[3]->name, "a");
    EXPECT_EQ(CurrentFilter()->name, "b");

    FilterFileContents beyond;
    // A position past the end makes the first filter current, and empty contents leave only the
    // edition filters.
    beyond.currentPosition = 40;
    InstallLoadedFilters(std::move(beyond));
    EXPECT_EQ(FilterList().size(), 3u);
    EXPECT_EQ(CurrentFilter(), FilterList()[0].get());

    SetEditionOptionByte(0);
    // No contents and no edition filters leave the list empty and no filter current.
    InstallLoadedFilters(std::nullopt);
    EXPECT_TRUE(FilterList().empty());
    EXPECT_EQ(CurrentFilter(), nullptr);
}

namespace {

// Uses a temporary program folder holding the three edition filters and the two non-read-only
// sample filters. Each insert goes to the front of the user section, so position 4 is "Cheap
// growth".
class FilterFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        SetEditionOptionByte(2);
        LoadEditionFilters();
        for (auto& filter : SampleFilters())
            if (!filter->readOnly())
                InsertFilter(std::move(filter));
        SetCurrentFilter(FilterList()[4].get());
    }
    void TearDown() override
    {
        // The store keeper is stopped and the hooks are cleared before the filter state and the
        // folder are reset.
        TheStoreKeeper().stop();
        SetSaveFaultHook({});
        SetFreeSpaceHook({});
        SetEditionOptionByte(0);
        ClearFilterList();
        SetProgramFolder(previous_);
    }
    // Reads the whole file, or returns an empty optional when it does not exist.
    std::optional<std::vector<uint8_t>> file(const char* name) const { return ReadFileBytes(dir_.path() / name, UINT64_MAX); }

    dev::TempFolder dir_;
    fs::path previous_;
};

} // namespace

TEST_F(FilterFileOnDisk, SaveAndLoadRoundTripIsByteExact)
{
    ASSERT_TRUE(SaveFilters(false));
    std::vector<uint8_t> first = *file("Filter.cfg");
    EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "ZQAE");
    EXPECT_EQ(first[4], 1);
    EXPECT_EQ(first[5], 5);
    EXPECT_EQ(first[6], 102);
    EXPECT_EQ(LoadU16(first.data() + 8), 2);  // the edition filters are not saved
    EXPECT_EQ(LoadU16(first.data() + 10), 4); // position in the whole list
    // The stored size word equals the length of the whole file.
    EXPECT_EQ(LoadU32(first.data() + 12), first.size());

    ClearFilterList();
    ASSERT_TRUE(LoadFilters("Filter.cfg"));
    ASSERT_EQ(FilterList().size(), 5u);
    EXPECT_EQ(CurrentFilter()->name, "Cheap growth");
    // Saving with true also empties the list and clears the current filter, as the checks after it
    // show.
    ASSERT_TRUE(SaveFilters(true));
    EXPECT_EQ(*file("Filter.cfg"), first);
    EXPECT_TRUE(FilterList().empty());
    EXPECT_EQ(CurrentFilter(), nullptr);
}

TEST_F(FilterFileOnDisk, EverySaveKeepsThePreviousFileAsFilterOld)
{
    ASSERT_TRUE(SaveFilters(false));
    std::vector<uint8_t> first = *file("Filter.cfg");
    FilterList()[3]->name = "Renamed";
    ASSERT_TRUE(SaveFilters(false));
    std::vector<uint8_t> second = *file("Filter.cfg");
    // Each save moves the previous Filter.cfg to Filter.old, and no Filter.tem remains afterwards.
    EXPECT_EQ(*file("Filter.old"), first);
    FilterList()[3]->name = "Renamed again";
    ASSERT_TRUE(SaveFilters(false));
    EXPECT_EQ(*file("Filter.old"), second);
    EXPECT_FALSE(file("Filter.tem"));
}

TEST_F(FilterFileOnDisk, HeaderIsJudgedByLevelAndVersionNotTag)
{
    ASSERT_TRUE(SaveFilters(false));
    std::vector<uint8_t> good = *file("Filter.cfg");
    std::vector<uint8_t> wrongTag = good;
    wrongTag[2] = 'X';
    // The tag byte is not checked.
    EXPECT_TRUE(ReadFilterFile(wrongTag));
    std::vector<uint8_t> level98 = good;
    level98[6] = 98;
    EXPECT_FALSE(ReadFilterFile(level98));
    std::vector<uint8_t> version6 = good;
    version6[4] = 6;
    EXPECT_FALSE(ReadFilterFile(version6));
    // Fifteen bytes are less than the 16-byte header, so the file is refused.
    EXPECT_FALSE(ReadFilterFile(std::vector<uint8_t>(good.begin(), good.begin() + 15)));
    EXPECT_FALSE(LoadFilters("Missing.cfg"));
    // A failed load drops the two user filters and keeps only the edition filters.
    EXPECT_EQ(FilterList().size(), 3u); // only the predefined filters
}

TEST_F(FilterFileOnDisk, DamagedFileIsSetAsideAndTheOlderCopyLoads)
{
    ASSERT_TRUE(SaveFilters(false));
    // The second save copies the first file to Filter.old, so the backup holds the same filters.
    ASSERT_TRUE(SaveFilters(false)); // now "Filter.old" holds the same filters
    std::vector<uint8_t> damaged = *file("Filter.cfg");
    damaged.resize(damaged.size() - 1);
    EXPECT_TRUE(WriteFileBytes(dir_.path() / "Filter.cfg", damaged));

    // The damaged file is renamed to Filter.bad, and the load falls back to Filter.old.
    EXPECT_TRUE(LoadFiltersAtStartUp());
    EXPECT_EQ(FilterList().size(), 5u);
    EXPECT_FALSE(file("Filter.cfg"));
    EXPECT_EQ(*file("Filter.bad"), damaged);

    // The next save writes "Filter.cfg" again and leaves the good "Filter.old" alone.
    std::vector<uint8_t> older = *file("Filter.old");
    // No Filter.cfg exists, so this save has nothing to move over the good Filter.old.
    ASSERT_TRUE(SaveFilters(false));
    EXPECT_EQ(*file("Filter.old"), older);
    EXPECT_TRUE(file("Filter.cfg"));
}

TEST_F(FilterFileOnDisk, LowDiskSpaceGivesUpTheSave)
{
    // 19999 free bytes is taken as too little, and the box's default Cancel gives up the save.
    SetFreeSpaceHook([] { return std::optional<uint64_t>(19999); });
    test::FakeMessageBox box; // Cancel, the default answer
    EXPECT_FALSE(SaveFilters(false));
    EXPECT_FALSE(file("Filter.cfg"));
    EXPECT_EQ(FilterList().size(), 5u);
}

// A filter edit is written when its command ends, as the next start reads it, and the list stays in
// memory. On a nearly full disk the one question is the command's only word on Filter.cfg; a Cancel
// leaves it unsaved, so the next command writes it; a refused save is told once.
TEST_F(FilterFileOnDisk, AnEditIsKeptWhenItsCommandEndsAndEachFailureIsToldOnce)
{
    test::FakeMessageBox boxes;
    KeepCoreStores();
    TheStoreKeeper().start();
    // Finds a user filter that has at least two criteria to edit.
    const auto edited = std::find_if(FilterList().begin(), FilterList().end(),
                                     [](const auto& f) { return !f->readOnly() && f->criteria.size() > 1; });
    ASSERT_NE(edited, FilterList().end());
    const size_t at = size_t(edited - FilterList().begin());
    (*edited)->criteria[1].lower = 9.0f;
    // The end of the command writes the changed filter store to Filter.cfg.
    KeepChangedStores();
    EXPECT_EQ(FilterList().size(), 5u);
    ASSERT_TRUE(file("Filter.cfg"));
    ASSERT_TRUE(LoadFilters("Filter.cfg"));
    EXPECT_EQ(FilterList()[at]->criteria[1].lower, 9.0f);
    EXPECT_EQ(CurrentFilter(), FilterList()[4].get());
    EXPECT_TRUE(boxes.shown().empty());

    FilterList()[at]->criteria[1].lower = 8.0f;
    SetFreeSpaceHook([] { return std::optional<uint64_t>(19999); });
    KeepChangedStores(); // Cancel, the default answer
    SetFreeSpaceHook({});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(TheStoreKeeper().unsaved(), std::vector<std::string>{kFiltersStore});
    // A store given up at the low-space question is not written again within the same command.
    TheStoreKeeper().newCommand(); // a store given up at the question waits for the user's next command

    // Every save fails at its write step. Only one message is added over two attempts, so a
    // failure is reported once.
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    KeepChangedStores();
    KeepChangedStores();
    SetSaveFaultHook({});
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "Unable to save Filter.cfg. The previous file has been kept.");

    // With the hooks cleared, this command writes the pending edit and nothing is left unsaved.
    KeepChangedStores();
    EXPECT_TRUE(TheStoreKeeper().unsaved().empty());
    ASSERT_TRUE(LoadFilters("Filter.cfg"));
    EXPECT_EQ(FilterList()[at]->criteria[1].lower, 8.0f);
}

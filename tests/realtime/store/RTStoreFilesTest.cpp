// The intraday files: history names, the index in every minor format, day files of every version,
// tick blocks, damaged counts, sizes, purges, the backup, the recording and the sample dumps.
#include "realtime/store/RTStoreFiles.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/ExtraRecords.h"
#include "core/ReadersWriterLock.h"
#include "platform/ByteOrder.h"
#include "realtime/IntradayState.h"
#include "realtime/store/RTDaySummary.h"
#include "support/FakeMessageBox.h"
#include "tests/realtime/store/RTStoreFixture.h"

#include <sys/stat.h>

namespace qv {
namespace {

using test::kFri4;
using test::kMon7;
using test::kTue8;
using test::kWed9;

// Reads a file image as the day-file reader reads a file.
RTFileReader ReaderOf(const std::vector<uint8_t>& image)
{
    // The reader keeps a reference to the image, so the vector must outlive every reader made from
    // it; each caller here passes a vector that lives through its parse.
    return [&image](uint64_t at, size_t n, uint8_t* out) {
        // A read that ends past the image fails instead of copying. For example, on a 12-byte
        // image a read at 10 of 4 bytes needs bytes 10 to 13, so it returns false and leaves the
        // output untouched.
        if (at + n > image.size())
            return false;
        std::copy_n(image.begin() + at, n, out);
        return true;
    };
}

TEST(RTHistoryNameTest, OnlyWeekdayFilesOfTheRightShapeAreDays)
{
    // Each name is paired with the day it must yield, and 0 means the name is refused. The
    // accepted cases show that the prefix and extension match whatever their letter case.
    struct Case {
        const char* name;
        PackedDate day;
    } cases[] = {
        {"Hist261207.dat", kMon7},  {"HIST261207.DAT", kMon7},  {"Hist261207.Dat", kMon7},
        {"Hist261205.dat", 0},      // a Saturday
        {"Hist2612070.dat", 0},     // 15 characters
        {"Hist26120.dat", 0},       {"Hist26a207.dat", 0},      {"Xist261207.dat", 0},
        {"Hist261207.txt", 0},      {"Hist261332.dat", 0},      {"Hist280103.dat", 0}, // beyond 2027
    };
    // The name is streamed with each failure, so a refused or misread case shows which spelling
    // caused it.
    for (const Case& c : cases)
        EXPECT_EQ(RTHistoryFileDay(c.name), c.day) << c.name;
    // The writer produces the mixed-case spelling, which is one of the forms the reader accepts
    // above.
    EXPECT_EQ(RTHistoryFileName(kMon7), "Hist261207.dat");
}

class RTFilesTest : public test::RTStoreTest {};

TEST_F(RTFilesTest, TheScanTakesDaysInOrderWithTheirSizes)
{
    WriteDay(MakeDay(kTue8, {0x4001}));
    WriteDay(MakeDay(kFri4, {0x4001, 0x4002}));
    // A Saturday name and a 15-character name sit in the day folder but are not days. They must
    // stay out of both the day list and the byte total.
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT" / "Hist261205.dat", std::vector<uint8_t>(300)));
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT" / "Hist2612080.dat", std::vector<uint8_t>(300)));
    ScanRTHistoryFiles();
    const RTStore& s = TheRTStore();
    // The two days were written newest last but come back oldest first, so the scan sorts by day
    // rather than keeping folder order.
    EXPECT_EQ(s.days, (std::vector<PackedDate>{kFri4, kTue8}));
    EXPECT_EQ(s.latestDay, kTue8);
    // Only the two real day files are summed, so any of the 300-byte stray files counted by the
    // scan would break this total.
    uint64_t expected = std::filesystem::file_size(dir.path() / "data" / "RT" / "Hist261204.dat") +
                        std::filesystem::file_size(dir.path() / "data" / "RT" / "Hist261208.dat");
    EXPECT_EQ(s.historyBytes, expected);
}

// Today's day and a backfilled day live in memory only (the program writes no day files): the
// purge dialog's size query and list, and a new day's freeing of older records, keep them listed
// and held, so that charts still find them.
TEST_F(RTFilesTest, DaysHeldInMemoryStayListedWhateverRescansTheFolder)
{
    WriteDay(MakeDay(kFri4, {0x4001}));
    ScanRTHistoryFiles();
    // With true the call yields a day that has no file behind it, held in memory only.
    ASSERT_NE(GetRTDay(kMon7, true), nullptr);  // a backfilled day
    ASSERT_NE(GetRTDay(kWed9, true), nullptr);  // today, the head of the chain
    ASSERT_NE(GetRTDay(kFri4, false), nullptr); // a stored day, loaded from its file
    const std::vector<PackedDate> all = {kFri4, kMon7, kWed9};
    int64_t size = 0;
    int32_t days = 0;
    // Zero size and zero days ask for the whole history, as the size table further down shows.
    // Here the query must also leave the memory-only days in the list.
    GetRTHistorySize(size, days);
    EXPECT_EQ(TheRTStore().days, all) << "after the size query";
    EXPECT_EQ(days, 3);
    std::vector<PackedDate> listed;
    for (const auto& [day, bytes] : ListRTHistory())
        listed.push_back(day);
    EXPECT_EQ(listed, all) << "the purge dialog's list";
    EXPECT_EQ(TheRTStore().latestDay, kWed9);
    // Freeing older records and then rescanning the folder would lose days that have no file,
    // unless both steps keep what memory still holds.
    PurgeOldRTDays(false);
    ScanRTHistoryFiles();
    EXPECT_EQ(TheRTStore().days, all) << "after older records were freed";
    EXPECT_EQ(CurrentRTDay()->day, kWed9);
    EXPECT_NE(GetRTDay(kMon7, false), nullptr) << "the backfilled day is still held";
    // Age 0 is the newest day, which here is the memory-only today.
    EXPECT_EQ(GetRTDayOfAge(0)->day, kWed9);
}

TEST_F(RTFilesTest, EveryIndexFormatReadsBack)
{
    // The fixture table gets keys 0x4005 and 0x4001, and the instrument below adds a third key,
    // which is why three keys are expected.
    MakeDay(kMon7, {0x4005, 0x4001});
    dev::IntradayShareSpec instrument{MakeRTKey(1, 0x7F03), Prices(80.0f), "HRB", "Harbourline Energy"};
    dev::MakeIntradayDay(kMon7, table, {instrument});
    // The brace values are major, minor and build, as the refusal messages further down show. Only
    // the minor varies here, through 0 to 3.
    for (uint8_t minor = 0; minor <= 3; ++minor) {
        RTIndexHeader h;
        auto parsed = ParseRTIndex(dev::RtIndexImage(table, kMon7, 1, 5000, {1, minor, 1010}), &h);
        ASSERT_TRUE(parsed) << int(minor);
        EXPECT_EQ(h.minor, minor);
        EXPECT_EQ(h.latestDay, kMon7);
        // Only minor 2 and above carry the history byte count; the two earlier minors read it back
        // as 0.
        EXPECT_EQ(h.historyBytes, minor < 2 ? 0u : 5000u);
        EXPECT_EQ(parsed->keyCount, 3);
        // Slot 0 must hold 0x4001 although 0x4005 was listed first.
        EXPECT_EQ(parsed->KeyAtSlot(0), MakeRTKey(0, 0x4001));
        EXPECT_EQ(parsed->KeyAtSlot(2), MakeRTKey(1, 0x7F03));
        const RTInstrument* x = parsed->Instrument(parsed->keys[2].instrument);
        ASSERT_NE(x, nullptr) << int(minor);
        EXPECT_EQ(parsed->NameAt(x->longName), "Harbourline Energy");
        EXPECT_FLOAT_EQ(x->previousClose, 80.0f * 0.99f);
    }
}

TEST_F(RTFilesTest, RefusedIndexesAndDamagedCounts)
{
    MakeDay(kMon7, {0x4001, 0x4002, 0x4003});
    // A valid image that each case below copies and damages in one place.
    auto image = dev::RtIndexImage(table, kMon7, 1, 0);
    EXPECT_FALSE(ParseRTIndex(dev::RtIndexImage(table, kMon7, 1, 0, {2, 3, 1010}))) << "major format 2";
    EXPECT_FALSE(ParseRTIndex(dev::RtIndexImage(table, kMon7, 1, 0, {1, 3, 1009}))) << "build below 1010";
    // Dropping even the last byte of the table must refuse the whole index.
    EXPECT_FALSE(ParseRTIndex(std::span(image).first(image.size() - 1))) << "a table cut short";

    auto low = image;
    StoreU16(low.data() + 56 + 2, 1); // key capacity below the count
    auto parsed = ParseRTIndex(low);
    ASSERT_TRUE(parsed);
    // A capacity stored below the key count is not refused: the parser raises it to at least the
    // count, and the last key is still found.
    EXPECT_GE(parsed->keyCapacity, parsed->keyCount);
    EXPECT_TRUE(FindRTKeySlot(*parsed, MakeRTKey(0, 0x4003)).found);

    auto bad = image;
    size_t keysAt = 56 + 64;
    StoreU16(bad.data() + keysAt + 4, 40);                   // an instrument number past the records
    StoreU32(bad.data() + keysAt + 3 * 8, 7);                // a slot naming no entry
    parsed = ParseRTIndex(bad);
    ASSERT_TRUE(parsed);
    // An instrument number past the records is replaced by kRTNoInstrument rather than refusing
    // the index.
    EXPECT_EQ(parsed->keys[0].instrument, kRTNoInstrument);
    for (uint16_t s : {0x4001, 0x4002, 0x4003})
        EXPECT_TRUE(FindRTKeySlot(*parsed, MakeRTKey(0, s)).found) << "the slot index is rebuilt";
}

TEST_F(RTFilesTest, TheIndexFallsBackToTheBackupAndThenToDefaults)
{
    MakeDay(kMon7, {0x4001});
    auto good = dev::RtIndexImage(table, kMon7, 1, 0);
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT.old", good));
    // Thirty bytes of 0xFF are refused as an index, so the load falls back to RT.old and gets its
    // one key.
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT.dat", std::vector<uint8_t>(30, 0xFF)));
    LoadRTIndex();
    EXPECT_EQ(TheRTStore().table.keyCount, 1);

    BackupRTIndex();
    EXPECT_EQ(ReadFileBytes(dir.path() / "data" / "RT.old", UINT64_MAX), good) << "a refused index does not replace the backup";

    // With the main file unreadable and no backup, the load starts from defaults: no keys and room
    // for 1000.
    std::filesystem::remove(dir.path() / "data" / "RT.old");
    ResetRTStore();
    LoadRTIndex();
    EXPECT_EQ(TheRTStore().table.keyCount, 0);
    EXPECT_EQ(TheRTStore().table.keyCapacity, 1000);

    // Once RT.dat is valid, the backup copies it byte for byte over RT.old.
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT.dat", good));
    BackupRTIndex();
    EXPECT_EQ(ReadFileBytes(dir.path() / "data" / "RT.old", UINT64_MAX), good);
}

TEST_F(RTFilesTest, LoadingTheIndexOpensTheLatestStoredDay)
{
    WriteDay(MakeDay(kFri4, {0x4001}));
    WriteDay(MakeDay(kMon7, {0x4001, 0x4002}));
    WriteIndex();
    LoadRTIndex();
    // Asked for day 0, the call yields the day that loading the index opened, which must be the
    // later of the two stored days.
    RTDayRecord* current = GetRTDay(0, false);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->day, kMon7);
    // The count of two shows the entries came from kMon7's file, not kFri4's single-entry file.
    EXPECT_EQ(current->entries.size(), 2u);
    EXPECT_EQ(TheRTStore().newestDaySeen, kMon7);
    EXPECT_EQ(TheRTStore().dayChain.size(), 1u) << "older days stay on disk until asked for";
}

// Every version's entries and ticks read back; versions 0-3 take the pound flag from the fixed list.
TEST_F(RTFilesTest, DayFilesOfEveryVersionReadBack)
{
    RTDayRecord day = MakeDay(kMon7, {0x4001, 0x4002});
    day.entries[1].key = 0x0000077B; // a key of the pound list
    // A four-slot map with two values set must read back unchanged in every version.
    day.slotMap.assign(4, 0);
    day.slotMap[0] = 1;
    day.slotMap[1] = 2;
    // The coverage bytes and the three extra bytes survive only from version 2 on; versions 0 and
    // 1 read both back empty.
    day.coverage.assign(kRTCoverageBytes, 0x5A);
    day.extra = {1, 2, 3};
    for (uint8_t version = 0; version <= 5; ++version) {
        auto image = dev::RtDayFileImage(day, version);
        RTFileReader read = ReaderOf(image);
        auto back = ParseRTDayFile(read, image.size());
        ASSERT_TRUE(back) << int(version);
        EXPECT_EQ(back->version, version);
        EXPECT_EQ(back->day, kMon7);
        ASSERT_EQ(back->entries.size(), 2u);
        EXPECT_EQ(back->slotMap, day.slotMap);
        EXPECT_EQ(back->coverage.size(), version >= 2 ? kRTCoverageBytes : 0u);
        EXPECT_EQ(back->extra.size(), version >= 2 ? 3u : 0u);
        for (size_t i = 0; i < 2; ++i) {
            RTDayShareEntry& e = back->entries[i];
            const RTDayShareEntry& w = day.entries[i];
            EXPECT_EQ(e.key, w.key);
            EXPECT_EQ(e.tickCount, w.tickCount);
            // In every version the capacity reads back as the tick count plus one, just as the 50
            // words below become 51.
            EXPECT_EQ(e.tickCapacity, w.tickCount + 1);
            EXPECT_EQ(e.streamOffset, w.streamOffset) << int(version);
            EXPECT_EQ(e.registers[0], w.registers[0]);
            EXPECT_EQ(e.classes[4], w.classes[4]);
            // Parsing loads neither the summary nor the ticks. Only version 0 marks entries for a
            // summary rebuild.
            EXPECT_EQ(e.loadFlags & (kRTLoadSummary | kRTLoadAllTicks), 0);
            EXPECT_EQ(bool(e.loadFlags & kRTLoadRebuildSummary), version == 0);
            // The first entry's key 0x4001 is not on the pound list, so its flag stays clear in
            // every version.
            EXPECT_EQ(bool(e.loadFlags & kRTLoadPounds), version <= 3 && i == 1) << int(version);
            // A full tick load returns 0 on success. The ticks are then compared word for word, up
            // to the written count.
            ASSERT_EQ(LoadRTShareTicks(read, image.size(), e, kRTLoadAllTicks), 0);
            EXPECT_TRUE(std::equal(w.ticks.begin(), w.ticks.begin() + w.tickCount, e.ticks.begin())) << int(version);
        }
    }
}

TEST_F(RTFilesTest, OldEntriesMapFieldByField)
{
    // One 72-byte entry of a version-2 file, every mapped field distinct.
    std::vector<uint8_t> image(256 + 72 + 2 + 1 + 2, 0);
    // Byte 5 is the version, the same byte the damaged-file test sets to 9 to make the file
    // refused.
    image[5] = 2;
    StoreU16(image.data() + 8, kMon7);
    StoreU16(image.data() + 10, 1);
    StoreU32(image.data() + 20, 1);
    StoreU32(image.data() + 216, 256 + 72 + 2 + 1);
    uint8_t* e = image.data() + 256;
    // Bytes 1 to 24 make every field over this span distinct. The key at 0 to 3 reads 0x04030201,
    // and register 3 at 20 to 23 reads 0x18171615.
    for (int i = 0; i < 24; ++i)
        e[i] = uint8_t(i + 1);
    e[24] = 0xE1;                      // exchange
    e[25] = 0x21;                      // flags
    StoreU16(e + 26, 0xBEEF);          // seventh register
    StoreU32(e + 28, 0x44332211);      // byte, classes 1, 2, 7
    e[32] = 0x55;
    e[33] = 0x66;
    e[34] = 0x77;                      // second source
    // With no tick block, the word count is still read as 50, and the capacity becomes 51.
    StoreU32(e + 36, 0);               // no tick block
    StoreU32(e + 44, 50);              // tick words
    e[48] = 1;                         // kept
    StoreU16(e + 60, 36);
    StoreU16(image.data() + 256 + 72, 1);
    RTFileReader read = ReaderOf(image);
    auto day = ParseRTDayFile(read, image.size());
    ASSERT_TRUE(day);
    const RTDayShareEntry& x = day->entries[0];
    EXPECT_EQ(x.key, 0x04030201u);
    EXPECT_EQ(x.registers[3], 0x18171615u);
    EXPECT_EQ(x.seventhRegister, 0xBEEF);
    EXPECT_EQ(x.bitsInLastWord, 0x11);
    EXPECT_EQ(x.classes[0], 0x22);
    EXPECT_EQ(x.classes[2], 0x44);
    EXPECT_EQ(x.classes[3], 0x55);
    EXPECT_EQ(x.classes[4], 0x66);
    EXPECT_EQ(x.exchange, 0xE1);
    EXPECT_EQ(x.source, 0x77);
    // 0x21 sets only bits 0 and 5, so clearing bits 1 and 4 leaves the stored byte unchanged.
    EXPECT_EQ(x.flags, 0x21) << "bits 1 and 4 cleared";
    EXPECT_EQ(x.keptMarker, 1);
    EXPECT_EQ(x.tickCount, 50u);
    EXPECT_EQ(x.tickCapacity, 51u);
    EXPECT_EQ(x.streamOffset, 36);
}

TEST_F(RTFilesTest, ShortBlocksWithoutAMarkerCarryNoTicks)
{
    RTDayRecord day = MakeDay(kMon7, {0x4001, 0x4002, 0x4003});
    // Entries 0 and 1 have the same 37-word length, but only entry 1 carries the kept marker;
    // entry 2 is one word longer without a marker.
    day.entries[0].tickCount = 37;  // the summary and one word
    day.entries[1].tickCount = 37;
    day.entries[1].keptMarker = 1;
    day.entries[2].tickCount = 38;
    WriteDay(day);
    auto back = LoadRTDayFile(kMon7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entries[0].tickCount, 0u);
    EXPECT_EQ(back->entries[0].fileOffset, 0u);
    // Entry 0 was left with no block, so asking for its summary returns -1.
    EXPECT_EQ(LoadRTShareTicks(*back, back->entries[0], nullptr, kRTLoadSummary), -1);
    EXPECT_EQ(back->entries[1].tickCount, 37u);
    EXPECT_EQ(back->entries[2].tickCount, 38u);
    // Only entries 1 and 2 still have blocks, so two summaries load.
    EXPECT_EQ(LoadRTDaySummaries(*back), 2) << "the two entries with blocks";
    EXPECT_TRUE(back->entries[2].HasSummary());
    EXPECT_EQ(back->entries[2].loadFlags & kRTLoadAllTicks, 0) << "the summary alone";
}

TEST_F(RTFilesTest, TickBlocksThatDoNotFitAreNotRead)
{
    RTDayRecord day = MakeDay(kMon7, {0x4001});
    auto image = dev::RtDayFileImage(day);
    RTFileReader read = ReaderOf(image);
    auto back = ParseRTDayFile(read, image.size());
    ASSERT_TRUE(back);
    RTDayShareEntry e = back->entries[0];
    // Each case puts its offset and count on a copy of a good entry, so only these two fields
    // decide the result.
    struct Case {
        uint32_t offset, count;
        uint16_t kind;
        int result;
    } cases[] = {
        {0, 100, kRTLoadAllTicks, -1},                       // no block
        {e.fileOffset, e.tickCount, kRTLoadSummary, 0},
        {e.fileOffset, e.tickCount + 1, kRTLoadAllTicks, -1}, // one word past the end
        {0xFFFFFFF0u, 0x40000000u, kRTLoadAllTicks, -1},     // wraps in 32 bits
        {e.fileOffset, 20, kRTLoadSummary, -1},               // too short for a summary
        {e.fileOffset, 20, kRTLoadAllTicks, 0},
    };
    for (const Case& c : cases) {
        RTDayShareEntry x = e;
        x.fileOffset = c.offset;
        x.tickCount = c.count;
        EXPECT_EQ(LoadRTShareTicks(read, image.size(), x, c.kind), c.result) << c.offset << " " << c.count;
        // Even the 20-word full load that succeeds must leave at least kRTSummaryWords words in
        // the tick buffer.
        if (c.result == 0) {
            EXPECT_GE(x.ticks.size(), kRTSummaryWords);
        }
    }
}

TEST_F(RTFilesTest, DamagedDayFilesAreRefusedOrBounded)
{
    RTDayRecord day = MakeDay(kMon7, {0x4001, 0x4002});
    auto image = dev::RtDayFileImage(day);
    auto parse = [](const std::vector<uint8_t>& bytes) { return ParseRTDayFile(ReaderOf(bytes), bytes.size()); };
    auto many = image;
    // Byte 10 is the entry count. 60000 entries cannot fit in this image, so the file is refused.
    StoreU16(many.data() + 10, 60000);
    EXPECT_FALSE(parse(many)) << "entries past the end";
    auto version = image;
    version[5] = 9;
    EXPECT_FALSE(parse(version));
    // The first 100 bytes alone are too short for the header and are refused.
    EXPECT_FALSE(parse(std::vector<uint8_t>(image.begin(), image.begin() + 100)));
    auto slotBytes = image;
    // A huge slot byte count does not refuse the file: the map is bounded by the file's size, at
    // two bytes a value.
    StoreU32(slotBytes.data() + 20, 0x7FFFFFFF);
    StoreU16(slotBytes.data() + 256 + 2 * 88, 9); // a map value past the entries
    auto bounded = parse(slotBytes);
    ASSERT_TRUE(bounded);
    EXPECT_LE(bounded->slotMap.size() * 2, slotBytes.size());
    // The map value 9 names no entry, so it reads back as 0.
    EXPECT_EQ(bounded->slotMap[0], 0);
    auto extra = image;
    // An extra size that cannot fit drops the extra bytes instead of refusing the day.
    StoreU32(extra.data() + 232, 0xFFFFFF00u);
    auto noExtra = parse(extra);
    ASSERT_TRUE(noExtra);
    EXPECT_TRUE(noExtra->extra.empty());
}

// A day file cut short (a tick block past its end) is refused whole: the start that meets it sets it
// aside as it was and tells of it once; the store goes on without it.
TEST_F(RTFilesTest, ADayFileCutShortIsSetAsideAndToldOnce)
{
    test::FakeMessageBox boxes;
    std::vector<uint8_t> image = dev::RtDayFileImage(MakeDay(kMon7, {0x4001, 0x4002}));
    auto whole = ParseRTDayFile(ReaderOf(image), image.size());
    ASSERT_TRUE(whole);
    // An entry with a nonzero offset owns a tick block, so cutting the file there leaves that
    // block past the end.
    auto ticked = std::find_if(whole->entries.begin(), whole->entries.end(),
                               [](const RTDayShareEntry& e) { return e.fileOffset != 0; });
    ASSERT_NE(ticked, whole->entries.end());
    // Keeping only 4 bytes past the block's start leaves the block incomplete, which the parse
    // must refuse.
    image.resize(size_t(ticked->fileOffset) + 4);
    EXPECT_FALSE(ParseRTDayFile(ReaderOf(image), image.size())) << "a tick block cut short";

    const std::filesystem::path file = dir.path() / "data" / "RT" / RTHistoryFileName(kMon7);
    ASSERT_TRUE(WriteFileBytes(file, image));
    WriteIndex();
    // The store is reset so that the index load meets the damaged file as a program start would.
    ResetRTStore();
    LoadRTIndex();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Hist261207.dat is damaged: Quorvantis could read none of its intraday trades.\n\n"
                                "The whole file has been kept unchanged as Hist261207.bad.");
    // The .bad copy holds exactly the cut bytes, and the original name no longer exists.
    EXPECT_EQ(ReadFileBytes(dir.path() / "data" / "RT" / "Hist261207.bad", UINT64_MAX), image);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The day is still served, with no entries, so callers get an empty day rather than null.
    EXPECT_EQ(GetRTDay(kMon7, false)->entries.size(), 0u) << "the day goes on empty";
    // A second telling shows no new box, since the first one already reported this file.
    TellRefusedRTDays();
    EXPECT_EQ(boxes.texts().size(), 1u) << "told once";
}

// A pipe in a store file's place reads as a file that is not there: the index falls back to its
// backup, and the day is not loaded, without waiting on the pipe.
TEST_F(RTFilesTest, APipeInAStoreFilesPlaceIsRefused)
{
    test::FakeMessageBox boxes;
    MakeDay(kMon7, {0x4001});
    ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT.old", dev::RtIndexImage(table, kMon7, 1, 0)));
    // A blocking read-only open of a FIFO waits for a writer, so both files must be refused
    // without being opened that way.
    ASSERT_EQ(::mkfifo((dir.path() / "data" / "RT.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir.path() / "data" / "RT" / RTHistoryFileName(kMon7)).c_str(), 0600), 0);
    ResetRTStore();
    LoadRTIndex();
    // The count of 1 can only come from RT.old, since RT.dat is a pipe.
    EXPECT_EQ(TheRTStore().table.keyCount, 1) << "from the backup";
    EXPECT_FALSE(LoadRTDayFile(kMon7));
    TellRefusedRTDays();
    ASSERT_FALSE(boxes.texts().empty());
    // rfind at position 0 checks that the last message begins with this text.
    EXPECT_EQ(boxes.texts().back().rfind("Hist261207.dat is damaged", 0), 0u) << boxes.texts().back();
    RTDayRecord day = MakeDay(kMon7, {0x4001});
    // An offset of 256 makes both loads go to the day file, which is the pipe. Neither load may
    // succeed.
    day.entries[0].fileOffset = 256;
    EXPECT_EQ(LoadRTDaySummaries(day), 0);
    EXPECT_EQ(LoadRTShareTicks(day, day.entries[0], nullptr, kRTLoadSummary), -1);
}

TEST_F(RTFilesTest, HistorySizesInEveryMode)
{
    // Each file is (d % 7 + 1) × 4096 bytes, so its size in KB is (d % 7 + 1) × 4, which is what
    // kb returns.
    for (PackedDate d : {kFri4, kMon7, kTue8, kWed9})
        ASSERT_TRUE(WriteFileBytes(dir.path() / "data" / "RT" / RTHistoryFileName(d), std::vector<uint8_t>(size_t(d % 7 + 1) * 4096)));
    auto kb = [](PackedDate d) { return int64_t(d % 7 + 1) * 4; };
    // Days of 0 measure everything. A negative count takes that many oldest days. A date takes the
    // days from it on. A byte size counts oldest days while their total stays below it: one byte
    // over Fri+Mon's bytes takes both, and exactly their bytes takes Fri alone.
    struct Case {
        int64_t size;
        int32_t days;
        int64_t sizeOut;
        int32_t daysOut;
    } cases[] = {
        {0, 0, kb(kFri4) + kb(kMon7) + kb(kTue8) + kb(kWed9), 4},
        {0, -2, kb(kFri4) + kb(kMon7), -2},
        {0, kTue8, kb(kTue8) + kb(kWed9), kTue8},
        {(kb(kFri4) + kb(kMon7)) * 1024 + 1, 0, kb(kFri4) + kb(kMon7), 2},
        {(kb(kFri4) + kb(kMon7)) * 1024, 0, kb(kFri4), 1},
    };
    for (const Case& c : cases) {
        int64_t size = c.size;
        int32_t days = c.days;
        GetRTHistorySize(size, days);
        EXPECT_EQ(size, c.sizeOut) << c.size << " " << c.days;
        EXPECT_EQ(days, c.daysOut) << c.size << " " << c.days;
    }
}

TEST_F(RTFilesTest, PurgesAskKeepTheNewestDayAndDeleteTheOldest)
{
    for (PackedDate d : {kFri4, kMon7, kTue8})
        WriteDay(MakeDay(d, {0x4001}));
    WriteIndex();
    LoadRTIndex();
    // An active share holding one day block, so the test can check that a real purge clears it.
    RTActiveShare* a = CreateRTActiveShare(ShareRef{nullptr, 0, 0x4001});
    a->days.push_back(std::make_unique<RTShareDayBlock>());
    test::FakeMessageBox box;

    // Answering No leaves all three days in place.
    box.queue(MsgAnswer::No);
    PurgeRTHistory(1, false, 1);
    EXPECT_EQ(TheRTStore().days.size(), 3u);

    box.queue(MsgAnswer::Yes);
    PurgeRTHistory(3, true, 3);
    EXPECT_EQ(TheRTStore().days.size(), 3u) << "keeping every day deletes nothing";
    EXPECT_EQ(box.texts().back(), "Intraday auto purge - Do you wish to purge the share history down to 3 days?");

    // kFri4 is loaded first, so the purge must also drop it from memory.
    GetRTDay(kFri4, false);
    box.queue(MsgAnswer::Yes);
    // Keeping two days deletes only the oldest, kFri4, both its file and its memory copy.
    PurgeRTHistory(2, false, 2);
    EXPECT_EQ(TheRTStore().days, (std::vector<PackedDate>{kMon7, kTue8}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "RT" / RTHistoryFileName(kFri4)));
    EXPECT_EQ(TheRTStore().dayChain.size(), 1u) << "the deleted day left memory too";
    EXPECT_TRUE(a->days.empty());

    box.queue(MsgAnswer::Yes);
    PurgeRTHistory(0, false, 0);
    EXPECT_EQ(TheRTStore().days, (std::vector<PackedDate>{kTue8})) << "the newest day is never purged";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "RT" / RTHistoryFileName(kTue8)));

    // Nothing while a backfill runs (step 8 and above), even with the engine running.
    RTConnectionStep() = 8;
    RTEngineState = 1;
    // The count of boxes shown must not change, which proves no question was asked.
    size_t asked = box.shown().size();
    PurgeRTHistory(0, false, 0);
    EXPECT_EQ(box.shown().size(), asked);
    // The step and state are reset so that later tests start from an idle engine.
    RTConnectionStep() = 0;
    RTEngineState = 0;
}

TEST_F(RTFilesTest, RecordingsAndSamplesAreWrittenWhole)
{
    RTStore& s = TheRTStore();
    s.recording = true;
    s.recordingBuffer = {1, 2, 3, 4, 5};
    // The bytes are saved to Demo.dat, as the Empty case below checks.
    EXPECT_EQ(StopRecordingRT(), RTRecordingEnd::Saved);
    EXPECT_FALSE(s.recording);
    EXPECT_TRUE(s.recordingBuffer.empty());
    // Playback reads back the same five bytes, with a pace of 32.
    ASSERT_TRUE(LoadPlaybackRT());
    EXPECT_EQ(s.playbackBuffer, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.playbackPace, 32u);
    // A recording that received nothing leaves the one before as it was.
    s.recording = true;
    EXPECT_EQ(StopRecordingRT(), RTRecordingEnd::Empty);
    EXPECT_FALSE(s.recording);
    EXPECT_EQ(ReadFileBytes(dir.path() / "Demo.dat", UINT64_MAX), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    std::filesystem::remove(dir.path() / "Demo.dat");
    // With Demo.dat gone, the playback load fails, clears playback, and puts RTEngineState back to
    // 0.
    RTEngineState = 1;
    EXPECT_FALSE(LoadPlaybackRT());
    EXPECT_FALSE(s.playback);
    EXPECT_EQ(RTEngineState, 0);

    // Values are stored in little-endian order: 0x01020304 becomes 04 03 02 01 and 7 becomes 07 00
    // 00 00. The file takes the sample's index, 03.
    s.samples[3] = {0x01020304, 7};
    DumpRTSamples();
    EXPECT_EQ(ReadFileBytes(dir.path() / "Sample03.dat", UINT64_MAX), (std::vector<uint8_t>{4, 3, 2, 1, 7, 0, 0, 0}));
    // An empty sample writes no file, and a dumped sample is emptied.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Sample00.dat"));
    EXPECT_TRUE(s.samples[3].empty());
}

TEST_F(RTFilesTest, WithTheRealTimeOptionInstrumentsBecomeExtraItems)
{
    dev::IntradayShareSpec nvx{MakeRTKey(0, 0x7F01), Prices(120.0f), "NVX", "Novarex Holdings"};
    WriteDay(dev::MakeIntradayDay(kMon7, table, {nvx}));
    WriteIndex();
    // The store is rebuilt from the written files. With the option off, no extra record is made.
    DestroyRTStoreObjects();
    InitRTStore();
    EXPECT_FALSE(ExtraRecordExists(0x7F01)) << "the option is off";
    CloseRTStore();
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
    InitRTStore();
    EXPECT_TRUE(ExtraRecordExists(0x7F01));
    // Instrument 1, the one written above, is marked as registered.
    EXPECT_EQ(TheRTStore().table.instruments[1].registeredExtra, 1);
    // The extra record is removed so that later tests do not find it.
    RemoveExtraRecord(0x7F01);
    CloseRTStore();
}

TEST_F(RTFilesTest, CloseDumpsTheSamplesAndFreesTheStore)
{
    WriteDay(MakeDay(kMon7, {0x4001}));
    WriteIndex();
    DestroyRTStoreObjects();
    InitRTStore();
    EXPECT_TRUE(RTStoreExists());
    EXPECT_TRUE(IntradayStoreLock().Exists());
    EXPECT_TRUE(NewsLock().Exists());
    // One value in sample 0 gives close something to dump into Sample00.dat.
    TheRTStore().samples[0] = {9};
    CloseRTStore();
    EXPECT_FALSE(RTStoreExists());
    EXPECT_FALSE(IntradayStoreLock().Exists());
    // Closing clears the lock flag as well as the lock objects.
    EXPECT_EQ(IntradayLockFlag, 0);
    EXPECT_TRUE(TheRTStore().dayChain.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Sample00.dat"));
}

} // namespace
} // namespace qv

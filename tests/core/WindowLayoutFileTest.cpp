// Tests of "View.cfg" and the older "Views.cfg": the window layouts on disk.
#include "core/WindowLayoutFile.h"

#include "core/ConfigRecords.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakeMessageBox.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace qv;

namespace {

// Fills every byte with seed plus its index (wrapping at 256) so that records from different seeds
// differ. It then stores the view kind at offset 20 and the right and bottom edges at offsets 80
// and 84. A right edge of 0 is used below as a window with no usable rectangle.
LayoutWindowRecord Record(uint8_t seed, uint32_t viewKind = 1, int32_t right = 400, int32_t bottom = 300)
{
    LayoutWindowRecord r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(seed + i);
    StoreU32(r.data() + 20, viewKind);
    StoreI32(r.data() + 80, right);
    StoreI32(r.data() + 84, bottom);
    return r;
}

// Slot k gets k % 4 windows and the name "Layout name k". The single-window slot is then given one
// record of view kind 3, and the current layout is 5.
WindowLayoutSet SampleSet()
{
    WindowLayoutSet set;
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        set.layouts[slot].name = "Layout name " + std::to_string(slot);
        for (int w = 0; w < slot % 4; ++w)
            set.layouts[slot].windows.push_back(Record(uint8_t(slot * 16 + w)));
    }
    set.layouts[kSingleWindowLayout].windows = {Record(200, 3)};
    set.current = 5;
    return set;
}

// A file as an older program wrote it: the header, then the given layouts.
std::vector<uint8_t> OlderFile(uint8_t subVersion, uint8_t current, const std::vector<WindowLayout>& layouts,
                               uint32_t headerCount = 0)
{
    // Header of 28 bytes: four tag bytes, version 1, the sub-version, the current layout, a zero
    // byte, headerCount, a zero word and 12 zero bytes. For sub-versions above 0, each layout
    // follows as its window count, its name length including the terminating zero, the name, then
    // its raw records. Sub-version 0 writes records only, so headerCount has to say how many there
    // are.
    ByteWriter out;
    out.bytes("ZQAI", 4);
    out.u8(1);
    out.u8(subVersion);
    out.u8(current);
    out.u8(0);
    out.u32(headerCount);
    out.u32(0);
    out.zeros(12);
    for (const WindowLayout& layout : layouts) {
        if (subVersion > 0) {
            out.u32(uint32_t(layout.windows.size()));
            out.u32(uint32_t(layout.name.size() + 1));
            out.cString(layout.name);
        }
        for (const LayoutWindowRecord& r : layout.windows)
            out.bytes(r.data(), r.size());
    }
    return out.take();
}

// Layout i is named "Old i" and holds two records seeded i and i + 100. Layout 2's first record
// therefore starts with byte 2 and has 103 at byte 101.
std::vector<WindowLayout> Layouts(int count)
{
    std::vector<WindowLayout> layouts(count);
    for (int i = 0; i < count; ++i) {
        layouts[i].name = "Old " + std::to_string(i);
        layouts[i].windows = {Record(uint8_t(i)), Record(uint8_t(i + 100))};
    }
    return layouts;
}

// The single-window record (seed 77, view kind 6) and the trade-list mode 9 are what the
// conversions copy into loaded layouts, as OlderSubVersionsAreConvertedAndRewritten checks.
LayoutLoadContext Context()
{
    LayoutLoadContext context;
    context.singleWindowRecord = Record(77, 6);
    context.tradeListMode = 9;
    return context;
}

} // namespace

TEST(WindowLayoutFile, RoundTripIsByteExact)
{
    WindowLayoutSet set = SampleSet();
    std::vector<uint8_t> image = BuildLayoutFile(set, -1, std::nullopt);
    // SampleSet's windows add up to 19: slots 0–11 give (0+1+2+3) × 3 = 18, and the single-window
    // slot gives 1.
    EXPECT_EQ(LoadU32(image.data() + 8), 19u); // windows of all 13 layouts
    // Byte 6 is the current-layout byte, at the same place OlderFile puts it.
    EXPECT_EQ(LoadU32(image.data() + 12), 28u + 156 * 19);
    EXPECT_EQ(image[6], 5);

    WindowLayoutSet loaded;
    // A file in the current form, loaded whole with -1, answers -1 and asks for no rewrite.
    // Building from what was loaded reproduces the image byte for byte.
    LayoutLoadOutcome outcome = ApplyLayoutFile(image, -1, Context(), loaded);
    EXPECT_EQ(outcome.answer, -1);
    EXPECT_FALSE(outcome.rewrite);
    EXPECT_EQ(loaded.current, 5);
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        EXPECT_EQ(loaded.layouts[slot].name, set.layouts[slot].name);
        EXPECT_EQ(loaded.layouts[slot].windows, set.layouts[slot].windows) << slot;
    }
    EXPECT_EQ(BuildLayoutFile(loaded, -1, std::nullopt), image);
}

TEST(WindowLayoutFile, SavingOneLayoutCopiesTheOthersFromTheOldFile)
{
    WindowLayoutSet onDisk = SampleSet();
    std::vector<uint8_t> old = BuildLayoutFile(onDisk, -1, std::nullopt);
    WindowLayoutSet memory = SampleSet();
    for (WindowLayout& slot : memory.layouts) {
        slot.name += " changed";
        slot.windows.push_back(Record(1));
    }
    memory.current = 3;
    // Passing slot 3 and the old image takes slot 3 from memory and copies every other layout's
    // entry from the old file. None of the " changed" names or extra records should appear outside
    // slot 3.
    std::vector<uint8_t> image = BuildLayoutFile(memory, 3, old);

    WindowLayoutSet loaded;
    ApplyLayoutFile(image, -1, Context(), loaded);
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        const WindowLayoutSet& expected = slot == 3 ? memory : onDisk;
        EXPECT_EQ(loaded.layouts[slot].name, expected.layouts[slot].name) << slot;
        EXPECT_EQ(loaded.layouts[slot].windows, expected.layouts[slot].windows) << slot;
    }
    // Without an old file every layout comes from memory.
    EXPECT_EQ(BuildLayoutFile(memory, 3, std::nullopt), BuildLayoutFile(memory, -1, std::nullopt));
    // An old file of twelve layouts gives the single-window layout from memory.
    std::vector<uint8_t> twelve = OlderFile(2, 0, Layouts(12));
    // The twelve-layout file has no entry for slot 12, so that slot is filled from memory while
    // slot 0 keeps "Old 0" from the file.
    ApplyLayoutFile(BuildLayoutFile(memory, 3, twelve), -1, Context(), loaded);
    EXPECT_EQ(loaded.layouts[0].name, "Old 0");
    EXPECT_EQ(loaded.layouts[kSingleWindowLayout].name, memory.layouts[kSingleWindowLayout].name);
}

TEST(WindowLayoutFile, OlderSubVersionsAreConvertedAndRewritten)
{
    WindowLayoutSet set;
    // Sub-version 1 is converted and flagged for rewrite. Layout 2's first record is Layout's
    // Record(2), so byte 0 keeps its 2 while byte 101 takes mode 9 from Context(). The other
    // listed fields are cleared, and byte 68 is set to 1.
    LayoutLoadOutcome outcome = ApplyLayoutFile(OlderFile(1, 4, Layouts(12)), -1, Context(), set);
    EXPECT_TRUE(outcome.rewrite);
    EXPECT_EQ(set.current, 4);
    EXPECT_EQ(set.layouts[11].name, "Old 11");
    const uint8_t* r = set.layouts[2].windows[0].data();
    EXPECT_EQ(r[101], 9);                 // trade-list mode from the options
    EXPECT_EQ(LoadU32(r + 108), 0u);
    EXPECT_EQ(r[93] | r[94] | r[95], 0);
    EXPECT_EQ(r[151], 0);
    EXPECT_EQ(r[68], 1);
    EXPECT_EQ(LoadU16(r + 102), 0);
    EXPECT_EQ(LoadU32(r + 116) | LoadU32(r + 120), 0u);
    EXPECT_EQ(r[0], 2);                   // the rest untouched
    // Twelve layouts only: the single-window layout is rebuilt.
    EXPECT_EQ(set.layouts[kSingleWindowLayout].name, "EOD Layout");
    EXPECT_EQ(set.layouts[kSingleWindowLayout].windows, std::vector<LayoutWindowRecord>{Record(77, 6)});

    // Sub-version 3 only has the newer conversion.
    ApplyLayoutFile(OlderFile(3, 0, Layouts(13)), -1, Context(), set);
    r = set.layouts[2].windows[0].data();
    EXPECT_EQ(r[101], 101 + 2);
    EXPECT_EQ(r[68], 1);
    EXPECT_EQ(set.layouts[kSingleWindowLayout].name, "Old 12");
}

TEST(WindowLayoutFile, SubVersionZeroAndNoFileGiveDefaultNames)
{
    WindowLayoutSet set = SampleSet();
    std::vector<WindowLayout> first = {WindowLayout{"", {Record(1), Record(2), Record(3)}}};
    // Sub-version 0 with a header count of 3 gives those three records to layout 0. The stored
    // current value 7 is read as 0, every other slot gets its default name with no windows, and a
    // rewrite is asked for.
    LayoutLoadOutcome outcome = ApplyLayoutFile(OlderFile(0, 7, first, 3), -1, Context(), set);
    EXPECT_TRUE(outcome.rewrite);
    EXPECT_EQ(set.current, 0);
    EXPECT_EQ(set.layouts[0].windows.size(), 3u);
    EXPECT_EQ(set.layouts[0].name, "Main layout");
    EXPECT_EQ(set.layouts[4].name, "Data Mining");
    EXPECT_EQ(set.layouts[11].name, "Layout 12");
    EXPECT_TRUE(set.layouts[1].windows.empty());
    // Sub-version 0 keeps the single-window layout it had (its rectangle is usable).
    EXPECT_EQ(set.layouts[kSingleWindowLayout].windows, std::vector<LayoutWindowRecord>{Record(200, 3)});

    set = SampleSet();
    // With no file, every slot takes its default name and is emptied, and nothing is rewritten.
    // The single-window slot is rebuilt with one record, and the current layout is 0.
    outcome = ApplyLayoutFile(std::nullopt, -1, Context(), set);
    EXPECT_FALSE(outcome.rewrite);
    EXPECT_EQ(set.current, 0);
    EXPECT_EQ(set.layouts[2].name, "One Share");
    EXPECT_TRUE(set.layouts[3].windows.empty());
    EXPECT_EQ(set.layouts[kSingleWindowLayout].name, "EOD Layout");
    ASSERT_EQ(set.layouts[kSingleWindowLayout].windows.size(), 1u);
}

// With multipleWindows off, slot 12 becomes current. The answer 3 is the view kind stored at
// offset 20 of SampleSet's single record, Record(200, 3).
TEST(WindowLayoutFile, SingleWindowOptionMakesLayout12Current)
{
    LayoutLoadContext context = Context();
    context.multipleWindows = false;
    WindowLayoutSet set = SampleSet();
    std::vector<uint8_t> image = BuildLayoutFile(set, -1, std::nullopt);
    WindowLayoutSet loaded;
    EXPECT_EQ(ApplyLayoutFile(image, -1, context, loaded).answer, 3);
    EXPECT_EQ(loaded.current, kSingleWindowLayout);

    // A single window without a usable rectangle is dropped: the answer is then 0.
    set.layouts[kSingleWindowLayout].windows = {Record(5, 8, 0, 100)};
    // Record(5, 8, 0, 100) has a right edge of 0, so it is dropped and the answer falls to 0
    // instead of its view kind 8.
    EXPECT_EQ(ApplyLayoutFile(BuildLayoutFile(set, -1, std::nullopt), -1, context, loaded).answer, 0);
    EXPECT_TRUE(loaded.layouts[kSingleWindowLayout].windows.empty());

    // With the option on, a stored current layout of 12 becomes 0.
    set.current = 12;
    ApplyLayoutFile(BuildLayoutFile(set, -1, std::nullopt), -1, Context(), loaded);
    EXPECT_EQ(loaded.current, 0);
    // Configuration files older than version 3 rebuild the single window.
    context.configVersion = 2;
    // With a configuration version of 2, the single window is rebuilt from Context(), whose record
    // has view kind 6, hence the answer 6.
    EXPECT_EQ(ApplyLayoutFile(image, -1, context, loaded).answer, 6);
}

TEST(WindowLayoutFile, ReloadingOneLayoutLeavesTheOthersAlone)
{
    WindowLayoutSet onDisk = SampleSet();
    std::vector<uint8_t> image = BuildLayoutFile(onDisk, -1, std::nullopt);
    WindowLayoutSet memory = SampleSet();
    memory.layouts[2].name = "edited";
    memory.layouts[3].name = "edited too";
    memory.layouts[3].windows.clear();
    memory.current = 3;
    // Loading only slot 3 replaces that slot's name and windows from the file. Layout 2's edit and
    // the current value 3 kept in memory are left as they were.
    ApplyLayoutFile(image, 3, Context(), memory);
    EXPECT_EQ(memory.layouts[2].name, "edited");
    EXPECT_EQ(memory.layouts[3].name, onDisk.layouts[3].name);
    EXPECT_EQ(memory.layouts[3].windows, onDisk.layouts[3].windows);
    EXPECT_EQ(memory.current, 3);
}

TEST(WindowLayoutFile, DamagedFilesLoseOnlyWhatIsDamaged)
{
    std::vector<WindowLayout> layouts = Layouts(13);
    std::vector<uint8_t> good = OlderFile(4, 13, layouts);
    // A window count in layout 2 larger than the data: layouts 0-1 load, the rest stay empty.
    std::vector<uint8_t> bad = good;
    // The 28-byte header is followed, for each of layouts 0 and 1, by 8 bytes of counts, "Old i"
    // with its zero (6 bytes) and two records. Adding these gives the offset of layout 2's window
    // count.
    size_t entry = 28;
    for (int i = 0; i < 2; ++i)
        entry += 8 + layouts[i].name.size() + 1 + 2 * kLayoutWindowRecordSize;
    // A window count of 0x7FFFFFFF runs past the data. Layouts 0–1 still load, and slots 2 onward
    // keep their defaults, such as "One Share" and "Layout 12".
    StoreU32(bad.data() + entry, 0x7FFFFFFF);
    WindowLayoutSet set;
    ApplyLayoutFile(bad, -1, Context(), set);
    EXPECT_EQ(set.current, 0); // 13 is no layout
    EXPECT_EQ(set.layouts[1].name, "Old 1");
    EXPECT_EQ(set.layouts[2].name, "One Share");
    EXPECT_TRUE(set.layouts[2].windows.empty());
    EXPECT_EQ(set.layouts[11].name, "Layout 12");

    // A name length running past the end likewise.
    bad = good;
    // Offset 28 + 4 is layout 0's name length. 0xFFFFFFFF runs past the end, so not even layout 0
    // loads and it keeps "Main layout".
    StoreU32(bad.data() + 28 + 4, 0xFFFFFFFF);
    ApplyLayoutFile(bad, -1, Context(), set);
    EXPECT_EQ(set.layouts[0].name, "Main layout");

    // Every cut of the file loads without reading past its end; a header shorter than 28 bytes
    // counts as no file.
    for (size_t n = 0; n < good.size(); n += 13) {
        WindowLayoutSet cut;
        LayoutLoadOutcome outcome =
            ApplyLayoutFile(std::vector<uint8_t>(good.begin(), good.begin() + n), -1, Context(), cut);
        EXPECT_EQ(outcome.rewrite, false) << n;
    }
    WindowLayoutSet shortHeader;
    // At 27 bytes the header is incomplete, so the result matches the no-file case and slot 0 gets
    // its default name.
    ApplyLayoutFile(std::vector<uint8_t>(good.begin(), good.begin() + 27), -1, Context(), shortHeader);
    EXPECT_EQ(shortHeader.layouts[0].name, "Main layout");
}

TEST(WindowLayouts, SingleWindowRecordComesFromTheOptions)
{
    OptionBlockA a;
    OptionBlockB b;
    // Every word of block B holds its own offset. An expected value such as 140 at record offset 0
    // then shows that the word was taken from B's offset 140. The values 7, 8 and 9 show words
    // taken from A's offsets 120, 440 and 392.
    for (size_t offset = 0; offset + 4 <= b.kSize; offset += 4)
        StoreU32(b.data() + offset, uint32_t(offset));
    StoreU32(b.data() + 120, 2);
    StoreU32(a.data() + 120, 7);
    StoreU32(a.data() + 440, 8);
    StoreU32(a.data() + 392, 9);
    LayoutWindowRecord r = FillSingleWindowRecord(a, b, 0x5A);
    const std::pair<size_t, uint32_t> expected[] = {
        {0, 140}, {4, 144}, {12, 1002}, {16, 2}, {20, 2}, {24, 132}, {28, 112}, {32, 136}, {36, 124},
        {40, 128}, {44, 148}, {60, 164}, {64, 7}, {104, 8}, {112, 9}};
    for (auto [offset, value] : expected)
        EXPECT_EQ(LoadU32(r.data() + offset), value) << offset;
    // The third argument lands in byte 92, and the word at offset 8 is left 0.
    EXPECT_EQ(r[92], 0x5A);
    EXPECT_EQ(LoadU32(r.data() + 8), 0u);

    StoreU32(b.data() + 120, 4); // transactions: the portfolio byte, not the word
    StoreU32(b.data() + 116, 0x1234);
    // With 4 at B's offset 120, record offset 28 gets only the low byte of B's word at 116, so
    // 0x1234 becomes 0x34.
    EXPECT_EQ(LoadU32(FillSingleWindowRecord(a, b, 0).data() + 28), 0x34u);
}

TEST(WindowLayouts, DefaultNamesAndFreeing)
{
    EXPECT_EQ(DefaultLayoutName(0), "Main layout");
    EXPECT_EQ(DefaultLayoutName(1), "9 Graphs");
    EXPECT_EQ(DefaultLayoutName(5), "Layout 6");
    EXPECT_EQ(DefaultLayoutName(12), "EOD Layout");
    WindowLayoutSet set = SampleSet();
    // FreeLayouts(set, k) empties only slot k. Asking for slot 12 leaves it as it was, and -1
    // empties every slot except 12.
    FreeLayouts(set, 12);
    EXPECT_FALSE(set.layouts[12].windows.empty());
    FreeLayouts(set, 2);
    EXPECT_TRUE(set.layouts[2].windows.empty());
    EXPECT_FALSE(set.layouts[3].windows.empty());
    FreeLayouts(set, -1);
    EXPECT_TRUE(set.layouts[3].windows.empty());
    EXPECT_FALSE(set.layouts[12].windows.empty());
}

namespace {

// Points the program folder at a temporary folder and starts each test with an empty global layout
// set. TearDown also clears the before-save hook so it cannot count saves in later tests.
class WindowLayoutFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        WindowLayouts() = WindowLayoutSet{};
    }
    void TearDown() override
    {
        SetBeforeLayoutSaveHook({});
        WindowLayouts() = WindowLayoutSet{};
        SetProgramFolder(previous_);
    }
    // Returns the whole file, or nullopt when it does not exist. The tests use nullopt to check
    // that a file is absent.
    std::optional<std::vector<uint8_t>> file(const char* name) const { return ReadFileBytes(dir_.path() / name, UINT64_MAX); }

    dev::TempFolder dir_;
    fs::path previous_;
};

} // namespace

TEST_F(WindowLayoutFileOnDisk, OnlyTheOlderNameExists)
{
    std::vector<uint8_t> older = OlderFile(2, 1, Layouts(12));
    EXPECT_TRUE(WriteFileBytes(dir_.path() / "Views.cfg", older));
    // With only Views.cfg present, LoadViews reads it, answers -1 and fills slot 12 with its
    // rebuilt default, since that file held twelve layouts.
    EXPECT_EQ(LoadViews(-1, Context()), -1);
    EXPECT_EQ(WindowLayouts().current, 1);
    EXPECT_EQ(WindowLayouts().layouts[7].name, "Old 7");
    EXPECT_EQ(WindowLayouts().layouts[kSingleWindowLayout].name, "EOD Layout");

    // Written back at once in the current form; the older file is left as it was.
    auto rewritten = file("View.cfg");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ((*rewritten)[5], kLayoutFileSubVersion);
    // The rewritten View.cfg carries the current sub-version at byte 5 and equals a fresh build of
    // the loaded set. Views.cfg keeps its older bytes.
    EXPECT_EQ(*rewritten, BuildLayoutFile(WindowLayouts(), -1, std::nullopt));
    EXPECT_EQ(*file("Views.cfg"), older);
}

TEST_F(WindowLayoutFileOnDisk, SaveLoadSaveIsByteExactAndOneLayoutSaveKeepsTheRest)
{
    int hookCalls = 0;
    SetBeforeLayoutSaveHook([&] { ++hookCalls; });
    WindowLayouts() = SampleSet();
    // Each SaveViews call runs the before-save hook once, so the three saves in this test bring
    // hookCalls to 3.
    ASSERT_TRUE(SaveViews(-1));
    std::vector<uint8_t> first = *file("View.cfg");
    WindowLayouts() = WindowLayoutSet{};
    EXPECT_EQ(LoadViews(-1, Context()), -1);
    ASSERT_TRUE(SaveViews(-1));
    EXPECT_EQ(*file("View.cfg"), first);
    // After a successful save no View.tem is left in the folder.
    EXPECT_FALSE(file("View.tem"));

    // "Save just this layout" with layout 3 current: every other layout comes from the disk.
    for (WindowLayout& layout : WindowLayouts().layouts)
        layout.name = "changed";
    WindowLayouts().current = 3;
    // Saving layout 3 alone copies the other slots from the View.cfg on disk. After a reload, only
    // slot 3 shows "changed" and every other slot shows its SampleSet name.
    ASSERT_TRUE(SaveViews(3));
    EXPECT_EQ(hookCalls, 3);
    WindowLayouts() = WindowLayoutSet{};
    LoadViews(-1, Context());
    for (int slot = 0; slot < kLayoutSlotCount; ++slot)
        EXPECT_EQ(WindowLayouts().layouts[slot].name, slot == 3 ? "changed" : SampleSet().layouts[slot].name) << slot;
    EXPECT_EQ(WindowLayouts().current, 3);
}

// A View.cfg the program did not write whole (its tag flipped, cut in half, random bytes, empty or
// larger than any layout file) is told once and kept whole as View.bad before the keeper could write
// over it; what read whole is in use.
TEST_F(WindowLayoutFileOnDisk, ADamagedFileIsToldAndKeptAsideAndWhatReadIsUsed)
{
    WindowLayouts() = SampleSet();
    ASSERT_TRUE(SaveViews(-1));
    const std::vector<uint8_t> good = *file("View.cfg");
    std::vector<uint8_t> flipped = good, random(3000);
    flipped[0] ^= 0x10;
    // A fixed seed gives the same 3000 "random" bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (uint8_t& byte : random)
        byte = uint8_t(generator());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool allNamesRead;
    } cases[] = {
        {"sound", good, true},
        {"tag flipped", flipped, true},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), false},
        {"random bytes", random, false},
        {"zero length", {}, false},
    };
    for (const Case& c : cases) {
        test::FakeMessageBox box;
        ASSERT_TRUE(WriteFileBytes(dir_.path() / "View.cfg", c.bytes));
        WindowLayouts() = WindowLayoutSet{};
        LoadViews(-1, Context());
        // Only the untouched file is not damaged. Every other case must produce exactly one box
        // and move its bytes whole to View.bad, leaving no View.cfg.
        const bool damaged = std::string(c.what) != "sound";
        ASSERT_EQ(box.texts().size(), damaged ? 1u : 0u) << c.what;
        if (damaged) {
            EXPECT_EQ(box.texts()[0].rfind("View.cfg is damaged: Quorvantis could read ", 0), 0u) << box.texts()[0];
            EXPECT_EQ(file("View.bad"), c.bytes) << c.what;
            EXPECT_FALSE(file("View.cfg")) << c.what;
        }
        // A flipped tag byte still lets every name be read, so layout 11 matches SampleSet. A cut,
        // random or empty file does not reach layout 11.
        EXPECT_EQ(WindowLayouts().layouts[11].name == SampleSet().layouts[11].name, c.allNamesRead) << c.what;
        // Removing View.bad lets the next case's file be set aside under the same name.
        fs::remove(dir_.path() / "View.bad");
    }
    // A file past the largest layout file (sparse: it takes no disk) is refused before it is read.
    test::FakeMessageBox box;
    std::ofstream(dir_.path() / "View.cfg").close();
    // resize_file makes a file one byte over kLayoutFileLimit. The message says none of its
    // layouts could be read, and View.bad keeps that full size.
    fs::resize_file(dir_.path() / "View.cfg", kLayoutFileLimit + 1);
    LoadViews(-1, Context());
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_EQ(box.texts()[0].rfind("View.cfg is damaged: Quorvantis could read none of its window layouts", 0), 0u);
    EXPECT_EQ(fs::file_size(dir_.path() / "View.bad"), kLayoutFileLimit + 1);
}

// "View.cfg" (and the older "Views.cfg"): the window layouts on disk, their older sub-versions and
// the save of one layout that copies the others from the file.
#include "core/WindowLayoutFile.h"

#include "core/ConfigState.h"
#include "core/CoreStores.h"
#include "core/SaveProtocol.h"
#include "core/StoreKeeper.h"
#include "core/TaggedFile.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <algorithm>
#include <span>
#include <system_error>

namespace qv {

namespace {

constexpr size_t kTradeListModeOption = 564;
// The size word written at 322 counts each window as 156 bytes although a record holds 152
// (kLayoutWindowRecordSize).
constexpr size_t kStoredWindowSize = 156; // the size word counts each window so
// These are the bytes between the tagged header and the end of the 28-byte header: skipped on
// read, written as zeros, so the first entry always starts at offset 28.
constexpr size_t kHeaderPadding = kLayoutFileHeaderSize - TaggedFileHeader::kSize;

// These are the header fields the reader uses: subVersion picks how the rest is laid out, current
// is the layout in use at save, and windowCount is the record count that sub-version 0 reads.
struct LayoutFileHeader {
    uint8_t subVersion = 0;
    uint8_t current = 0;
    uint32_t windowCount = 0;
};

// The tag and the version are not tested: the sub-version alone says how the rest is laid out.
std::optional<LayoutFileHeader> ReadHeader(ByteReader& in)
{
    TaggedFileHeader tagged;
    // A file too short for the tagged header plus padding gives nothing, and the caller then
    // treats it as no file.
    if (!tagged.read(in) || !in.skip(kHeaderPadding))
        return std::nullopt;
    LayoutFileHeader header;
    header.subVersion = tagged.subVersion;
    header.current = tagged.byte6;
    header.windowCount = tagged.word8;
    return header;
}

// The header as the program writes it: its tag, a sub-version this program knows.
bool FoundAsWritten(std::span<const uint8_t> bytes, const std::optional<LayoutFileHeader>& found)
{
    // The tag is read from the first four bytes, which exist because a header was read. A
    // sub-version above 4 also counts as not written by this program.
    return found && LoadU32(bytes.data()) == file_tag::kWindowLayouts && found->subVersion <= kLayoutFileSubVersion;
}

std::function<void()>& BeforeSaveHook()
{
    // The hook is a function-local static, so it exists before any setter call and stays empty
    // (not called) until SetBeforeLayoutSaveHook.
    static std::function<void()> hook;
    return hook;
}

// One stored layout: all its bytes, and within them its name bytes and its records.
struct LayoutEntry {
    // whole spans the two count words, the name and the records, so that BuildLayoutFile can copy
    // an entry byte for byte.
    std::span<const uint8_t> whole;
    std::span<const uint8_t> name;
    std::span<const uint8_t> records;
};

// Reads the next entry; false when its counts promise more than the file holds.
bool ReadEntry(std::span<const uint8_t> image, ByteReader& in, LayoutEntry& entry)
{
    // The start is taken before the two count words so that whole includes them.
    size_t start = in.position();
    uint32_t count = 0, nameLength = 0;
    if (!in.u32(count) || !in.u32(nameLength))
        return false;
    // The product is taken in 64 bits so that a huge count cannot wrap and pass the test. For
    // example, count 2 and name length 12 need 2 x 152 + 12 = 316 bytes left.
    if (uint64_t(count) * kLayoutWindowRecordSize + nameLength > in.remaining())
        return false;
    entry.name = in.take(nameLength);
    entry.records = in.take(size_t(count) * kLayoutWindowRecordSize);
    entry.whole = image.subspan(start, in.position() - start);
    return in.ok();
}

int StoredSlotCount(uint8_t subVersion) { return subVersion >= 3 ? kLayoutSlotCount : kUserLayoutCount; }

std::vector<LayoutEntry> ReadEntries(std::span<const uint8_t> image, ByteReader& in, uint8_t subVersion)
{
    std::vector<LayoutEntry> entries;
    LayoutEntry entry;
    // Reading stops at the first entry that does not fit, so entries holds only the whole entries
    // from the start. With sub-version 3 or higher it holds at most 13 entries, otherwise at most
    // 12.
    while (int(entries.size()) < StoredSlotCount(subVersion) && ReadEntry(image, in, entry))
        entries.push_back(entry);
    return entries;
}

std::vector<LayoutWindowRecord> Records(std::span<const uint8_t> bytes)
{
    // The spans given here are always whole records, so the division is exact: 456 bytes make 3
    // records.
    std::vector<LayoutWindowRecord> records(bytes.size() / kLayoutWindowRecordSize);
    for (size_t i = 0; i < records.size(); ++i)
        std::copy_n(bytes.begin() + i * kLayoutWindowRecordSize, kLayoutWindowRecordSize, records[i].begin());
    return records;
}

WindowLayout LayoutFromEntry(const LayoutEntry& entry)
{
    WindowLayout layout;
    // The name ends at its first zero byte, or takes all its bytes when none is zero.
    auto end = std::find(entry.name.begin(), entry.name.end(), uint8_t(0));
    layout.name.assign(entry.name.begin(), end);
    layout.windows = Records(entry.records);
    return layout;
}

// A negative layout number selects every slot.
bool Selected(int layout, int slot) { return layout < 0 || layout == slot; }

// Sub-version 0 held the records of the first layout only, their count in the header.
void ReadFirstLayoutOnly(ByteReader& in, const LayoutFileHeader& header, WindowLayout& slot)
{
    // The same overflow-proof test applies here. A count beyond the file leaves the first layout
    // as FreeLayouts left it, with no windows.
    if (uint64_t(header.windowCount) * kLayoutWindowRecordSize > in.remaining())
        return;
    slot.windows = Records(in.take(size_t(header.windowCount) * kLayoutWindowRecordSize));
}

void ConvertOlderRecords(WindowLayoutSet& set, uint8_t subVersion, uint8_t tradeListMode)
{
    // Only the twelve user layouts are converted; the single-window layout is settled apart.
    for (int slot = 0; slot < kUserLayoutCount; ++slot) {
        for (LayoutWindowRecord& record : set.layouts[slot].windows) {
            uint8_t* r = record.data();
            // Records older than sub-version 2 take byte 101 from the trade-list option and have
            // bytes 93-95, 108-111 and 128-151 zeroed. Such records also get the step below.
            if (subVersion < 2) {
                r[101] = tradeListMode;
                StoreU32(r + 108, 0);
                std::fill(r + 93, r + 96, uint8_t(0));
                std::fill(r + 128, r + kLayoutWindowRecordSize, uint8_t(0));
            }
            // For sub-versions 0 to 3, byte 68 is set to 1 and bytes 102-103 and 116-123 are
            // zeroed.
            if (subVersion < 4) {
                r[68] = 1;
                StoreU16(r + 102, 0);
                StoreU32(r + 116, 0);
                StoreU32(r + 120, 0);
            }
        }
    }
}

// A single-window record without a usable rectangle is dropped; older files get it rebuilt.
void SettleSingleWindowLayout(WindowLayoutSet& set, bool haveFile, uint8_t subVersion,
                              const LayoutLoadContext& context)
{
    WindowLayout& single = set.layouts[kSingleWindowLayout];
    // Sub-versions 1 and 2 store no thirteenth layout, and a configuration version below 3 or a
    // missing file also rebuilds it. With sub-version 0 the layout is kept as memory holds it,
    // since FreeLayouts never clears slot 12.
    bool keep = context.configVersion >= 3 && haveFile && (subVersion == 0 || subVersion >= 3);
    if (!keep) {
        single.name = DefaultLayoutName(kSingleWindowLayout);
        single.windows = {context.singleWindowRecord};
        return;
    }
    if (!single.windows.empty()) {
        const uint8_t* first = single.windows.front().data();
        // Only the first record is tested: a zero or negative signed word at 80 or 84 empties the
        // whole layout, and the answer at 297 is then 0.
        if (LoadI32(first + 80) <= 0 || LoadI32(first + 84) <= 0)
            single.windows.clear();
    }
}

void WriteLayout(ByteWriter& out, const WindowLayout& layout)
{
    out.u32(uint32_t(layout.windows.size()));
    // The length word counts one byte more than the name's characters. The reader takes that many
    // bytes and cuts the name at its first zero, so "Main layout" is stored with length 12. The
    // order (count, length, name, records) must match ReadEntry.
    out.u32(uint32_t(layout.name.size() + 1));
    out.cString(layout.name);
    for (const LayoutWindowRecord& record : layout.windows)
        out.bytes(record.data(), record.size());
}

} // namespace

LayoutLoadContext LayoutContextFromConfig(uint8_t displayFlags)
{
    const ConfigState& config = Config();
    LayoutLoadContext context;
    context.configVersion = config.version;
    context.multipleWindows = config.optionsA.bytes[OptionBlockA::kMultipleWindows] != 0;
    context.tradeListMode = config.optionsA.bytes[kTradeListModeOption];
    // The record is built from the options as they are now, so a rebuilt single-window layout
    // follows the options at load time.
    context.singleWindowRecord = FillSingleWindowRecord(config.optionsA, config.optionsB, displayFlags);
    return context;
}

LayoutLoadOutcome ApplyLayoutFile(const std::optional<std::vector<uint8_t>>& image, int layout,
                                  const LayoutLoadContext& context, WindowLayoutSet& set)
{
    // The chosen user layouts are emptied first, so any the file does not supply end up with no
    // windows and a default name (283). Slot 12 is left alone.
    FreeLayouts(set, layout);
    std::span<const uint8_t> bytes = image ? std::span<const uint8_t>(*image) : std::span<const uint8_t>();
    ByteReader in(bytes);
    LayoutFileHeader header;
    // An image too short for a header counts as no file below, but 264 still marks it damaged.
    std::optional<LayoutFileHeader> found = image ? ReadHeader(in) : std::nullopt;
    bool haveFile = found.has_value();
    if (haveFile)
        header = *found;
    std::array<bool, kLayoutSlotCount> read{};

    LayoutLoadOutcome outcome;
    // A missing file is never damaged. A header with a foreign tag is marked damaged but is still
    // read by its sub-version.
    outcome.damaged = image && !FoundAsWritten(bytes, found);
    if (!haveFile || header.subVersion == 0) {
        // current is reset to 0 even when only one layout is loaded.
        set.current = 0;
        if (haveFile && Selected(layout, 0))
            ReadFirstLayoutOnly(in, header, set.layouts[0]);
    } else {
        if (layout < 0)
            set.current = header.current <= kSingleWindowLayout ? header.current : 0;
        std::vector<LayoutEntry> entries = ReadEntries(bytes, in, header.subVersion);
        outcome.layoutsRead = int(entries.size());
        // Every layout the sub-version stores is there, and nothing follows the last.
        outcome.damaged = outcome.damaged || outcome.layoutsRead < StoredSlotCount(header.subVersion) ||
                          (header.subVersion >= kLayoutFileSubVersion && in.remaining() != 0);
        for (size_t slot = 0; slot < entries.size(); ++slot)
            if (Selected(layout, int(slot))) {
                // The entry index is the slot, so with sub-version 3 or higher entry 12 fills the
                // single-window layout when selected.
                set.layouts[slot] = LayoutFromEntry(entries[slot]);
                read[slot] = true;
            }
    }
    for (int slot = 0; slot < kUserLayoutCount; ++slot)
        if (Selected(layout, slot) && !read[slot])
            set.layouts[slot].name = DefaultLayoutName(slot);
    // This runs for single-layout loads too: loading layout 5 from a sub-version 1 file also
    // rebuilds slot 12.
    SettleSingleWindowLayout(set, haveFile, header.subVersion, context);

    if (haveFile && layout < 0)
        ConvertOlderRecords(set, header.subVersion, context.tradeListMode);
    // Any file below sub-version 4 asks for a rewrite; LoadViews gives damaged precedence.
    outcome.rewrite = haveFile && header.subVersion < kLayoutFileSubVersion;
    if (context.multipleWindows) {
        // With multiple windows on, the single-window layout cannot be current, and the answer
        // stays -1.
        if (set.current >= kSingleWindowLayout)
            set.current = 0;
        return outcome;
    }
    const auto& single = set.layouts[kSingleWindowLayout].windows;
    // Offset 20 is where FillSingleWindowRecord stores the view kind.
    outcome.answer = single.empty() ? 0 : int32_t(LoadU32(single.front().data() + 20));
    set.current = kSingleWindowLayout;
    return outcome;
}

std::vector<uint8_t> BuildLayoutFile(const WindowLayoutSet& set, int layout,
                                     const std::optional<std::vector<uint8_t>>& oldImage)
{
    std::vector<LayoutEntry> oldEntries;
    // Old entries are wanted only for a single-layout save. A missing or unreadable file, or one
    // of sub-version 0, yields none, so every slot is then written from memory.
    if (layout >= 0 && oldImage) {
        ByteReader in(*oldImage);
        std::optional<LayoutFileHeader> header = ReadHeader(in);
        if (header && header->subVersion > 0)
            oldEntries = ReadEntries(*oldImage, in, header->subVersion);
    }
    uint32_t total = 0;
    // The total counts the windows held in memory in all thirteen slots, copied ones included.
    for (const WindowLayout& slot : set.layouts)
        total += uint32_t(slot.windows.size());

    TaggedFileHeader header;
    header.tag = file_tag::kWindowLayouts;
    header.version = kLayoutFileVersion;
    header.subVersion = kLayoutFileSubVersion;
    header.byte6 = uint8_t(set.current);
    header.word8 = total;
    // For example, 10 windows give 28 + 156 x 10 = 1588.
    header.word12 = uint32_t(kLayoutFileHeaderSize + kStoredWindowSize * total);
    ByteWriter out;
    header.write(out);
    out.zeros(kHeaderPadding);
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        // A slot past the old file's entries is written from memory; an old sub-version 2 file,
        // for example, supplies no slot 12.
        bool copy = layout >= 0 && slot != layout && size_t(slot) < oldEntries.size();
        if (copy)
            out.bytes(oldEntries[slot].whole.data(), oldEntries[slot].whole.size());
        else
            WriteLayout(out, set.layouts[slot]);
    }
    return out.take();
}

int LoadViews(int layout, const LayoutLoadContext& context)
{
    constexpr const char* kItems = "window layouts";
    fs::path file = AppPath("View.cfg");
    std::optional<std::vector<uint8_t>> image = ReadStoredFile(file, kLayoutFileLimit, kItems);
    std::error_code error;
    // The fallback applies only when View.cfg does not exist; a View.cfg that exists but fails to
    // read gives no image. An error from the existence test counts as the file being absent.
    if (!image && !fs::exists(file, error)) {
        file = AppPath("Views.cfg");
        image = ReadStoredFile(file, kLayoutFileLimit, kItems);
    }
    LayoutLoadOutcome outcome = ApplyLayoutFile(image, layout, context, WindowLayouts());
    // What read is in use; the whole file goes aside before the keeper can write that over it.
    if (outcome.damaged)
        SetDamagedFileAside(file, KeptItemsText(size_t(outcome.layoutsRead), "window layout", kItems));
    else if (outcome.rewrite)
        SaveViews(-1);
    return outcome.answer;
}

void SetBeforeLayoutSaveHook(std::function<void()> hook) { BeforeSaveHook() = std::move(hook); }

bool SaveViews(int layout)
{
    if (BeforeSaveHook())
        BeforeSaveHook()();
    std::optional<std::vector<uint8_t>> old;
    if (layout >= 0)
        old = ReadFileBytes(AppPath("View.cfg"), kLayoutFileLimit);
    std::vector<uint8_t> image = BuildLayoutFile(WindowLayouts(), layout, old);
    const SaveResult result = SaveFileImage(WindowLayoutSavePlan(), image);
    std::error_code ec;
    // The report is given whether the plan's file exists after the attempt.
    ReportOwnSave(kLayoutsStore, result, fs::exists(AppPath(WindowLayoutSavePlan().name), ec));
    return result == SaveResult::Saved;
}

} // namespace qv

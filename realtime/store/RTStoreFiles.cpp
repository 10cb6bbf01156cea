// Reading the intraday index and day files, the history folder's bookkeeping, the purge, and the
// recording and sample files.
#include "realtime/store/RTStoreFiles.h"

#include "core/ReadersWriterLock.h"
#include "core/SaveProtocol.h"
#include "core/StringPrintf.h"
#include "core/TaggedFile.h"
#include "platform/ByteOrder.h"
#include "platform/DebugOutput.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "realtime/IntradayState.h"
#include "realtime/TimerQueue.h"
#include "realtime/store/RTStore.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <mutex>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace qv {
namespace {

// Path of the index under the application folder; LoadRTIndex tries it before kIndexBackup, and
// BackupRTIndex copies it to kIndexBackup.
constexpr const char* kIndexName = "data\\RT.dat";
// The largest intraday index read, and the largest recording played back.
constexpr uint64_t kRTIndexFileLimit = 64u << 20;
// Passed to ReadFileBytes as the size limit when LoadPlaybackRT reads "Demo.dat".
constexpr uint64_t kRTRecordingFileLimit = 512u << 20;
// The index that LoadRTIndex reads when kIndexName is missing or refused; BackupRTIndex writes it
// through the save protocol with "data\RT.tem" as the temporary.
constexpr const char* kIndexBackup = "data\\RT.old";
// Holds one "Hist" file per stored weekday; HistoryPath and ScanRTHistoryFiles build their paths
// under it.
constexpr const char* kHistoryFolder = "data\\RT";
// ParseRTIndex clamps the name capacity to at most nameBytesUsed plus this, so a header with 100
// bytes used and a capacity of 4 GB gets 100 + 1 MiB.
constexpr uint32_t kNameSlack = 1u << 20; // name capacity kept beyond the bytes in use, at most

// Keys of shares priced in pounds in day files older than version 4 (exchange << 16 | share).
constexpr std::array<uint32_t, 38> kPoundKeys = {
    0x0000077B, 0x00000781, 0x00000790, 0x000007A2, 0x000007B5, 0x000007C3, 0x000007D0, 0x000007E4,
    0x000007F1, 0x00000802, 0x00000815, 0x00000829, 0x00000833, 0x00000847, 0x00000852, 0x00000866,
    0x00000871, 0x00000885, 0x00000893, 0x0001064B, 0x00010650, 0x00010662, 0x00010675, 0x00010681,
    0x00010694, 0x000106A8, 0x000106B3, 0x000106C7, 0x000106D2, 0x000106E6, 0x000106F1, 0x00010705,
    0x00010713, 0x00010728, 0x00010736, 0x00010741, 0x00010755, 0x00010769,
};

// The instrument record field by field (offsets in docs/DATA.md).
static_assert(2 + 6 * 1 + 5 * 4 + 2 + 1 + 1 + 2 + sizeof(RTInstrument::rest) == kRTInstrumentBytes);

// Reads the fields in file order; the static_assert above makes their sizes plus rest equal
// kRTInstrumentBytes, so each call takes exactly one record. A short read is not checked here but
// is caught by the caller's r.ok().
RTInstrument ReadInstrument(ByteReader& r)
{
    RTInstrument x;
    r.u16(x.share);
    r.u8(x.exchange);
    r.u8(x.marketType);
    r.u8(x.definitionByte);
    r.u8(x.spare5);
    r.u8(x.zoneCode);
    r.u8(x.registeredExtra);
    r.u32(x.definitionValue);
    r.u32(x.shortName);
    r.u32(x.longName);
    r.u32(x.spare20);
    r.f32(x.previousClose);
    r.u16(x.closeDate);
    r.u8(x.priceScale);
    r.u8(x.spare31);
    r.u16(x.sequence);
    r.bytes(x.rest, sizeof x.rest);
    return x;
}

// The slot index must list every entry once in ascending key order; otherwise it is rebuilt.
void CheckSlotIndex(RTShareTable& t)
{
    uint32_t n = t.keyCount;
    // Marks each entry already listed, so that an entry listed twice is caught.
    std::vector<uint8_t> seen(n, 0);
    bool good = true;
    for (uint32_t i = 0; i < n && good; ++i) {
        uint32_t e = t.slotIndex[i];
        // An entry must be in range, not yet seen, and its key strictly above the previous listed
        // key. With keys[0]=5 and keys[1]=3, the index {1,0} passes and {0,1} fails at i=1. Two
        // equal keys always fail.
        good = e < n && !seen[e] && (i == 0 || t.keys[t.slotIndex[i - 1]].key < t.keys[e].key);
        if (good)
            seen[e] = 1;
    }
    if (good)
        return;
    OutputDebugText("Intraday index: slot index rebuilt");
    // The rebuild starts from the identity order 0..n-1 and sorts it by key. The sort is stable,
    // so entries with equal keys keep their slot order.
    std::iota(t.slotIndex.begin(), t.slotIndex.begin() + n, 0u);
    std::stable_sort(t.slotIndex.begin(), t.slotIndex.begin() + n,
                     [&](uint32_t a, uint32_t b) { return t.keys[a].key < t.keys[b].key; });
}

// A pipe or a device in a store file's place is refused as a file that does not open.
std::FILE* OpenRead(const fs::path& path) { return OpenRegularFileForReading(path); }

// Leaves the position at the end, which does no harm because every FileReader call seeks first.
// When the seek or the tell fails it returns 0, and with that length ParseRTDayFile refuses the
// file and LoadRTShareTicks refuses every block.
uint64_t FileLength(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    long n = std::ftell(f);
    return n < 0 ? 0 : uint64_t(n);
}

RTFileReader FileReader(std::FILE* f)
{
    // True only when the seek succeeds and all n bytes arrive; a read that stops at end of file
    // counts as a failure.
    return [f](uint64_t offset, size_t n, uint8_t* out) {
        return std::fseek(f, long(offset), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
    };
}

// The day files refused and set aside, with their new names, until the user is told.
struct RefusedDays {
    // Guards files: SetRefusedDayAside may run on any thread, while TellRefusedRTDays empties the
    // list on the interface thread.
    std::mutex mutex;
    // Each pair holds the refused path and where it was moved; the second is empty when
    // SetRejectedFileAside gave no new name.
    std::vector<std::pair<fs::path, std::optional<fs::path>>> files;
};

RefusedDays& Refused()
{
    // A function-local static is built on first use, and its initialisation is thread-safe in
    // C++11 and later.
    static RefusedDays refused;
    return refused;
}

// A day file that cannot be read is set aside at once, on whichever thread met it, so that nothing
// reads or purges it again; the user is told on the interface thread.
void SetRefusedDayAside(const fs::path& file)
{
    // The file is moved before the mutex is taken, so the mutex is held only for the push.
    std::optional<fs::path> aside = SetRejectedFileAside(file);
    std::lock_guard lock(Refused().mutex);
    Refused().files.emplace_back(file, std::move(aside));
}

// The name comes from RTHistoryFileName, so RTHistoryFileDay maps it back to the same day.
fs::path HistoryPath(PackedDate day) { return AppPath(std::string(kHistoryFolder) + "\\" + RTHistoryFileName(day)); }

// Nothing when the file is missing or its size cannot be read. Callers use this as an existence
// test and, through value_or(0), as a size.
std::optional<uint64_t> HistoryFileLength(PackedDate day)
{
    std::error_code ec;
    uint64_t n = fs::file_size(HistoryPath(day), ec);
    return ec ? std::nullopt : std::optional<uint64_t>(n);
}

} // namespace

// The header gives major at byte 4, minor at byte 5 and build at offset 8. Major versions above 1
// and builds below kRTMinimumBuild are refused before any table is read.
std::optional<RTShareTable> ParseRTIndex(std::span<const uint8_t> image, RTIndexHeader* header)
{
    // 20 bytes is the shortest header; offsets up to 16 are read before the full header size is
    // known.
    if (image.size() < 20)
        return std::nullopt;
    RTIndexHeader h;
    h.major = image[4];
    h.minor = image[5];
    h.build = LoadU32(image.data() + 8);
    if (h.major > 1 || h.build < kRTMinimumBuild)
        return std::nullopt;
    // Minor versions below 2 have a 20-byte header and no history size. From minor 2 on the header
    // is 56 bytes, with historyBytes at offset 20.
    size_t headerSize = h.minor < 2 ? 20 : 56;
    if (image.size() < headerSize)
        return std::nullopt;
    h.latestDay = LoadU16(image.data() + 12);
    h.dayCount = LoadU16(image.data() + 14);
    h.historyBytes = h.minor < 2 ? 0 : LoadU32(image.data() + 20);

    ByteReader r(image);
    r.seek(headerSize);
    RTShareTable t;
    uint16_t nameUsed16 = 0;
    // From minor 3 on, the counts block is 64 bytes, with 32-bit name sizes and separate
    // capacities. Older blocks are 28 bytes with a 16-bit name size, so their capacities are set
    // equal to their counts.
    if (h.minor >= 3) {
        r.u16(t.keyCount);
        r.u16(t.keyCapacity);
        r.skip(8);
        r.u16(t.instrumentCount);
        r.u16(t.instrumentCapacity);
        r.skip(4);
        r.u32(t.nameBytesUsed);
        r.u32(t.nameCapacity);
        r.skip(36);
    } else {
        r.u16(t.keyCount);
        r.u16(t.keyCapacity);
        r.skip(8);
        r.u16(t.instrumentCount);
        r.skip(6);
        r.u16(nameUsed16);
        r.skip(6);
        t.instrumentCapacity = t.instrumentCount;
        t.nameBytesUsed = t.nameCapacity = nameUsed16;
    }
    // Stops here when the image ends inside the counts block.
    if (!r.ok())
        return std::nullopt;
    // Counts are bounded by the file; capacities are never below their counts.
    uint64_t need = uint64_t(t.keyCount) * 12 + t.nameBytesUsed + uint64_t(t.instrumentCount) * kRTInstrumentBytes;
    // Each key costs 12 bytes: 8 in the key table and 4 in the slot index. With 10 keys, 200 name
    // bytes and 3 instruments, 320 + 3*kRTInstrumentBytes bytes must remain, or the image is
    // refused before any vector is sized from the counts.
    if (need > r.remaining())
        return std::nullopt;
    // Capacities are raised to their counts, and the key and instrument storage gets at least one
    // slot. The name capacity lies between max(used, 1) and used + kNameSlack; the lower bound
    // never exceeds the upper because kNameSlack is at least 1.
    t.keyCapacity = std::max(t.keyCapacity, t.keyCount);
    t.instrumentCapacity = std::max<uint16_t>({t.instrumentCapacity, t.instrumentCount, 1});
    t.nameCapacity = std::clamp(t.nameCapacity, std::max<uint32_t>(t.nameBytesUsed, 1), t.nameBytesUsed + kNameSlack);
    t.keys.resize(std::max<uint16_t>(t.keyCapacity, 1));
    t.slotIndex.resize(t.keys.size());
    t.names.resize(t.nameCapacity);
    t.instruments.resize(t.instrumentCapacity);
    // The tables follow in this order: keys, slot index, name bytes, instruments.
    for (uint32_t i = 0; i < t.keyCount; ++i) {
        r.u32(t.keys[i].key);
        r.u16(t.keys[i].instrument);
        r.u16(t.keys[i].spare);
    }
    for (uint32_t i = 0; i < t.keyCount; ++i)
        r.u32(t.slotIndex[i]);
    r.bytes(t.names.data(), t.nameBytesUsed);
    for (uint32_t i = 0; i < t.instrumentCount; ++i)
        t.instruments[i] = ReadInstrument(r);
    if (!r.ok())
        return std::nullopt;
    // Instrument number 0 and any number at or past instrumentCount become kRTNoInstrument, so no
    // key refers outside the instruments read.
    for (uint32_t i = 0; i < t.keyCount; ++i) {
        uint16_t& n = t.keys[i].instrument;
        if (n != kRTNoInstrument && (n == 0 || n >= t.instrumentCount))
            n = kRTNoInstrument;
    }
    CheckSlotIndex(t);
    // The header is optional; BackupRTIndex parses only to accept or refuse the image.
    if (header)
        *header = h;
    return t;
}

bool LoadRTIndex()
{
    RTStore& s = TheRTStore();
    std::optional<RTShareTable> table;
    RTIndexHeader header;
    // A refused index is set aside and told before the next save of the index could replace it.
    for (const char* name : {kIndexName, kIndexBackup}) {
        auto bytes = ReadStoredFile(AppPath(name), kRTIndexFileLimit, "intraday shares");
        if (!bytes)
            continue;
        table = ParseRTIndex(*bytes, &header);
        if (table)
            break;
        OutputDebugText(std::string("Intraday index refused: ") + name);
        SetDamagedFileAside(AppPath(name), "none of its intraday shares");
    }
    // When neither file parses, the defaults are used and minorFormat is 0.
    s.table = table ? std::move(*table) : DefaultRTShareTable();
    s.minorFormat = table ? header.minor : 0;
    // The day list is built before the latest stored day is opened with create set. newestDaySeen
    // then marks that day, which PurgeRTHistory never deletes.
    ScanRTHistoryFiles();
    if (!s.days.empty()) {
        PackedDate latest = s.days.back();
        GetRTDay(latest, true);
        s.newestDaySeen = latest;
    }
    // Reports any day file refused while the latest day was opened.
    TellRefusedRTDays();
    return true;
}

void TellRefusedRTDays()
{
    // The list is swapped out under the mutex and reported outside it, so a refusal met on another
    // thread during the dialog waits for the next call instead of blocking.
    std::vector<std::pair<fs::path, std::optional<fs::path>>> files;
    {
        std::lock_guard lock(Refused().mutex);
        files.swap(Refused().files);
    }
    for (const auto& [file, aside] : files)
        TellDamagedFile(file, "none of its intraday trades", aside, false);
}

// Returns true when the index is missing or does not parse, because there is nothing to back up;
// false only when the save of a good image fails.
bool BackupRTIndex()
{
    // A refused index is not copied: the backup is what a damaged index falls back to.
    auto bytes = ReadFileBytes(AppPath(kIndexName), kRTIndexFileLimit);
    if (!bytes || !ParseRTIndex(*bytes))
        return true;
    return SaveFileImage(PlainSavePlan(kIndexBackup, "data\\RT.tem"), *bytes) == SaveResult::Saved;
}

// Writes the year field less 100, and the month and day fields plus 1, as two digits each;
// RTHistoryFileDay reverses this.
std::string RTHistoryFileName(PackedDate day)
{
    return StringPrintf("Hist%02d%02d%02d.dat", YearField(day) - 100, MonthField(day) + 1, DayField(day) + 1);
}

// Checks only the first letter (H in either case), the six digits at positions 4 to 9 and ".dat"
// in any case; characters 1 to 3 are not examined. Digits "050607" give yy 5, mm 6, dd 7, hence
// MakePackedDate(6, 5, 105).
PackedDate RTHistoryFileDay(std::string_view name)
{
    if (name.size() != 14 || (name[0] != 'H' && name[0] != 'h') || !EqualsNoCase(name.substr(10), ".dat"))
        return 0;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        char c = name[4 + i];
        if (c < '0' || c > '9')
            return 0;
        digits[i] = c - '0';
    }
    int yy = digits[0] * 10 + digits[1], mm = digits[2] * 10 + digits[3], dd = digits[4] * 10 + digits[5];
    int year0 = 100 + yy;
    // Years past 27 (year0 above 127), month 0 or 13+, and a day beyond the month's length all
    // give 0.
    if (year0 > 127 || mm < 1 || mm > 12 || dd < 1 || dd > DaysInMonth(mm - 1, year0))
        return 0;
    PackedDate day = MakePackedDate(dd - 1, mm - 1, year0);
    // A day whose WeekdayOf is 5 or more gives 0.
    return WeekdayOf(day) < 5 ? day : 0;
}

bool RTHistoryFileExists(PackedDate day) { return HistoryFileLength(day).has_value(); }

void ScanRTHistoryFiles()
{
    RTStore& s = TheRTStore();
    s.latestDay = 0;
    s.historyBytes = 0;
    std::vector<PackedDate> days;
    days.reserve(s.days.size() + 1);
    fs::path folder = AppPath(kHistoryFolder);
    // Names that do not parse, or whose size cannot be read, are skipped. Two names for one day
    // (differing in letter case) are counted once, the first met.
    for (const std::string& name : FindFiles(folder, "Hist*.dat")) {
        PackedDate day = RTHistoryFileDay(name);
        if (!day)
            continue;
        std::error_code ec;
        uint64_t size = fs::file_size(folder / name, ec);
        if (ec)
            continue;
        auto at = std::lower_bound(days.begin(), days.end(), day);
        if (at != days.end() && *at == day)
            continue;
        days.insert(at, day);
        // The total saturates at 0xFFFFFFFF instead of wrapping.
        s.historyBytes = uint32_t(std::min<uint64_t>(0xFFFFFFFFu, s.historyBytes + size));
        s.latestDay = std::max(s.latestDay, day);
    }
    // Days held in memory (today, a backfilled day) have no file of their own but stay listed.
    {
        // The chain is walked under the chain mutex, so a reader loading a day cannot change it
        // mid-walk. A record with day 0 is not listed.
        std::lock_guard chain(RTDayChainMutex());
        for (const auto& record : s.dayChain) {
            auto at = std::lower_bound(days.begin(), days.end(), record->day);
            if (record->day && (at == days.end() || *at != record->day))
                days.insert(at, record->day);
            s.latestDay = std::max(s.latestDay, record->day);
        }
    }
    // The list is replaced whole, so s.days never holds a partly built list.
    s.days = std::move(days);
}

std::unique_ptr<RTDayRecord> ParseRTDayFile(const RTFileReader& read, uint64_t fileSize)
{
    auto d = std::make_unique<RTDayRecord>();
    uint8_t* h = d->header.data();
    // The short header comes first; its byte 5 gives the version, and versions above 5 are
    // refused.
    if (fileSize < kRTOldDayHeaderBytes || !read(0, kRTOldDayHeaderBytes, h))
        return nullptr;
    d->version = h[5];
    if (d->version > 5)
        return nullptr;
    size_t headerSize = kRTOldDayHeaderBytes;
    // From version 2 on, the rest of the full header is read in. For older files, the 8 bytes at
    // 136 move to 196 and 136..195 are zeroed, so later reads use one layout for every version.
    if (d->version >= 2) {
        if (fileSize < kRTDayHeaderBytes || !read(kRTOldDayHeaderBytes, kRTDayHeaderBytes - kRTOldDayHeaderBytes, h + 192))
            return nullptr;
        headerSize = kRTDayHeaderBytes;
    } else {
        std::copy(h + 136, h + 144, h + 196);
        std::fill(h + 136, h + 196, 0);
    }
    // Offset 8 holds the day, 10 the entry count and 20 the slot map length in 16-bit words.
    d->day = LoadU16(h + 8);
    uint32_t count = LoadU16(h + 10);
    uint64_t slotLength = LoadU32(h + 20);
    size_t entryBytes = RTEntryBytesForVersion(d->version);
    uint64_t entriesEnd = headerSize + uint64_t(count) * entryBytes;
    if (entriesEnd > fileSize)
        return nullptr;
    // The slot map is clipped to what the file holds: a 1000-byte file whose entries end at 600
    // and that claims 500 words keeps 200.
    slotLength = std::min<uint64_t>(slotLength, (fileSize - entriesEnd) / 2);
    // A single read takes the entry table and the slot map together.
    std::vector<uint8_t> body(size_t(count) * entryBytes + size_t(slotLength) * 2);
    if (!body.empty() && !read(headerSize, body.size(), body.data()))
        return nullptr;

    d->entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        RTDayShareEntry e = ReadRTDayShareEntry(std::span(body).subspan(size_t(i) * entryBytes, entryBytes), d->version);
        // For versions up to 3, the pounds load bit is set or cleared by whether the key is in
        // kPoundKeys, and flag bits 0x12 are cleared.
        if (d->version <= 3) {
            bool pounds = std::find(kPoundKeys.begin(), kPoundKeys.end(), e.key) != kPoundKeys.end();
            e.loadFlags = uint16_t(pounds ? e.loadFlags | kRTLoadPounds : e.loadFlags & ~kRTLoadPounds);
            e.flags &= uint8_t(~0x12);
        }
        // Load state from the file is dropped, since no tick words are in memory yet.
        e.loadFlags &= uint16_t(~(kRTLoadWritten | kRTLoadSummary | kRTLoadAllTicks));
        // An entry with at most kRTSummaryWords+1 ticks and no kept marker is zeroed, so nothing
        // reads a block for it. Any other entry gets tickCount+1 words of capacity, as
        // LoadRTShareTicks computes.
        if (e.tickCount <= kRTSummaryWords + 1 && e.keptMarker == 0) {
            e.timeClass = 0;
            e.streamOffset = 0;
            e.tickCount = e.tickCapacity = e.fileOffset = 0;
        } else {
            e.tickCapacity = e.tickCount + 1;
            // A block past the file's end: the file was cut short.
            if (uint64_t(e.fileOffset) + uint64_t(e.tickCapacity) * 4 > fileSize)
                return nullptr;
        }
        if (d->version == 0)
            e.loadFlags |= kRTLoadRebuildSummary;
        d->entries.push_back(std::move(e));
    }
    // One work slot per entry.
    d->work.assign(count, {});
    d->slotMap.resize(size_t(slotLength));
    const uint8_t* map = body.data() + size_t(count) * entryBytes;
    for (size_t i = 0; i < d->slotMap.size(); ++i) {
        uint16_t v = LoadU16(map + 2 * i);
        // Values above count become 0, while a value equal to count is kept.
        d->slotMap[i] = v <= count ? v : 0; // a reference past the entries is dropped
    }
    // From version 2 on, the extra bytes start at trailingOffset and the coverage bytes follow
    // them. Each part is read only when it fits in the file, and a failed read leaves it empty.
    // Coverage must be exactly kRTCoverageBytes long, and its position skips the extra bytes even
    // when they were not read.
    if (d->version >= 2) {
        d->trailingOffset = LoadU32(h + 216);
        uint32_t coverage = LoadU32(h + 224);
        uint32_t extra = LoadU32(h + 232);
        uint64_t at = d->trailingOffset;
        if (extra && at + extra <= fileSize) {
            d->extra.resize(extra);
            if (!read(at, extra, d->extra.data()))
                d->extra.clear();
        }
        at += extra;
        if (coverage == kRTCoverageBytes && at + coverage <= fileSize) {
            d->coverage.resize(coverage);
            if (!read(at, coverage, d->coverage.data()))
                d->coverage.clear();
        }
    }
    // Clears flag bit 0x10 on the new record.
    d->flags &= ~0x10u;
    return d;
}

std::unique_ptr<RTDayRecord> LoadRTDayFile(PackedDate day)
{
    const fs::path file = HistoryPath(day);
    std::FILE* f = OpenRead(file);
    if (!f) {
        // Only a thing that is not an ordinary file is refused here; an ordinary file that failed to
        // open (its mode, no handles left) is left where it is for the next read.
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            SetRefusedDayAside(file);
        return nullptr;
    }
    // The file is closed before the result is checked, so both outcomes release the handle.
    uint64_t size = FileLength(f);
    auto record = ParseRTDayFile(FileReader(f), size);
    std::fclose(f);
    if (!record) {
        OutputDebugText("Intraday day file refused: " + RTHistoryFileName(day));
        SetRefusedDayAside(file);
        return nullptr;
    }
    if (record->day != day)
        record->day = day; // the file's name decides which day it holds
    return record;
}

int LoadRTShareTicks(const RTFileReader& read, uint64_t fileSize, RTDayShareEntry& entry, uint16_t kind)
{
    // An offset of 0 marks an entry without a block (see ParseRTDayFile).
    if (entry.fileOffset == 0)
        return -1;
    // Example: tickCount 99 gives 100 words. An all-ticks load reads 400 bytes; a summary load
    // reads kRTSummaryWords words into the same 100-word buffer.
    uint64_t capacity = uint64_t(entry.tickCount) + 1;
    bool all = kind == kRTLoadAllTicks;
    if (uint64_t(entry.fileOffset) + capacity * 4 > fileSize)
        return -1;
    if (!all && capacity < kRTSummaryWords)
        return -1; // a block too short to hold a summary
    uint64_t words = all ? capacity : kRTSummaryWords;
    std::vector<uint8_t> bytes(size_t(words) * 4);
    if (!read(entry.fileOffset, bytes.size(), bytes.data()))
        return -1;
    entry.tickCapacity = uint32_t(capacity);
    // Room for the whole block whatever is read, so that reading the rest later never moves words a
    // reader of the summary still holds.
    size_t room = std::max<size_t>(size_t(capacity), kRTSummaryWords);
    // When the size differs, the buffer is reallocated and zeroed; otherwise the words already
    // held stay in place.
    if (entry.ticks.size() != room)
        entry.ticks.assign(room, 0);
    for (size_t i = 0; i < words; ++i)
        entry.ticks[i] = LoadU32(bytes.data() + 4 * i);
    // Both load bits are cleared and kind is OR'ed in; every other load flag is kept.
    entry.loadFlags = uint16_t((entry.loadFlags & ~(kRTLoadSummary | kRTLoadAllTicks)) | kind);
    return 0;
}

int LoadRTShareTicks(const RTDayRecord& day, RTDayShareEntry& entry, std::FILE* file, uint16_t kind)
{
    if (entry.fileOffset == 0)
        return -1;
    // The day file is opened only when no handle is given, and only a handle opened here is
    // closed.
    std::FILE* f = file ? file : OpenRead(HistoryPath(day.day));
    if (!f)
        return -1;
    int result = LoadRTShareTicks(FileReader(f), FileLength(f), entry, kind);
    if (!file)
        std::fclose(f);
    return result;
}

// Opens the file once for every entry. Returns 0 when the file will not open; entries whose block
// fails are not counted.
int LoadRTDaySummaries(RTDayRecord& day)
{
    std::FILE* f = OpenRead(HistoryPath(day.day));
    if (!f)
        return 0;
    uint64_t size = FileLength(f);
    RTFileReader read = FileReader(f);
    int loaded = 0;
    for (RTDayShareEntry& e : day.entries)
        if (!e.HasSummary() && e.fileOffset && LoadRTShareTicks(read, size, e, kRTLoadSummary) == 0)
            ++loaded;
    std::fclose(f);
    return loaded;
}

void DeleteRTDay(PackedDate day)
{
    RTStore& s = TheRTStore();
    {
        std::lock_guard chain(RTDayChainMutex());
        // The record leaves the chain under the chain mutex, and the file and the list entry go
        // after.
        std::erase_if(s.dayChain, [&](const auto& r) { return r->day == day; });
    }
    ForceDelete(HistoryPath(day));
    std::erase(s.days, day);
    // latestDay becomes the last listed day, which is the newest because the list is kept
    // ascending.
    s.latestDay = s.days.empty() ? 0 : s.days.back();
}

void GetRTHistorySize(int64_t& size, int32_t& days)
{
    // The rescan happens under the exclusive lock, so the sizes match the day list.
    ExclusiveLockGuard lock(IntradayStoreLock());
    ScanRTHistoryFiles();
    const RTStore& s = TheRTStore();
    uint64_t total = 0;
    if (size == 0 && days == 0) {
        total = s.historyBytes;
        days = int32_t(s.days.size());
    } else if (size == 0 && days < 0) {
        int32_t counted = 0;
        for (PackedDate d : s.days) {
            // Counts the oldest -days files; days -3 sums the first three days listed.
            if (counted >= -days)
                break;
            total += HistoryFileLength(d).value_or(0);
            ++counted;
        }
    } else if (size == 0) {
        // days is taken as a date here and compared in the order that sorts the day list.
        for (PackedDate d : s.days)
            if (d >= PackedDate(days))
                total += HistoryFileLength(d).value_or(0);
    } else {
        int32_t added = 0;
        for (PackedDate d : s.days) {
            uint64_t next = total + HistoryFileLength(d).value_or(0);
            // With files of 300, 400 and 500 bytes and size 800, the running totals 300 and 700
            // are kept and 1200 stops the loop: days 2, size 700/1024 = 0 KB after truncation.
            if (next >= uint64_t(size))
                break;
            total = next;
            ++added;
        }
        days = added;
    }
    size = int64_t(total / 1024);
}

std::vector<std::pair<PackedDate, uint64_t>> ListRTHistory()
{
    ExclusiveLockGuard lock(IntradayStoreLock());
    ScanRTHistoryFiles();
    std::vector<std::pair<PackedDate, uint64_t>> out;
    for (PackedDate d : TheRTStore().days)
        out.emplace_back(d, HistoryFileLength(d).value_or(0));
    return out;
}

void PurgeRTHistory(int32_t daysToKeep, bool automatic, int32_t daysShown)
{
    // Not while a backfill fills the days (step 8 and above).
    if (RTConnectionStep() >= 8)
        return;
    std::string text = StringPrintf("%sDo you wish to purge the share history down to %d days?",
                                    automatic ? "Intraday auto purge - " : "", daysShown);
    // The question comes before the lock is taken, so the store is not held while the dialog is
    // open.
    if (ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question, 1) != MsgAnswer::Yes)
        return;
    ExclusiveLockGuard lock(IntradayStoreLock());
    RTStore& s = TheRTStore();
    // A negative daysToKeep counts as 0. With 12 days and daysToKeep 10, the excess is 2 and the
    // two oldest days go, unless one of them is newestDaySeen.
    int64_t excess = int64_t(s.days.size()) - std::max(daysToKeep, 0);
    for (int64_t i = 0; i < excess && !s.days.empty(); ++i) {
        PackedDate oldest = s.days.front();
        if (oldest == s.newestDaySeen)
            break; // the day being filled stays, whatever the count asked
        DeleteRTDay(oldest);
    }
    // Every active share's day list is cleared once the purge is confirmed, even when nothing was
    // deleted.
    for (auto& a : s.activeShares)
        a->days.clear();
    ScanRTHistoryFiles();
}

namespace {
// Mirrors the store's flag for the command rules, which read it without taking the store's lock.
std::atomic<bool> g_recording{false};
} // namespace

void StartRecordingRT()
{
    // The buffer and the flag change under the exclusive lock; the atomic mirror follows for
    // readers that take no lock.
    ExclusiveLockGuard lock(IntradayStoreLock());
    RTStore& s = TheRTStore();
    s.recordingBuffer.clear();
    s.recording = true;
    g_recording = true;
}

bool RTRecording() { return g_recording; }

RTRecordingEnd StopRecordingRT()
{
    ExclusiveLockGuard lock(IntradayStoreLock());
    RTStore& s = TheRTStore();
    RTRecordingEnd end = RTRecordingEnd::Empty;
    // Written through "Demo.tem"; a failed save leaves any earlier "Demo.dat" to the save
    // protocol.
    if (!s.recordingBuffer.empty())
        end = SaveFileImage(PlainSavePlan("Demo.dat", "Demo.tem"), s.recordingBuffer) == SaveResult::Saved
                  ? RTRecordingEnd::Saved
                  : RTRecordingEnd::Failed;
    s.recordingBuffer = {};
    s.recording = false;
    g_recording = false;
    return end;
}

bool LoadPlaybackRT()
{
    RTStore& s = TheRTStore();
    // Pace and flag are set before the read and undone on failure, which also resets RTEngineState
    // to 0.
    s.playbackPace = 32;
    s.playback = true;
    auto bytes = ReadFileBytes(AppPath("Demo.dat"), kRTRecordingFileLimit);
    if (!bytes) {
        RTEngineState = 0;
        s.playback = false;
        return false;
    }
    s.playbackBuffer = std::move(*bytes);
    // Reserves 1024 bytes beyond the recording's length.
    s.playbackBuffer.reserve(s.playbackBuffer.size() + 1024);
    s.playbackStartTick = SteadyTickCount();
    return true;
}

void DumpRTSamples()
{
    RTStore& s = TheRTStore();
    // Each buffer i goes to "Sample%02d" with index 00 to 09; empty buffers write no file.
    for (size_t i = 0; i < s.samples.size(); ++i) {
        auto& words = s.samples[i];
        if (words.empty())
            continue;
        ByteWriter w;
        for (uint32_t v : words)
            w.u32(v);
        // Samples the disk refused stay in memory for the next save.
        if (SaveFileImage(PlainSavePlan(StringPrintf("Sample%02d.dat", int(i)), StringPrintf("Sample%02d.tem", int(i))),
                          w.data()) == SaveResult::Saved)
            words = {};
    }
}

} // namespace qv

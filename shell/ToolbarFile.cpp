// Reading and writing "Toolbar.cfg".
#include "shell/ToolbarFile.h"

#include "core/SaveProtocol.h"
#include "core/StoreKeeper.h"
#include "core/TaggedFile.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/KeyTable.h"
#include "shell/UserToolbars.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace qv {
namespace {

// A section whose first four bytes differ from these markers is rejected.
constexpr char kToolbarMagic[4] = {'Z', 'Q', 'A', 'D'};
constexpr char kKeysMagic[4] = {'Z', 'Q', 'A', 'F'};
// The version must match exactly on reading; only the sub-version may be older.
constexpr uint8_t kVersion = 1;
// Older sub-versions are upgraded on load: sub-version 0 has one toolbar area, sub-versions up to
// 1 lose kRemovedCode, and keys below 2 get defaults added.
constexpr uint8_t kSubVersion = 2;
constexpr uint16_t kRemovedCode = 18;
constexpr const char* kFileName = "Toolbar.cfg";

bool MagicIs(ByteReader& r, const char (&magic)[4])
{
    char bytes[4];
    return r.bytes(bytes, 4) && std::memcmp(bytes, magic, 4) == 0;
}

void WriteEntry(ByteWriter& w, const ToolbarEntry& e)
{
    w.u16(e.code);
    w.u16(e.portfolio);
    w.bytes(e.reserved.data(), e.reserved.size());
}

bool ReadEntry(ByteReader& r, ToolbarEntry& e)
{
    return r.u16(e.code) && r.u16(e.portfolio) && r.bytes(e.reserved.data(), e.reserved.size());
}

// At most `wanted` bytes of the block into the nine targets; the rest of the block is skipped.
bool ReadTargets(ByteReader& r, size_t blockSize, std::array<uint32_t, 9>& targets)
{
    targets.fill(0);
    // Example: a 36-byte block fills all nine targets, a 22-byte block fills five and skips 2
    // bytes, and a 40-byte block fills nine and skips 4.
    size_t whole = std::min(blockSize, kPortfolioTargetBlock) / 4;
    for (size_t i = 0; i < whole; ++i)
        if (!r.u32(targets[i]))
            return false;
    return r.skip(blockSize - whole * 4);
}

// Entries into the 64 slots; those past the slots are skipped, and a terminator always ends them.
bool ReadEntries(ByteReader& r, CUserToolbar& t, size_t count)
{
    // The slots are cleared first so that a short list leaves empty entries after it; Recount then
    // works from the new slots.
    t.entries.fill(ToolbarEntry{});
    for (size_t i = 0; i < count; ++i) {
        ToolbarEntry e;
        if (!ReadEntry(r, e))
            return false;
        // Entries past the slots are still read, which keeps the reader in step with the file, but
        // they are dropped.
        if (i < size_t(kToolbarEntries))
            t.entries[i] = e;
    }
    t.Recount();
    return true;
}

bool ReadToolbarBlock(ByteReader& r, CUserToolbar& t, uint32_t& count)
{
    std::string name;
    uint8_t dock = 0, size = 0;
    if (!r.u32(count) || !r.fixedText(name, kToolbarNameSize) || !r.u8(dock) || !r.u8(size) ||
        !r.bytes(t.reserved.data(), 2) || !r.u32(t.viewMask))
        return false;
    // The whole fixed-width field is read, but the name is cut to one character less than the
    // field.
    t.name = name.substr(0, kToolbarNameSize - 1);
    // An out-of-range dock becomes top, and an out-of-range size becomes large.
    t.dock = dock > kSideFloating ? uint8_t(kSideTop) : dock;
    t.size = size > kButtonsWide ? uint8_t(kButtonsLarge) : size;
    return true;
}

void RemoveCode(ToolbarSet& set, uint16_t code)
{
    for (auto& t : set.toolbars) {
        std::vector<ToolbarEntry> kept;
        // Entries are kept in order up to the terminator or kMaxToolbarButtons, and every entry
        // with the code is dropped.
        for (uint16_t c = 0; c < kMaxToolbarButtons && t->entries[c].code != kEndOfButtons; ++c)
            if (t->entries[c].code != code)
                kept.push_back(t->entries[c]);
        t->SetEntries(kept);
    }
}

bool ReadToolbarSection(ByteReader& r, ToolbarSet& set)
{
    uint8_t version = 0, sub = 0;
    uint16_t blockSize = 0, count = 0;
    uint32_t areaSize = 0;
    // The header takes 16 bytes: the marker, version, sub-version, two skipped bytes, target block
    // size, toolbar count and entry area size.
    if (!MagicIs(r, kToolbarMagic) || !r.u8(version) || version != kVersion || !r.u8(sub) || !r.skip(2) ||
        !r.u16(blockSize) || !r.u16(count) || !r.u32(areaSize))
        return false;
    // Sub-version 0 holds one toolbar's entry area before the target block, and the defaults are
    // made with -2 rather than the -1 used for a missing or damaged file.
    if (sub == 0) {
        CUserToolbar& t = *set.toolbars[0];
        // Example: an areaSize of 768 gives 64 slots; one of 800 reads 64 and skips 32 bytes.
        size_t slots = std::min<size_t>(areaSize, kToolbarEntryArea) / kToolbarEntrySize;
        if (!ReadEntries(r, t, slots) || !r.skip(areaSize - slots * kToolbarEntrySize) ||
            !ReadTargets(r, blockSize, set.portfolioTargets))
            return false;
        set.SetDefaultToolbars(-2);
    } else {
        // A count that is too large fails the section before anything is cleared.
        if (count > kMaxToolbars)
            return false;
        set.ClearToolbars();
        if (!ReadTargets(r, blockSize, set.portfolioTargets))
            return false;
        set.AllocateToolbars(count);
        for (auto& t : set.toolbars) {
            uint32_t entries = 0;
            // Every toolbar's entries end with the terminator the count includes: a block without it
            // (a count of 0, a run of zeros over the file) is damage, not an empty toolbar.
            if (!ReadToolbarBlock(r, *t, entries) || entries == 0 || entries > uint32_t(kToolbarEntries) ||
                !ReadEntries(r, *t, entries) || t->entries[entries - 1].code != kEndOfButtons)
                return false;
        }
    }
    // This runs after either layout, for sub-versions 0 and 1.
    if (sub <= 1)
        RemoveCode(set, kRemovedCode);
    return true;
}

// Foreign: a second section is there but is not one this reader wrote (another magic or version,
// or cut inside its header).
enum class KeySection { Missing, Foreign, Read };

KeySection ReadKeySection(ByteReader& r, std::vector<AcceleratorKey>& keys, uint8_t& sub)
{
    uint8_t version = 0;
    uint32_t size = 0;
    // The image ending exactly after the toolbars means no key section at all, which is not
    // damage.
    if (r.remaining() == 0)
        return KeySection::Missing;
    if (r.remaining() < kToolbarHeaderSize)
        return KeySection::Foreign;
    if (!MagicIs(r, kKeysMagic) || !r.u8(version) || version != kVersion || !r.u8(sub) || !r.skip(6) || !r.u32(size))
        return KeySection::Foreign;
    // The stated size is capped at what remains, and a trailing partial record is ignored: a size
    // of 40 with 36 bytes left gives 4 records.
    size_t records = std::min<size_t>(size, r.remaining()) / kKeyRecordSize;
    keys.clear();
    keys.reserve(records + 30);
    for (size_t i = 0; i < records; ++i) {
        AcceleratorKey k;
        // A short read ends the list but keeps the records already read, and the section still
        // counts as read.
        if (!r.u16(k.key) || !r.u8(k.modifiers) || !r.u8(k.state) || !r.u16(k.command) || !r.u16(k.reserved))
            break;
        // The stored state is discarded; only fixed keys get a state, set in
        // ReconcileWithFixedKeys.
        k.state = 0;
        keys.push_back(k);
    }
    return KeySection::Read;
}

bool UsesAny(const std::vector<AcceleratorKey>& keys, auto&& test)
{
    return std::any_of(keys.begin(), keys.end(), test);
}

// Files before sub-version 2 get the digit keys, and the letter and bracket keys where free.
void AddOldFileDefaults(std::vector<AcceleratorKey>& keys)
{
    // Any key on a digit 1 to 6 means the file needs no added defaults.
    if (UsesAny(keys, [](const AcceleratorKey& k) { return k.key >= '1' && k.key <= '6'; }))
        return;
    // The letters count as taken for [ or ] with any modifiers, or for a Ctrl key on one of P, D,
    // B, A, Z or Y.
    bool lettersTaken = UsesAny(keys, [](const AcceleratorKey& k) {
        if (k.key == '[' || k.key == ']')
            return true;
        return (k.modifiers & kAccelCtrl) && k.key != 0 && k.key < 128 && std::strchr("PDBAZY", int(k.key)) != nullptr;
    });
    AddDefaultAccelerators(keys, !lettersTaken);
}

void RemapOldCommands(std::vector<AcceleratorKey>& keys)
{
    for (AcceleratorKey& k : keys) {
        // These three key and command pairs are changed to other commands on every load, not only
        // for old files.
        if (k.key == '[' && k.command == 20603)
            k.command = 20618;
        else if (k.key == ']' && k.command == 20602)
            k.command = 20619;
        else if (k.key == 'B' && k.command == 21115)
            k.command = 26181;
    }
}

void ReconcileWithFixedKeys(std::vector<AcceleratorKey>& keys, std::vector<AcceleratorKey>& fixedKeys)
{
    // A user key equal to a fixed key in key, modifiers and command is dropped, because the fixed
    // table already gives it.
    std::erase_if(keys, [&](AcceleratorKey& k) {
        k.state = 0;
        for (AcceleratorKey& f : fixedKeys) {
            if (f.key != k.key || f.modifiers != k.modifiers)
                continue;
            if (f.command == k.command)
                return true;
            // The same key and modifiers with another command keeps the user key and marks the
            // fixed key as overridden.
            f.state |= 1;
        }
        return false;
    });
}

} // namespace

// The layout matches the reader's path for later sub-versions: the header, nine targets, each
// toolbar's block and entries, then the key section.
std::vector<uint8_t> WriteToolbarFile(const ToolbarSet& set, const std::vector<AcceleratorKey>& keys)
{
    ByteWriter w;
    w.bytes(kToolbarMagic, 4);
    w.u8(kVersion);
    w.u8(kSubVersion);
    w.u16(0);
    w.u16(uint16_t(kPortfolioTargetBlock));
    w.u16(uint16_t(set.toolbars.size()));
    w.u32(uint32_t(kToolbarEntryArea));
    for (uint32_t target : set.portfolioTargets)
        w.u32(target);
    for (const auto& t : set.toolbars) {
        uint32_t buttons = uint32_t(t->Codes().size());
        // The count includes the terminator, which the reader requires: a count of 0 is rejected,
        // and the last entry must be the terminator.
        w.u32(buttons + 1);
        w.fixedText(t->name, kToolbarNameSize);
        w.u8(t->dock);
        w.u8(t->size);
        w.bytes(t->reserved.data(), 2);
        w.u32(t->viewMask);
        for (uint32_t i = 0; i <= buttons; ++i) {
            ToolbarEntry e = t->entries[i];
            // The last slot written keeps its portfolio and reserved bytes but gets the terminator
            // code.
            if (i == buttons)
                e.code = kEndOfButtons;
            WriteEntry(w, e);
        }
    }
    w.bytes(kKeysMagic, 4);
    w.u8(kVersion);
    w.u8(kSubVersion);
    // These six zero bytes match the six bytes the reader skips.
    w.zeros(6);
    // The size is given in bytes: 30 keys give 240.
    w.u32(uint32_t(keys.size() * kKeyRecordSize));
    for (const AcceleratorKey& k : keys) {
        w.u16(k.key);
        w.u8(k.modifiers);
        w.u8(k.state);
        w.u16(k.command);
        w.u16(k.reserved);
    }
    return w.take();
}

ToolbarLoadReport LoadToolbarImage(std::optional<std::span<const uint8_t>> image, bool swapMainBar, ToolbarSet& set,
                                   std::vector<AcceleratorKey>& keys, std::vector<AcceleratorKey>& fixedKeys)
{
    ToolbarLoadReport report;
    // The keys are emptied and the fixed keys' flags reset first, so every load starts from the
    // same state.
    keys.clear();
    keys.reserve(20);
    for (AcceleratorKey& f : fixedKeys)
        f.state = 0;
    // One toolbar is allocated first because the sub-version 0 path writes into the first toolbar.
    set.AllocateToolbars(1);
    if (!image) {
        set.SetDefaultToolbars(-1);
        AddDefaultAccelerators(keys, true);
        // As at every later start: a default key the fixed keys already hold is theirs, so the
        // first exit writes the keys the next start keeps.
        ReconcileWithFixedKeys(keys, fixedKeys);
        return report;
    }
    report.fileRead = true;
    ByteReader r(*image);
    // After a damaged toolbar section the reader's place is unknown, so the key section is not
    // tried and the default keys are made.
    if (!ReadToolbarSection(r, set)) {
        report.toolbarsDamaged = true;
        set.SetDefaultToolbars(-1);
    }
    // The swap applies to whichever toolbars result, defaults included.
    if (swapMainBar)
        set.SwapMainBar();
    // This starts at the current sub-version, so keys that are not read are not upgraded as old.
    uint8_t sub = kSubVersion;
    KeySection keysRead = report.toolbarsDamaged ? KeySection::Missing : ReadKeySection(r, keys, sub);
    report.keysDamaged = keysRead == KeySection::Foreign;
    // A missing key section and a foreign one both give the default keys, but only a foreign one
    // marks the keys damaged.
    if (keysRead != KeySection::Read) {
        keys.clear();
        AddDefaultAccelerators(keys, true);
    } else if (keysRead == KeySection::Read && sub < kSubVersion) {
        AddOldFileDefaults(keys);
    }
    // Every load remaps and reconciles the keys, whether they are defaults or were read.
    RemapOldCommands(keys);
    ReconcileWithFixedKeys(keys, fixedKeys);
    return report;
}

void LoadToolbarConfig(bool swapMainBar)
{
    fs::path path = AppPath(kFileName);
    std::optional<std::vector<uint8_t>> bytes = ReadStoredFile(path, kToolbarFileLimit, "toolbars and keys");
    std::optional<std::span<const uint8_t>> image;
    // With no bytes the image stays empty, which the load treats as a missing file.
    if (bytes)
        image = std::span<const uint8_t>(*bytes);
    ToolbarLoadReport report = LoadToolbarImage(image, swapMainBar, ProgramToolbars(), KeyTable(), MutableFixedKeys());
    // Only a damaged section leads to setting the file aside and to a message.
    if (!report.toolbarsDamaged && !report.keysDamaged)
        return;
    // The damaged file goes aside, so the next save cannot write over what it held.
    const char* used = report.toolbarsDamaged ? "The default toolbars and keys are used"
                                              : "The toolbars were read; the default keys are used";
    // When the file cannot be set aside, no message is shown.
    if (std::optional<fs::path> aside = SetRejectedFileAside(path))
        ShowMessage(std::string("Toolbar.cfg is damaged. ") + used + "; the damaged file has been kept as " +
                        aside->filename().string() + ".",
                    {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

void KeepToolbarConfig()
{
    KeptStore store{"Toolbar.cfg",
               [] {
                   // With no toolbars and no keys the image is empty, as in SaveToolbarConfig's
                   // early return.
                   if (ProgramToolbars().toolbars.empty() && KeyTable().empty())
                       return std::vector<uint8_t>{};
                   return WriteToolbarFile(ProgramToolbars(), KeyTable());
               },
               [](std::span<const uint8_t> image) { return SaveFileImage(ToolbarSavePlan(), image); }, {},
               [] { return ReadFileBytes(AppPath(ToolbarSavePlan().name), kToolbarFileLimit).value_or(std::vector<uint8_t>{}); }};
    store.fileThere = [] {
        std::error_code ec;
        // An error while checking counts as no file, because exists with an error code returns
        // false.
        return fs::exists(AppPath(ToolbarSavePlan().name), ec);
    };
    KeepStore(std::move(store));
}

bool SaveToolbarConfig()
{
    // Nothing is loaded, so nothing is written, and that counts as success.
    if (ProgramToolbars().toolbars.empty() && KeyTable().empty())
        return true;
    // While the program runs the keeper writes the file when the command ends, and tells a failure
    // once; the exit stops it before its own saves.
    if (TheStoreKeeper().keepsNow(kFileName))
        return true;
    SaveResult result = SaveFileImage(ToolbarSavePlan(), WriteToolbarFile(ProgramToolbars(), KeyTable()));
    // Only Failed shows the message; the return is true only for Saved.
    if (result == SaveResult::Failed)
        ShowMessage("Unable to save Toolbar.cfg. The previous file has been kept.", {}, MsgButtons::Ok,
                    MsgIcon::Exclamation);
    return result == SaveResult::Saved;
}

} // namespace qv

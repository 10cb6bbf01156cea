// The added-graph entries of a graph setting and the records built for them.
#include "chartmodel/AddedGraphEntries.h"

#include "chartmodel/ChartRoutines.h"
#include "chartmodel/GraphSettingLayout.h"
#include "core/Memory.h"

#include <map>
#include <mutex>

namespace qv {
namespace gs = graphsetting;
namespace {

// Byte offsets inside one entry: the extra word sits at its start and the pen eight bytes in,
// while the id that marks the entry in use sits at gs::kAddedGraphInUse.
constexpr size_t kExtra = 0;
constexpr size_t kPen = 8;

// Gives the entry's byte offset in the setting; entry 2, for example, starts at kAddedGraphs + 2 *
// kAddedGraphSize. The entry must lie in 0..kAddedGraphEntries - 1, because no check is made here.
size_t At(int entry) { return gs::kAddedGraphs + size_t(entry) * gs::kAddedGraphSize; }

// Holds the records the program built, keyed by the handle that such an entry keeps in its extra
// word. Handles start at 1 and only count up, so 0 never names a record and a freed handle is not
// handed out again until the counter wraps.
struct OwnRecords {
    std::mutex lock;
    std::map<uint32_t, uint8_t*> records;
    uint32_t next = 1;
    // Entries still holding records at the end of the run give them back with the program.
    ~OwnRecords()
    {
        for (auto& [handle, record] : records)
            ProFree(record);
    }
};
OwnRecords& Owned()
{
    // A function-local static, built on first use, so any caller can reach the map before other
    // statics are ready.
    static OwnRecords owned;
    return owned;
}

// Clears the entry, freeing a record built for it.
void ClearEntry(GraphSetting& setting, int entry)
{
    // The old entry is read before it is overwritten, so the handle of a built record is not lost
    // and its memory is freed.
    const AddedGraphEntry old = ReadAddedGraph(setting, entry);
    if (old.id == kAddedOwnRecord)
        FreeOwnRecord(old.extra);
    WriteAddedGraph(setting, entry, {});
}

} // namespace

AddedGraphEntry ReadAddedGraph(const GraphSetting& setting, int entry)
{
    const size_t at = At(entry);
    return {gs::U32(setting, at + kExtra), gs::U32(setting, at + kPen), gs::U16(setting, at + gs::kAddedGraphInUse)};
}

void WriteAddedGraph(GraphSetting& setting, int entry, const AddedGraphEntry& value)
{
    const size_t at = At(entry);
    gs::SetU32(setting, at + kExtra, value.extra);
    gs::SetU32(setting, at + kPen, value.pen);
    gs::SetU16(setting, at + gs::kAddedGraphInUse, value.id);
}

// The single instance callers fill in. Without chooseColour, every SetAddedGraphEntry acts as a
// cancelled choice and returns false.
AddedGraphDialogs& AddedGraphDialogSeams()
{
    static AddedGraphDialogs seams;
    return seams;
}

bool SetAddedGraphEntry(GraphSetting& setting, uint16_t id, uint32_t extra, int entry, uint32_t background)
{
    const auto& choose = AddedGraphDialogSeams().chooseColour;
    // The chooser is offered PickLineColour's proposal for this background, and an empty result
    // means the user cancelled.
    std::optional<uint32_t> pen = choose ? choose(background, PickLineColour(background)) : std::nullopt;
    // A cancelled choice keeps what the entry held.
    if (!pen)
        return false;
    // Clearing first frees any record built for the old entry before the new values are written.
    ClearEntry(setting, entry);
    WriteAddedGraph(setting, entry, {extra, *pen, id});
    return true;
}

bool RemoveAddedGraph(GraphSetting& setting, int entry)
{
    // An id of 0 marks a free entry, so there is nothing to remove.
    if (ReadAddedGraph(setting, entry).id == 0)
        return false;
    ClearEntry(setting, entry);
    return true;
}

int FirstFreeAddedGraph(const GraphSetting& setting)
{
    // Returns -1 when all kAddedGraphEntries entries are in use.
    for (int k = 0; k < kAddedGraphEntries; ++k)
        if (ReadAddedGraph(setting, k).id == 0)
            return k;
    return -1;
}

int AddedGraphTarget(const GraphSetting& setting)
{
    const int free = FirstFreeAddedGraph(setting);
    // When every entry is taken, the last one is the one replaced.
    return free >= 0 ? free : kAddedGraphEntries - 1;
}

int FindAddedGraph(const GraphSetting& setting, uint16_t id)
{
    // The search covers every entry, kRelativeEntry included, so toggling an id that the relative
    // entry holds removes it from there. With an id of 0 it finds the first free entry.
    for (int k = 0; k < kAddedGraphEntries; ++k)
        if (ReadAddedGraph(setting, k).id == id)
            return k;
    return -1;
}

bool ToggleAddedGraph(GraphSetting& setting, uint16_t id, uint32_t background)
{
    if (const int present = FindAddedGraph(setting, id); present >= 0)
        return RemoveAddedGraph(setting, present);
    const int free = FirstFreeAddedGraph(setting);
    // With no free entry it returns false without asking for a colour.
    return free >= 0 && SetAddedGraphEntry(setting, id, 0, free, background);
}

bool ToggleRelativeGraph(GraphSetting& setting, uint16_t id, uint32_t background)
{
    // Filing replaces what the entry held, and a cancelled choice keeps it.
    if (ReadAddedGraph(setting, kRelativeEntry).id == id)
        return RemoveAddedGraph(setting, kRelativeEntry);
    return SetAddedGraphEntry(setting, id, 0, kRelativeEntry, background);
}

// Takes ownership of `record`. It is freed by FreeOwnRecord or when the program ends.
uint32_t KeepOwnRecord(uint8_t* record)
{
    OwnRecords& owned = Owned();
    std::lock_guard guard(owned.lock);
    const uint32_t handle = owned.next++;
    owned.records[handle] = record;
    return handle;
}

const uint8_t* FindOwnRecord(uint32_t handle)
{
    OwnRecords& owned = Owned();
    std::lock_guard guard(owned.lock);
    auto it = owned.records.find(handle);
    // An unknown handle yields null. The pointer stays valid until FreeOwnRecord is called for its
    // handle.
    return it == owned.records.end() ? nullptr : it->second;
}

void FreeOwnRecord(uint32_t handle)
{
    OwnRecords& owned = Owned();
    std::lock_guard guard(owned.lock);
    auto it = owned.records.find(handle);
    // An unknown handle, including one already freed, is ignored.
    if (it == owned.records.end())
        return;
    ProFree(it->second);
    owned.records.erase(it);
}

} // namespace qv

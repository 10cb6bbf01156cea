// The special edition's settings swapped in and out of the configuration's slots.
#include "core/VexaEdition.h"

#include "core/ConfigDefaults.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/UpperHooks.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

// The name the edition's list table design carries while switched in; CheckVexaTables looks for it
// to find leftover edition designs.
constexpr const char* kTableName = "Ludrin Table";
// The prefix both graph names share; CheckVexaTables matches names on it.
constexpr const char* kSettingPrefix = "Ludrin Ossery Settings";
constexpr std::array<const char*, 2> kSettingNames{"Ludrin Ossery Settings 1 - Momentum",
                                                   "Ludrin Ossery Settings 2 - Breadth"};
// The preset given to initPresetGraphSetting for each graph, paired by index with kSettingNames.
constexpr std::array<int, 2> kSettingVariants{2, 3};
constexpr int8_t kEditionSort = 2;
// The most column-layout bytes the edition's table keeps; InitVexaTables cuts a longer default
// down to this.
constexpr size_t kEditionColumnBytes = 600;

struct SavedGraph {
    size_t slot = 0;
    GraphSetting record;
    std::optional<std::string> name;
};

struct SavedTable {
    size_t slot = 0;
    TableSlot design;
};

// The one edition state, held by State() for the program's life; `applied` records whether the
// edition's settings sit in the slots now.
struct EditionState {
    bool applied = false;
    std::vector<uint8_t> columns;
    int8_t sort = kEditionSort;
    // The user's own settings while the edition's are in their slots; the slots are those used when
    // the edition went in, so that switching out restores the same ones.
    std::array<std::optional<SavedGraph>, 2> graphs;
    std::optional<SavedTable> table;
};

EditionState& State()
{
    static EditionState state;
    return state;
}

// A slot byte that names one of the twelve slots; 255 and anything out of range name none.
std::optional<size_t> SlotOf(size_t offset)
{
    uint8_t slot = Config().optionsA.bytes[offset];
    if (slot >= kSettingSlots)
        return std::nullopt;
    return slot;
}

// Slot numbers are shown from 1: slot 0 with "Setting %i" gives "Setting 1". The text is cut to
// fit 32 bytes.
std::string Numbered(const char* pattern, size_t slot)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, int(slot + 1));
    return text;
}

// For each graph whose option byte names a slot, the user's record and name are saved, then the
// edition's are put in their place. A byte naming no slot skips that graph. With no preset hook,
// the record stays the user's, but the name still changes.
void SwitchIn()
{
    EditionState& edition = State();
    ConfigState& config = Config();
    constexpr std::array<size_t, 2> offsets{OptionBlockA::kEditionGraphSlot1, OptionBlockA::kEditionGraphSlot2};
    for (size_t i = 0; i < offsets.size(); ++i) {
        std::optional<size_t> slot = SlotOf(offsets[i]);
        if (!slot)
            continue;
        edition.graphs[i] = SavedGraph{*slot, config.dailyGraphs.records[*slot], config.dailyGraphs.names[*slot]};
        if (const auto& init = CoreUpperHooks().initPresetGraphSetting)
            init(config.dailyGraphs.records[*slot], kSettingVariants[i]);
        config.dailyGraphs.names[*slot] = kSettingNames[i];
    }
    if (std::optional<size_t> slot = SlotOf(OptionBlockA::kEditionTableSlot)) {
        TableSlot& design = config.listTables.designs[*slot];
        edition.table = SavedTable{*slot, design};
        // The table design gets the edition's name, sort and columns, with the user's design kept
        // in edition.table.
        design = TableSlot{std::string(kTableName), edition.sort, edition.columns};
    }
}

void SwitchOut()
{
    EditionState& edition = State();
    // The saved settings go back first, then the copies are dropped, so a second switch-out has
    // nothing to restore.
    PutUserSettingsInto(Config());
    for (std::optional<SavedGraph>& saved : edition.graphs)
        saved.reset();
    edition.table.reset();
}

} // namespace

// Writes the saved user settings into the given configuration without clearing them, so the
// edition's state is unchanged and the call can be repeated.
void PutUserSettingsInto(ConfigState& config)
{
    const EditionState& edition = State();
    for (const std::optional<SavedGraph>& saved : edition.graphs) {
        if (!saved)
            continue;
        config.dailyGraphs.records[saved->slot] = saved->record;
        config.dailyGraphs.names[saved->slot] = saved->name;
    }
    if (edition.table)
        config.listTables.designs[edition.table->slot] = edition.table->design;
}

void InitVexaTables()
{
    EditionState& edition = State();
    // Resets everything, `applied` included, without putting any saved user settings back into the
    // slots.
    edition = EditionState{};
    edition.columns = DefaultColumnLayout(ColumnLayoutSet::ListTables, 0);
    if (edition.columns.size() > kEditionColumnBytes)
        edition.columns.resize(kEditionColumnBytes);
}

// Scans every slot. A table design with the edition's name gets the list default, and a graph
// whose name starts with the edition prefix becomes "Setting N" with default settings. Returns
// true when anything was replaced.
bool CheckVexaTables()
{
    ConfigState& config = Config();
    bool realTime = config.optionsA.bytes[OptionBlockA::kRealTimeOption] != 0;
    bool repaired = false;
    for (size_t i = 0; i < kSettingSlots; ++i) {
        if (config.listTables.designs[i].name == std::string(kTableName)) {
            config.listTables.designs[i] = DefaultListTableDesign(i, realTime);
            repaired = true;
        }
        const std::optional<std::string>& name = config.dailyGraphs.names[i];
        if (name && name->starts_with(kSettingPrefix)) {
            config.dailyGraphs.names[i] = Numbered("Setting %i", i);
            InitGraphSettingDefaults(config.dailyGraphs.records[i], false);
            repaired = true;
        }
    }
    return repaired;
}

void ApplyVexaSettings(bool on)
{
    EditionState& edition = State();
    // A request for the state already held does nothing.
    if (on == edition.applied)
        return;
    if (on) {
        // Without the edition option bit, switching in is refused and `applied` stays false.
        if (!(EditionOptionByte() & kEditionOn))
            return;
        SwitchIn();
    } else {
        SwitchOut();
    }
    edition.applied = on;
}

bool VexaSettingsApplied()
{
    return State().applied;
}

void UpdateVexaEdition()
{
    if (EditionOptionByte() & kEditionOn) {
        // Filters are loaded or removed before the settings are switched, in both directions.
        LoadEditionFilters();
        ApplyVexaSettings(true);
    } else {
        RemoveEditionFilters();
        ApplyVexaSettings(false);
    }
}

void FreeVexaTables()
{
    // Drops the saved user settings without restoring them, so the slots keep whatever they hold
    // now.
    State() = EditionState{};
}

const char* VexaTableName() { return kTableName; }
// index & 1 maps any int to 0 or 1: 2 gives the first name, 3 the second.
const char* VexaGraphName(int index) { return kSettingNames[size_t(index & 1)]; }

} // namespace qv

// The user's chart work written to disk as soon as a change is committed, not only at exit, so that
// a crash loses nothing done since the start: the settings go to their interim copy "Quorva.new"
// (the final "Quorva.cfg" stays what "Restore" goes back to until the exit or a Save writes it), and
// the drawings with the setting records ("Graph.cfg") and the price corrections ("EditPrice.cfg")
// are written whole; so are the data-mining filters ("Filter.cfg"). Every file goes through the crash-safe save of core/SaveProtocol.
#pragma once

#include <cstdint>

namespace qv {

enum PromptSaveFile : uint32_t {
    kPromptSaveSettings = 1,         // the graph settings and options: "Quorva.new"
    kPromptSaveLinesAndText = 2,     // drawings, line styles and setting records: "Graph.cfg"
    kPromptSavePriceCorrections = 4, // "EditPrice.cfg"
    kPromptSaveFilters = 8,          // the data-mining filters: "Filter.cfg"
    kPromptSaveChartWork = kPromptSaveSettings | kPromptSaveLinesAndText,
};

// The start-up turns the saves on once it has read every file they write (before then a save could
// put defaults over the user's files), and the exit turns them off before its own saves.
void EnablePromptSaves(bool enabled);
bool PromptSavesEnabled();

// Writes the named files now, leaving memory as it is. A file that cannot be written is reported
// once, and again only after it has been written since.
void SaveChangedFiles(uint32_t files);

} // namespace qv

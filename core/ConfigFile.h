// Loading and saving "Quorva.cfg": whole (selector -1) or one slot (family mask | slot).
#pragma once

#include "platform/WriterResults.h"
#include "core/SaveProtocol.h"

#include <cstdint>
#include <vector>

namespace qv {

// The largest settings file (Quorva.cfg and its interim copy Quorva.new) the program reads; the
// settings of every family fill well under a megabyte.
inline constexpr uint64_t kSettingsFileLimit = 16u << 20;

// Start-up switches that govern saving: "/NC" turns every save off; declining the load at start
// (Ctrl held) makes the first save ask before it replaces the file.
void SetConfigSavingDisabled(bool disabled);
void SetConfigLoadDeclined(bool declined);

// 0, or -1 when the file was not opened (missing, or skipFile set). A single-slot restore of a file
// that cannot be opened says "Unable to do restore" and changes nothing; a whole load of one gives
// every family its defaults (and when the file exists but could not be read, the next save asks
// before replacing it, as after a declined load). A rejected header is shown and the file set aside; a damaged file resets
// the damaged family and every later one to defaults and tells the user.
int LoadConfig(int32_t selector, bool skipFile);
// The start-up's whole load: the interim copy "Quorva.new", which a run leaves when it ends without
// its exit save, outranks "Quorva.cfg" when it reads whole and was written beside the "Quorva.cfg"
// there now. A damaged copy is set aside and the user told; an older one is set aside unused.
int LoadStartUpConfig(bool skipFile);
// A restore from "Quorva.cfg" (selector as for LoadConfig): loads it, then an interim copy on disk
// takes the settings as they now are, or is removed when it cannot be written.
int RestoreConfig(int32_t selector);

// Writes the settings through "Quorva.TEM". A single-slot save copies every other slot from the file
// on disk. Skipped when saving is off or the user keeps the declined file. A whole save that is
// written removes the interim copy, which it makes out of date; a single-slot one writes the copy
// again beside the new file.
SaveResult SaveConfig(int32_t selector);
// Writes every setting as memory holds it to the interim copy "Quorva.new" (the image with the
// trailer of core/ConfigInterim.h), so that a change survives a crash while "Quorva.cfg" stays what
// "Restore" goes back to. Skipped when saving is off
// or the file was declined at start (the interim copy would replace it unasked). Tells nobody.
[[nodiscard]] SaveResult SaveConfigInterim();
// The settings as the interim copy would hold them (without its trailer), for comparing with what was
// last written.
std::vector<uint8_t> CurrentConfigImage();
// False under "/NC" or while the declined file is kept: no settings are written at all.
bool ConfigSavesAllowed();

} // namespace qv

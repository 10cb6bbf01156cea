// The file a print goes to when the user prints to a file: only one the printer can write at once.
#pragma once

class QPrinter;

namespace qv {

// Whether the printer may start. A print to a file needs an ordinary file at the name the user
// typed, or none yet: the printer's own open of a pipe would hold the window until a reader came,
// and a device or a folder would lose the pages unseen. A refusal says "Unable to create file".
bool PrintTargetUsable(const QPrinter& printer);

} // namespace qv

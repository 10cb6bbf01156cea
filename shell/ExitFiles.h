// The exit's saves as one table: each save beside what it would write now, so that the exit's own
// writes and the check that the keeper had already written them come from the same list.
#pragma once

#include "core/StoreKeeper.h"

#include <functional>
#include <string>
#include <vector>

namespace qv {

struct ExitSave {
    // The files as the save names them, or why it has none to compare.
    std::string what;
    // The files the save would write now, made as the save makes them, without writing. Empty (no
    // function) for a save of files made from others or of the session alone, which the keeper does
    // not hold: the declared ones.
    std::function<std::vector<FileImage>()> images;
    // The save itself; it tells of its own failure. `exiting`: the stores are let go of afterwards.
    std::function<void(bool exiting)> save;
    // Only the exit writes it (File > Save leaves it to the keeper).
    bool exitOnly = false;
};

// The exit's saves in their order (shell/StartUp's SaveProgramData runs them). Outside the table, and
// declared as made from other files: the intraday index's backup "RT.old" (a copy of the store's
// index) and "Data\Timezone.dat" (the built-in zone rules), which the exit writes after it.
const std::vector<ExitSave>& ExitSaves();

// The files of the exit's saves in their order, as they would be written now.
std::vector<FileImage> ExitFileImages();

// Each file the exit would write with bytes the keeper has not written ("View.cfg differs"), or
// which no store of the keeper holds ("View.cfg not kept"). Empty when the exit would write
// nothing new.
std::vector<std::string> ExitWouldWriteNew();

} // namespace qv

// What the exit's own saves would write now, file by file, made as those saves make them, and the
// check that the exit would write nothing the keeper had not already written.
#pragma once

#include "core/StoreKeeper.h"

#include <string>
#include <vector>

namespace qv {

// The files of the exit's saves in their order (shell/StartUp's SaveProgramData and the news
// catalogue after it), as they would be written now. Left out, as made from other files or of the
// session alone: the intraday index's backup "RT.old" (a copy of the store's index), the market
// table "RTMarket.cfg" (the feed's market definitions), "Data\Timezone.dat" (the built-in zone
// rules), the registry value "signal" (a copy of a setting) and the analysis plug-ins' own files.
std::vector<FileImage> ExitFileImages();

// Each file the exit would write with bytes the keeper has not written ("View.cfg differs"), or
// which no store of the keeper holds ("View.cfg not kept"). Empty when the exit would write
// nothing new.
std::vector<std::string> ExitWouldWriteNew();

} // namespace qv

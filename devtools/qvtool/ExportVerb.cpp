// qvtool export FOLDER EPIC FORMAT [--adjusted]: a share's price history as the export writes it
// (format 1-6, the Export page's defaults, with the folder's price corrections; --adjusted ticks "Use
// adjusted prices"), to standard output.
#include "core/Database.h"
#include "core/LinesAndTextFiles.h"
#include "core/PriceExport.h"
#include "devtools/qvtool/Verbs.h"

#include <cstdio>
#include <cstdlib>

namespace qv::tool {
namespace {

constexpr const char* kUsage = "export FOLDER EPIC FORMAT [--adjusted] (1 csv, 2 prn, 3 csq, 4 exp, 6 daily csv)";
constexpr uint8_t kDefaultFlags = 0x18, kAdjustedFlag = 0x20;

int RunExport(const std::vector<std::string>& args)
{
    const bool adjusted = args.size() == 4 && args[3] == "--adjusted";
    if (args.size() != 3 && !adjusted) {
        std::fprintf(stderr, "usage: qvtool %s\n", kUsage);
        return 2;
    }
    const int format = std::atoi(args[2].c_str());
    if (format < kExportCsv || format > kExportDailyCsv) {
        std::fprintf(stderr, "FORMAT must be 1 to 6\n");
        return 2;
    }
    int exitCode = 0;
    auto found = LoadFolderShare({args[0], args[1]}, kUsage, exitCode);
    if (!found)
        return exitCode;
    PriceCorrectionStore().Load("EditPrice.cfg");
    const uint8_t flags = adjusted ? kDefaultFlags | kAdjustedFlag : kDefaultFlags;
    std::string text;
    WriteShareHistory(*found, ExportStyleFor(format, flags, 0, ',', '/'), text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    PriceCorrectionStore().FreeItems();
    FreeDatabase(true);
    return 0;
}

const Verb kExport("export", kUsage, "a share's prices as an export file writes them", RunExport);

} // namespace
} // namespace qv::tool

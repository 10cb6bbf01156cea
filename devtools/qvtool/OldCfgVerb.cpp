// qvtool old-cfg FILE: writes a version-1.4 "Quorva.cfg" for trying the configuration upgrade.
#include "devtools/lib/ConfigFixture.h"
#include "devtools/qvtool/Verbs.h"
#include "platform/FileOps.h"

#include <cstdio>

namespace qv::tool {
namespace {

int RunOldCfg(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: qvtool old-cfg FILE\n");
        return 2;
    }
    if (!WriteFileBytes(args[0], dev::VersionOneSampleConfig())) {
        std::fprintf(stderr, "qvtool: cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

const Verb kOldCfg("old-cfg", "old-cfg FILE", "writes a version-1.4 Quorva.cfg to try the upgrade", RunOldCfg);

} // namespace
} // namespace qv::tool

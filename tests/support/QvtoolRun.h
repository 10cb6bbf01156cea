// Runs the built qvtool as a developer would, keeping its exit code and what it printed.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace qv::test {

struct ToolRun {
    int code = -1;
    std::string out;
};

inline ToolRun Qvtool(const std::string& arguments)
{
    std::string command = std::string(QV_BINARY_DIR) + "/devtools/qvtool " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qv::test

// A start of the program in-process on a fresh copy of the demo folder, with a host that shows
// nothing: for benchmarks that measure the program as it runs after its start.
#pragma once

#include "devtools/lib/ProgramFolder.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Paths.h"
#include "shell/StartUp.h"

#include <cstdlib>
#include <filesystem>

namespace qv {

class HeadlessHost : public StartUpHost {
public:
    ScreenInfo screen() const override { return {}; }
    void showSplash() override {}
    void endSplash() override {}
    void createFrameObject() override {}
    bool createFrameWindow(CDoc&) override { return true; }
    int placeFrame(const FramePlacement&) override { return 800; }
    void setFrameCaption(const std::string&) override {}
    void createLayoutWindows() override {}
    void rebuildMenuBarAndShow() override {}
    void showTipOfTheDay() override {}
    void postFrameCommand(uint32_t) override {}
    void checkBrowserVersion() override {}
};

struct DemoRun {
    dev::TempFolder folder{"qv-bench-startup"};
    DemoRun()
    {
        dev::WriteProgramFolder(folder / "demo");
        std::filesystem::create_directories(folder / "run");
        ::setenv("QV_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    }
};

// The program started on a fresh demo copy for the benchmark's length, and exited at its end.
struct StartedDemo {
    DemoRun demo;
    HeadlessHost host;
    ProgramState program;
    StartedDemo()
    {
        SetProgramFolder(demo.folder / "demo");
        RunStartUp(host, program, "/nologo");
    }
    ~StartedDemo() { RunExit(program); }
};

} // namespace qv

// The keeper's check after a command that changed nothing, with the demo's stores loaded: every
// store makes its image and compares it with the one last written. It runs after every key, click
// and idle moment, so it must stay well under a millisecond.
#include "bench/DemoStart.h"
#include "core/StoreKeeper.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

namespace {

void BM_KeeperCheckWithNothingChanged(benchmark::State& state)
{
    qv::DemoRun demo;
    qv::SetProgramFolder(demo.folder / "demo");
    qv::HeadlessHost host;
    qv::ProgramState program;
    qv::RunStartUp(host, program, "/nologo");
    for (auto _ : state) {
        qv::KeepOutcome outcome = qv::KeepChangedStores();
        if (!outcome.written.empty())
            state.SkipWithError("a store was written though nothing changed");
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["stores"] = double(qv::TheStoreKeeper().names().size());
    qv::RunExit(program);
}
BENCHMARK(BM_KeeperCheckWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

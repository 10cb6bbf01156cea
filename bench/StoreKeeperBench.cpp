// The keeper's check after a command that changed nothing, with the demo's stores loaded: every
// store makes its image and compares it with the one last written. It runs after every key, click
// and idle moment, so it must stay well under a millisecond.
#include "bench/DemoStart.h"
#include "core/StoreKeeper.h"
#include "shell/ExitFiles.h"

#include <benchmark/benchmark.h>

namespace {

void BM_KeeperCheckWithNothingChanged(benchmark::State& state)
{
    qv::StartedDemo started;
    for (auto _ : state) {
        qv::KeepOutcome outcome = qv::KeepChangedStores();
        if (!outcome.written.empty())
            state.SkipWithError("a store was written though nothing changed");
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["stores"] = double(qv::TheStoreKeeper().names().size());
}
BENCHMARK(BM_KeeperCheckWithNothingChanged)->Unit(benchmark::kMicrosecond);

// The sweeps' check after each command: every file the exit's saves would write, made as they make
// it, compared with the keeper's last images. It runs after the keep above.
void BM_ExitWritesNothingNewCheck(benchmark::State& state)
{
    qv::StartedDemo started;
    qv::KeepChangedStores();
    size_t bytes = 0;
    for (const qv::FileImage& file : qv::ExitFileImages())
        bytes += file.bytes.size();
    for (auto _ : state) {
        std::vector<std::string> faults = qv::ExitWouldWriteNew();
        if (!faults.empty())
            state.SkipWithError(("the exit would write " + faults.front()).c_str());
        benchmark::DoNotOptimize(faults);
    }
    state.counters["files"] = double(qv::ExitFileImages().size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExitWritesNothingNewCheck)->Unit(benchmark::kMicrosecond);

} // namespace

// The InfoCentre rebuild at start-up over 2,000 descriptors, which runs on the user-interface thread:
// first with no index (every document filed as new), then over the committed index (states kept).
#include "devtools/lib/InfoCentreWriter.h"
#include "devtools/lib/TempFolder.h"
#include "infocentre/InCStore.h"
#include "platform/FileOps.h"
#include "shell/TimerCallbacks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kDocuments = 2000;

// Writes the 2,000 descriptors into one temporary folder on the first call only, through the
// static initialiser, so every run and both arguments read the same library; a write that fails
// aborts the program rather than timing a partial library.
const qv::dev::TempFolder& Library()
{
    static const qv::dev::TempFolder folder{"incbench"};
    static const bool written = [] {
        const qv::dev::TempFolder& f = folder;
        for (int i = 1; i <= kDocuments; ++i) {
            qv::dev::InCDocumentSpec spec;
            spec.number = uint16_t(i);
            spec.title = "Newsletter number " + std::to_string(i);
            spec.category = "Category " + std::to_string(i % 12);
            // Numbers divisible by 3 get no sub-category: number 3 has none, number 4 gets "Issue
            // 4".
            spec.subCategory = i % 3 ? "Issue " + std::to_string(i % 40) : "";
            spec.files = {std::to_string(i) + ".htm", "picture.gif"};
            // Every tenth document, such as number 10 or 20, carries display flag 0x08; the rest
            // carry none.
            spec.displayFlags = uint8_t(i % 10 == 0 ? 0x08 : 0);
            if (!qv::WriteFileBytes(qv::InCDescriptorPath(f.path(), spec.number), qv::dev::InCDescriptorBytes(spec)))
                std::abort();
        }
        return true;
    }();
    (void)written;
    return folder;
}

void BM_InfoCentreRebuild(benchmark::State& state)
{
    const auto& folder = Library();
    // With argument 0 the index file is deleted before each store is made, so every document is
    // filed as new; with 1 it stays in place between iterations.
    bool keepIndex = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!keepIndex)
            std::filesystem::remove(folder / "index.dat");
        qv::CInCStore store(folder.path(), false);
        // The store is made and its timer stopped with timing paused, so each iteration times only
        // LoadIndex.
        store.StopTimer();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.LoadIndex());
    }
    // Runs after the loop, once the stores made in it are gone.
    qv::ClearTimerCallbacks();
}
BENCHMARK(BM_InfoCentreRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

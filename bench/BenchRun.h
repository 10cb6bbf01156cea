// The benchmarks' common run: on the heap the program sets up at its start, so that what they measure
// of the program's code is what it costs there; the arguments are Google Benchmark's.
#pragma once

#include "platform/MemoryHints.h"

#include <benchmark/benchmark.h>

namespace qv {

inline int RunBenchmarks(int argc, char** argv)
{
    SetUpProgramHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qv

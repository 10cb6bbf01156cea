// The benchmarks' entry.
#include "bench/BenchRun.h"

int main(int argc, char** argv) { return qv::RunBenchmarks(argc, argv); }

// One main for every benchmark file: each registers its cases, this runs them.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();

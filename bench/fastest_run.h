// The fastest of a benchmark's repetitions as one more statistic: on a
// machine shared with other jobs, the fastest run is the least disturbed one.
// Read its time column (a rate counter in that row is the smallest rate).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// For Apply: BENCHMARK(...)->Apply(addFastestRun).
inline void addFastestRun(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("fastest", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

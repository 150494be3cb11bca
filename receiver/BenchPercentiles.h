#pragma once
// The median and the 99th percentile of a benchmark's timed samples, as counters
// "median_<unit>" and "p99_<unit>": the tail matters for the line's latency, not the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace receiver::bench {

inline void ReportPercentiles(benchmark::State& state, std::vector<double> samples, const std::string& unit) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["median_" + unit] = samples[samples.size() / 2];
  state.counters["p99_" + unit] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

}  // namespace receiver::bench

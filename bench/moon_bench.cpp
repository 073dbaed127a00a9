// How long one station's elevation takes in each build (F2 computes two).
#include <benchmark/benchmark.h>

#include "moon/moon.h"

namespace {

template <class P>
void stationElevation(benchmark::State& state) {
  int time = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        lunaplan::moon::stationElevationText<P>(2026, 42.0, 88.0, 12, 20, time));
    time = (time + 7) % 2400;
  }
}

BENCHMARK_TEMPLATE(stationElevation, lunaplan::moon::DoublePolicy);
BENCHMARK_TEMPLATE(stationElevation, lunaplan::moon::CoprocessorPolicy);

}  // namespace

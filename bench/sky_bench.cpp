// The precise Moon: one position computed afresh (ERFA's Moon and the IAU 2006/2000B Earth
// orientation), the same from an interpolating ephemeris, and building a year's ephemeris.
#include <benchmark/benchmark.h>

#include "sky/ephemeris.h"
#include "sky/moonposition.h"

namespace {

using namespace lunaplan::sky;

constexpr double k2026Dec20 = 1797724800;
const Station kStation{41.71, -72.73, 50};

void preciseMoonPosition(benchmark::State& state) {
  double t = k2026Dec20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(moonPosition(UtcInstant{t}, kStation));
    t += 61;
  }
}

void preciseMoonFromEphemeris(benchmark::State& state) {
  const MoonEphemeris ephemeris(UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20 + 366 * 86400.0});
  const Site site = siteOf(kStation);
  double t = k2026Dec20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ephemeris.position(UtcInstant{t}, site));
    t += 61;
    if (t > k2026Dec20 + 366 * 86400.0) t = k2026Dec20;
  }
}

void ephemerisOfAYear(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        MoonEphemeris(UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20 + 366 * 86400.0}));
  }
}

BENCHMARK(preciseMoonPosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(preciseMoonFromEphemeris)->Unit(benchmark::kMicrosecond);
BENCHMARK(ephemerisOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

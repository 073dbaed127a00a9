// The sky map: loading it (the file read and parsed, pixel centres included) beside its
// reference, reading the same bytes alone; one sky temperature through the default beam of
// three bands; the sky conditions of a frequency (the reference sky from the shipped band and,
// for a beam the map does not hold, computed); and the figures of a pair at one instant.
//
// Goals: the load within a few times the bare read (the parse is one pass over the bytes and
// HEALPix's pixel centres); a sky temperature at 144 MHz in tens of microseconds, so that a
// year of days with a pair's window each stays well inside the forecast's 0.3 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "commands/skymapfile.h"
#include "files/filebytes.h"
#include "sky/pathquality.h"

namespace {

using namespace lunaplan;
using namespace lunaplan::sky;

const std::string kMapPath = std::string(LUNAPLAN_SOURCE_DIR) + "/data/skymap.bin";

const SkyMap& shipped() {
  static const SkyMapLoad load = loadSkyMap(kMapPath);
  return *load.map;
}

// The reference: the file's bytes read, nothing made of them.
void readMapBytesReference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readFileBytes(kMapPath, kSkyMapMaxBytes));
}

void loadSkyMapFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(loadSkyMap(kMapPath));
}

void skyTemperatureThroughDefaultBeam(benchmark::State& state) {
  const double freq = static_cast<double>(state.range(0));
  const SkyBeam beam(defaultBeamDeg(freq));
  double ra = 0;
  for (auto _ : state) {
    const Vector3 d{std::cos(ra), std::sin(ra) * 0.917, std::sin(ra) * 0.398};
    benchmark::DoNotOptimize(skyTemperatureK(shipped(), beam, freq, d));
    ra += 0.01;
  }
  state.SetLabel("beam " + std::to_string(beam.fwhmDeg()) + " deg");
}

void skyConditionsOfAFrequency(benchmark::State& state) {
  const double beam = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SkyConditions::make(shipped(), 144, beam));
  state.SetLabel(beam == 15 ? "band shipped" : "band computed");
}

void pairFiguresAtAnInstant(benchmark::State& state) {
  const SkyConditions sky = *SkyConditions::make(shipped(), 144);
  const GeocentricMoon moon = geocentricMoon(UtcInstant{1798070400});
  const Site a = siteOf({41.71, -72.73, 0}), b = siteOf({-33.87, 151.21, 0});
  for (auto _ : state) benchmark::DoNotOptimize(pathFigures(moon, a, b, sky));
}

BENCHMARK(readMapBytesReference)->Unit(benchmark::kMillisecond);
BENCHMARK(loadSkyMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(skyTemperatureThroughDefaultBeam)
    ->Arg(144)
    ->Arg(1296)
    ->Arg(10368)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(skyConditionsOfAFrequency)->Arg(15)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(pairFiguresAtAnInstant)->Unit(benchmark::kMicrosecond);

}  // namespace

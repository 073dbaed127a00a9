// The subcommands' heavy paths: a year of windows for two stations (366 days at the default
// step and at a one-minute step, goal under 0.2 s), and "next" on a full book whose station
// file holds 100 000 stations.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "moon/numeric.h"
#include "plan/moonwindows.h"

namespace {

using namespace lunaplan;

void windowsOfAYear(benchmark::State& state) {
  const StationPosition a{41.71, 72.73}, b{52.52, -13.40};
  WindowSearch search;
  search.from = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  search.days = 366;
  search.stepMinutes = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(findMoonWindows(a, b, search));
}

// A full book of schedules in the coming week, between calls spread over a large station file.
class FullBookAndStations {
 public:
  FullBookAndStations() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::ofstream book(root_ / "SCHED.LPD", std::ios::binary);
    for (int i = 0; i < 630; ++i) {
      book << "S" << (i * 157) % 100000 << ",S" << (i * 811 + 3) % 100000 << ",12," << 20 + i % 7
           << "," << (i % 24) * 100 + i % 60 << ",144,,,bench,\r\n";
    }
    std::ofstream stations(root_ / "EME.PCH", std::ios::binary);
    stations << "heading\r\nheading\r\nheading\r\n";
    for (int i = 0; i < 100000; ++i) {
      stations << "S" << i << " NAME OTHER\r\n"
               << (i % 90) << ".5 N\r\n"
               << (i % 180) << ".25 W\r\n";
    }
    stations << "\x1a";
  }
  ~FullBookAndStations() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

void nextOnAFullBook(benchmark::State& state) {
  FullBookAndStations files;
  DataDir dir(files.root());
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  env.stations = commandStations(dir);
  for (auto _ : state) {
    CommandResult r = runSubcommand<moon::DoublePolicy>({"next"}, env);
    if (r.code != 0) state.SkipWithError(r.err.c_str());
    benchmark::DoNotOptimize(r.out);
  }
}

BENCHMARK(windowsOfAYear)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(nextOnAFullBook)->Unit(benchmark::kMillisecond);

}  // namespace

// "propose" for two stations over 30 days on a full book: 630 schedules, a third of them of
// one of the two calls and spread over the month, so that many slots of the windows are taken.
// The first ten free slots in time order are the reference of --best, which describes every
// free slot of the month (its lowest elevation and its degradation at 144 MHz) to pick the ten
// best (goal: under 100 ms). Both load the sky map, as the subcommand does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "commands/skymapfile.h"
#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "moon/numeric.h"

namespace {

using namespace lunaplan;

class FullBook {
 public:
  FullBook() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::ofstream book(root_ / "SCHED.LPD", std::ios::binary);
    const char* calls[] = {"QX1AAA", "QX3CCC", "QX2BBB", "QX4DDD", "QX5EEE", "QX6FFF"};
    for (int i = 0; i < 630; ++i) {
      // Days from 20 December on, at times of every quarter hour.
      int day = i % 30, month = day < 12 ? 12 : 1, dom = day < 12 ? 20 + day : day - 11;
      int minute = (i * 97) % (24 * 4) * 15;
      book << calls[i % 6] << "," << calls[(i + 1) % 6] << "," << month << "," << dom << ","
           << minute / 60 * 100 + minute % 60 << ",144,,,bench,\r\n";
    }
    std::ofstream stations(root_ / "EME.PCH", std::ios::binary);
    stations << "heading\r\nheading\r\nheading\r\n"
             << "QX1AAA\r\n41.71 N\r\n72.73 W\r\n"
             << "QX2BBB\r\n52.52 N\r\n13.40 E\r\n\x1a";
  }
  ~FullBook() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

SkyMapLoad sourceSkyMap() {
  return loadSkyMap(std::filesystem::path(LUNAPLAN_SOURCE_DIR) / "data" / "skymap.bin");
}

void proposeOnAFullBook(benchmark::State& state) {
  FullBook files;
  DataDir dir(files.root());
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  env.stations = commandStations(dir);
  env.skyMap = &sourceSkyMap;
  std::vector<std::string> args = {"propose", "QX1AAA", "QX2BBB", "--days", "30"};
  if (state.range(0)) args.push_back("--best");
  for (auto _ : state) {
    CommandResult r = runSubcommand(args, env);
    if (r.code != 0) state.SkipWithError(r.err.c_str());
    benchmark::DoNotOptimize(r.out);
  }
  state.SetLabel(state.range(0) ? "--best" : "reference: the first ten in time order");
}

BENCHMARK(proposeOnAFullBook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

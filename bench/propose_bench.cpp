// "propose" for two stations over 30 days on a full book: 630 schedules, a third of them of
// one of the two calls and spread over the month, so that many slots of the windows are taken.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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

void proposeOnAFullBook(benchmark::State& state) {
  FullBook files;
  DataDir dir(files.root());
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  env.stations = commandStations(dir);
  for (auto _ : state) {
    CommandResult r = runSubcommand<moon::DoublePolicy>(
        {"propose", "QX1AAA", "QX2BBB", "--days", "30", "--freq", "1296"}, env);
    if (r.code != 0) state.SkipWithError(r.err.c_str());
    benchmark::DoNotOptimize(r.out);
  }
}

BENCHMARK(proposeOnAFullBook)->Unit(benchmark::kMillisecond);

}  // namespace

// How good the path is, where it shows: forecast for a pair over 366 days (goal: under 0.3 s),
// moon for two stations with --freq as a whole process, the sky map loaded (goal: under 30
// ms). Each beside its reference, measured in the same run: the year's windows of the same
// pair (the forecast's part that has nothing to do with the sky), and the same process
// without --freq, which needs no sky map.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/skymapfile.h"
#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "plan/moonwindows.h"

extern char** environ;

namespace {

using namespace lunaplan;
namespace fs = std::filesystem;

SkyMapLoad sourceSkyMap() {
  return loadSkyMap(fs::path(LUNAPLAN_SOURCE_DIR) / "data" / "skymap.bin");
}

// Two stations of a station file in a directory of their own.
class Stations {
 public:
  Stations() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::ofstream(root_ / "SCHED.LPD", std::ios::binary) << "";
    std::ofstream(root_ / "EME.PCH", std::ios::binary)
        << "heading\r\nheading\r\nheading\r\n"
        << "QX1AAA\r\n41.71 N\r\n72.73 W\r\nQX2BBB\r\n52.52 N\r\n13.40 E\r\n\x1a";
  }
  ~Stations() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const UtcMinute kNow = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));

void forecastOfAYearForAPair(benchmark::State& state) {
  Stations files;
  DataDir dir(files.root());
  CommandEnv env;
  env.dir = &dir;
  env.now = kNow;
  env.stations = commandStations(dir);
  env.skyMap = &sourceSkyMap;
  for (auto _ : state) {
    CommandResult r = runSubcommand({"forecast", "QX1AAA", "QX2BBB", "--days", "366"}, env);
    if (r.code != 0) state.SkipWithError(r.err.c_str());
    benchmark::DoNotOptimize(r.out);
  }
}

// The reference: the windows of the same pair over the same year.
void windowsOfTheYearReference(benchmark::State& state) {
  const StationPosition a{41.71, 72.73}, b{52.52, -13.40};
  WindowSearch search;
  search.from = kNow;
  search.days = 366;
  for (auto _ : state) benchmark::DoNotOptimize(findMoonWindows(a, b, search));
}

// The built program run in dir with the arguments, its output thrown away; the wall time.
double runMs(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(LUNAPLAN_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, LUNAPLAN_EXE, &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &status, 0);
  }
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void moonOfTwoStationsAsAProcess(benchmark::State& state) {
  Stations files;
  setenv(kNowVariable, "2026-12-20T03:00", 1);
  std::vector<std::string> args = {"moon", "QX1AAA", "QX2BBB", "--json"};
  if (state.range(0)) args.insert(args.end(), {"--freq", "144"});
  for (auto _ : state) {
    const double ms = runMs(files.root(), args);
    if (ms < 0) state.SkipWithError("lunaplan moon failed");
    state.SetIterationTime(ms / 1000);
  }
  state.SetLabel(state.range(0) ? "--freq 144: the sky map loaded" : "reference: no --freq");
}

BENCHMARK(forecastOfAYearForAPair)->Unit(benchmark::kMillisecond);
BENCHMARK(windowsOfTheYearReference)->Unit(benchmark::kMillisecond);
BENCHMARK(moonOfTwoStationsAsAProcess)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

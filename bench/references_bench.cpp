// Each subcommand beside a reference program written for this benchmark (references/): a
// minimal C program on ERFA that does the same job as fast as it honestly can, as the
// terminal benchmark has its perfect renderer. Both are started as whole processes in the
// same run, in interleaved pairs, in a directory holding the demo stations and a book of 630
// schedules of the coming two weeks with 630 000 lines beyond its table; the counters are
// the medians and the ratio. The goal: every ratio within 1.5. The references of forecast and
// propose take the sky's temperature through the antenna's beam from the sky map
// (data/skymap.bin) at every day, window and slot as LUNAPLAN does (refbeam.h: the same map,
// beam, reference sky and sampling of the windows, HEALPix's disc of pixels from its C++
// library), and give the same degradation.
//
// The comparisons of windows, forecast and propose count only when the reference gives
// LUNAPLAN's figures as it prints them (the windows to the minute; forecast's table and
// propose's slots number by number, the sky temperature and the degradation among them): the
// benchmark runs both once and compares their lines first.
// LUNAPLAN_BENCH_EXE measures another build of lunaplan instead of this one, and
// LUNAPLAN_BENCH_PAIRS sets the number of pairs (31).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kNow = "LUNAPLAN_NOW=2026-12-20T00:00";
constexpr int kBeyond = 630000;

// A directory removed at the end of the run.
struct TemporaryDirectory {
  fs::path path;
  ~TemporaryDirectory() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The directory of the runs, made once.
const fs::path& workDirectory() {
  static const TemporaryDirectory dir{[] {
    fs::path d = fs::temp_directory_path() / ("lunaplan-references-" + std::to_string(getpid()));
    fs::create_directories(d);
    fs::copy_file(fs::path(LUNAPLAN_SOURCE_DIR) / "demo" / "EME.PCH", d / "EME.PCH",
                  fs::copy_options::overwrite_existing);
    std::ofstream book(d / "SCHED.LPD", std::ios::binary);
    const char* const calls[] = {"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD", "QX5EEE"};
    for (int i = 0; i < 630; ++i) {
      const int day = 20 + i % 14, month = day > 31 ? 1 : 12;
      book << calls[i % 5] << "," << calls[(i / 5 + i % 5 + 1) % 5] << "," << month << ","
           << (day > 31 ? day - 31 : day) << "," << (i % 24) * 100 + (i * 7) % 60
           << ",144,,,bench,\r\n";
    }
    for (int i = 0; i < kBeyond; ++i) book << "QX1AAA,QX3CCC,12,21,1200,432,,,beyond,\r\n";
    return d;
  }()};
  return dir.path;
}

struct Run {
  double ms = 0;
};

// Starts the program in the work directory with "now" fixed, its output to the file (or
// thrown away), and waits for it.
Run runProcess(const std::vector<std::string>& argv, const char* outputFile = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::string now = kNow;
  std::vector<char*> env = {now.data(), const_cast<char*>("LANG=C.UTF-8"),
                            const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workDirectory().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Run r;
  r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " failed");
  }
  return r;
}

std::string outputOf(const std::vector<std::string>& argv) {
  const fs::path out = workDirectory() / "output.txt";
  runProcess(argv, out.c_str());
  std::ifstream in(out, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string lunaplanExe() {
  const char* other = std::getenv("LUNAPLAN_BENCH_EXE");
  return other && *other ? other : LUNAPLAN_EXE;
}

void comparePairs(benchmark::State& state, std::vector<std::string> lunaplan,
                  std::vector<std::string> reference) {
  lunaplan.insert(lunaplan.begin(), lunaplanExe());
  reference[0] = std::string(REFERENCE_DIR) + "/" + reference[0];
  const char* fewer = std::getenv("LUNAPLAN_BENCH_PAIRS");
  const int pairs =
      fewer && std::atoi(fewer) > 0 ? std::atoi(fewer) : static_cast<int>(state.range(0));
  std::vector<double> ours, theirs;
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      const Run a = runProcess(lunaplan), b = runProcess(reference);
      ours.push_back(a.ms);
      theirs.push_back(b.ms);
    }
  }
  state.counters["lunaplan_ms"] = median(ours);
  state.counters["reference_ms"] = median(theirs);
  state.counters["ratio"] = median(ours) / median(theirs);
}

void windowsOfAYear(benchmark::State& state) {
  const std::vector<std::string> ours = {"windows", "QX1AAA", "QX2BBB", "--days", "366", "--tsv"};
  const std::vector<std::string> theirs = {"ref_windows", "QX1AAA", "QX2BBB", "366"};
  std::vector<std::string> a = ours, b = theirs;
  a.insert(a.begin(), lunaplanExe());
  b[0] = std::string(REFERENCE_DIR) + "/" + b[0];
  const std::string found = outputOf(a), expected = outputOf(b);
  if (found != expected || std::count(found.begin(), found.end(), '\n') < 300) {
    state.SkipWithError(
        "the reference's windows are not LUNAPLAN's: the comparison does not count");
    return;
  }
  state.counters["windows"] = static_cast<double>(std::count(found.begin(), found.end(), '\n') - 1);
  comparePairs(state, ours, theirs);
}

// The words of each line from the first that starts with the head on, for a table whose
// columns may be aligned differently.
std::vector<std::vector<std::string>> tableWords(const std::string& text, const std::string& head) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    inside = inside || line.rfind(head, 0) == 0;
    if (!inside) continue;
    std::istringstream words(line);
    rows.emplace_back();
    for (std::string w; words >> w;) rows.back().push_back(w);
  }
  return rows;
}

// Runs both once and measures them only when the reference's table is LUNAPLAN's.
void compareTables(benchmark::State& state, const std::vector<std::string>& ours,
                   const std::vector<std::string>& theirs, const std::string& head,
                   std::size_t least) {
  std::vector<std::string> a = ours, b = theirs;
  a.insert(a.begin(), lunaplanExe());
  b[0] = std::string(REFERENCE_DIR) + "/" + b[0];
  const auto found = tableWords(outputOf(a), head), expected = tableWords(outputOf(b), head);
  if (found != expected || found.size() < least) {
    state.SkipWithError(
        "the reference's figures are not LUNAPLAN's: the comparison does not count");
    return;
  }
  state.counters["rows"] = static_cast<double>(found.size() - 1);
  comparePairs(state, ours, theirs);
}

const std::string& skyMapFile() {
  static const std::string path = std::string(LUNAPLAN_SOURCE_DIR) + "/data/skymap.bin";
  return path;
}

void proposeHalfAYear(benchmark::State& state) {
  compareTables(state, {"propose", "QX1AAA", "QX2BBB", "--days", "182", "--count", "1000"},
                {"ref_propose", "QX1AAA", "QX2BBB", "182", "1000", skyMapFile()}, "   #", 1001);
}

void forecastOfAYear(benchmark::State& state) {
  compareTables(state, {"forecast", "QX1AAA", "QX2BBB", "--days", "366"},
                {"ref_forecast", "QX1AAA", "QX2BBB", "366", skyMapFile()}, "Date", 367);
}

void nextWeek(benchmark::State& state) {
  comparePairs(state, {"next"}, {"ref_next"});
}

void moonNow(benchmark::State& state) {
  // Without a frequency: no sky temperature, which the reference does not compute.
  comparePairs(state, {"moon", "QX1AAA", "QX2BBB"}, {"ref_moon", "QX1AAA", "QX2BBB", "0"});
}

void calendarOfTheBook(benchmark::State& state) {
  comparePairs(state, {"calendar"}, {"ref_calendar"});
}

void version(benchmark::State& state) {
  comparePairs(state, {"--version"}, {"ref_empty"});
}

BENCHMARK(windowsOfAYear)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(proposeHalfAYear)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(forecastOfAYear)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(nextWeek)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(moonNow)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(calendarOfTheBook)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(version)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

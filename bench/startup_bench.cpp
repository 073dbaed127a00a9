// Start-up of the full-screen book beside a bare ncurses program (bare_curses.cpp), both
// started through a pseudo-terminal of 80 x 25 in the same run, in interleaved pairs: the
// time from the start to the whole first screen on the terminal (read into the terminal
// model of the tests and compared with the screen model), and the peak resident memory.
// The goal: the book within 1.2 times the bare program's time (ratio), and under 6 MB.
// LUNAPLAN_BENCH_EXE measures another build of lunaplan instead of this one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/scripted.h"
#include "console/terminaldescription.h"
#include "files/datadir.h"
#include "screens/mainloop.h"
#include "screens/program.h"
#include "support/terminalcheck.h"
#include "terminal_bench_pty.h"

namespace {

using namespace lunaplan;
namespace fs = std::filesystem;

// The book's first screen on the demo book, from a scripted run.
Screen firstScreen(const fs::path& dir) {
  ScriptedFrontend io;
  Console console(io);
  DataDir data(dir);
  Program program(console, data);
  try {
    runLunaplan(program);
  } catch (const ScriptEnd&) {
  }
  return io.screensAtKeys().front();
}

// Whether the bare program's screen is whole: its last row and the cursor.
bool bareScreenShown(const test::TerminalModel& m) {
  const char* last = "bare ncurses: the last row";
  for (int c = 0; last[c]; ++c) {
    if (m.at(24, c).ch != static_cast<unsigned char>(last[c])) return false;
  }
  return m.row() == 11 && m.col() == 14;
}

struct Sample {
  double ms;
  long kb;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void startUp(benchmark::State& state) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const char* other = std::getenv("LUNAPLAN_BENCH_EXE");
  const std::string book = other && *other ? other : LUNAPLAN_EXE;
  fs::path dir = bench::demoBook("startup");
  const Screen expected = firstScreen(dir);
  const TerminalDescription term = describeTerminal("xterm-256color", true).value();
  const int pairs = static_cast<int>(state.range(0));
  std::vector<double> bookMs, bareMs, bookKb, bareKb;
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      {
        test::TerminalModel shown(true);
        bench::PtyProcess p(book, dir);
        auto t =
            p.readUntil(shown, [&] { return test::differences(shown, expected, term).empty(); });
        bookMs.push_back(std::chrono::duration<double, std::milli>(t).count());
        bookKb.push_back(static_cast<double>(p.endAndPeakKb()));
      }
      {
        test::TerminalModel shown(true);
        bench::PtyProcess p(BARE_CURSES_EXE, dir);
        auto t = p.readUntil(shown, [&] { return bareScreenShown(shown); });
        bareMs.push_back(std::chrono::duration<double, std::milli>(t).count());
        bareKb.push_back(static_cast<double>(p.endAndPeakKb()));
      }
    }
  }
  fs::remove_all(dir);
  state.counters["book_ms"] = median(bookMs);
  state.counters["bare_ms"] = median(bareMs);
  state.counters["ratio"] = median(bookMs) / median(bareMs);
  state.counters["book_rss_mb"] = median(bookKb) / 1024;
  state.counters["bare_rss_mb"] = median(bareKb) / 1024;
}
BENCHMARK(startUp)->Arg(31)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

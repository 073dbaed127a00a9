// What the terminal front end writes to a real terminal: the whole program runs on the demo
// book through a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), and the bytes of
// each update are counted beside what a perfect renderer sends for it (the reference of
// tests/support/perfectrenderer.h, which the tests hold every update to within 1.3 times);
// the first screen's bytes include the terminal's set-up (setup_bytes), which the reference
// does not. settleAt9600Baud runs the built program on a line of 9600 baud (the reader takes
// 960 bytes a second) and sends ten Ups 30 ms apart in a Roll Call list of twelve calls:
// settle_s is the time from the last key until the terminal shows the screen after the
// tenth, and is to stay under 1 s.
// LUNAPLAN_BENCH_EXE runs another build of lunaplan there instead of this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/scripted.h"
#include "console/terminal.h"
#include "console/terminaldescription.h"
#include "files/datadir.h"
#include "screens/mainloop.h"
#include "screens/program.h"
#include "support/perfectrenderer.h"
#include "support/terminalcheck.h"
#include "terminal_bench_pty.h"

namespace {

using namespace lunaplan;
namespace fs = std::filesystem;

// Written to the terminal after an update, so that the reader knows where the update ends.
const std::string kMarker = "\x01\x02\x03lunaplan-bench\x03\x02\x01";

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    struct winsize size = {25, 80, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    slave_ = fdopen(slave, "r+");
  }
  ~Pty() {
    std::fclose(slave_);
    close(master_);
  }
  std::FILE* slave() { return slave_; }

  // The bytes written since the last call.
  std::string take() {
    std::fflush(slave_);
    if (write(fileno(slave_), kMarker.data(), kMarker.size()) < 0) return {};
    std::string got;
    char buf[65536];
    for (;;) {
      std::size_t at = got.find(kMarker);
      if (at != std::string::npos) return got.substr(0, at);
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) throw std::runtime_error("the terminal went silent");
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) throw std::runtime_error("the terminal closed");
      got.append(buf, static_cast<std::size_t>(n));
    }
  }

 private:
  int master_ = -1;
  std::FILE* slave_ = nullptr;
};

struct Update {
  std::size_t bytes = 0;
  std::size_t reference = 0;
};

// Runs the program on the terminal with the keys given and measures every update it shows.
class Probe : public Frontend {
 public:
  Probe(Pty& pty, TerminalFrontend& term, std::vector<Key> keys, std::size_t setup)
      : pty_(pty), term_(term), keys_(std::move(keys)), setup_(setup) {}

  Key readKey(const Screen& s) override {
    show(s);
    if (next_ == keys_.size()) throw ScriptEnd();
    return keys_[next_++];
  }
  void playBeep(Beep, const std::vector<ToneStep>&, const Screen& s) override { show(s); }
  void delay(int, const Screen& s) override { show(s); }
  void show(const Screen& s) override {
    term_.show(s);
    Update u;
    u.reference = perfect_.update(s).size();
    u.bytes = pty_.take().size() + (updates_.empty() ? setup_ : 0);
    updates_.push_back(u);
  }

  const std::vector<Update>& updates() const { return updates_; }

 private:
  Pty& pty_;
  TerminalFrontend& term_;
  std::vector<Key> keys_;
  std::size_t setup_;
  std::size_t next_ = 0;
  std::vector<Update> updates_;
  test::PerfectRenderer perfect_;
};

// The demo book, or with full a book of all 630 schedules (the demo's, repeated on the days
// after).
fs::path demoBook(bool full) {
  fs::path dir = fs::temp_directory_path() / ("lunaplan-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* name : {"SCHED.LPD", "INDEX.LPD", "EME.PCH"}) {
    fs::copy_file(fs::path(LUNAPLAN_SOURCE_DIR) / "demo" / name, dir / name,
                  fs::copy_options::overwrite_existing);
  }
  if (full) {
    std::FILE* f = std::fopen((dir / "SCHED.LPD").c_str(), "wb");
    for (int i = 0; f && i < 630; ++i) {
      std::fprintf(f, "QX%dAAA,QX%dBBB,%d,%d,%02d%02d,1296,,,full book,\r\n", i % 5 + 1, i % 7 + 1,
                   i / 28 % 12 + 1, i % 28 + 1, i % 24, i % 4 * 15);
    }
    if (f) std::fclose(f);
  }
  return dir;
}

// Runs the keys and reports the last update.
void measure(benchmark::State& state, const char* script, bool fullBook = false) {
  setenv("TERM", "xterm-256color", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  fs::path dir = demoBook(fullBook);
  Update last;
  std::size_t setup = 0;
  for (auto _ : state) {
    Pty pty;
    TerminalFrontend term(pty.slave(), pty.slave());
    // The terminal's set-up (modes, the alternate screen) comes before any update.
    setup = pty.take().size();
    Probe probe(pty, term, parseKeyScript(script), setup);
    Console console(probe);
    DataDir data(dir);
    Program program(console, data);
    try {
      runLunaplan(program);
    } catch (const ScriptEnd&) {
    }
    term.shutdown(nullptr);
    pty.take();
    last = probe.updates().back();
  }
  fs::remove_all(dir);
  state.counters["setup_bytes"] = static_cast<double>(setup);
  state.counters["bytes"] = static_cast<double>(last.bytes);
  state.counters["reference_bytes"] = static_cast<double>(last.reference);
  state.counters["bytes_per_reference"] =
      last.reference ? static_cast<double>(last.bytes) / static_cast<double>(last.reference) : 0;
}

void firstScreen(benchmark::State& state) {
  measure(state, "");
}
BENCHMARK(firstScreen)->Unit(benchmark::kMillisecond);

void firstScreenOfAFullBook(benchmark::State& state) {
  measure(state, "", true);
}
BENCHMARK(firstScreenOfAFullBook)->Unit(benchmark::kMillisecond);

// Alt-X asks whether to exit; N puts back the screen under the question.
void noAtTheExitPrompt(benchmark::State& state) {
  measure(state, "<AltX>N");
}
BENCHMARK(noAtTheExitPrompt)->Unit(benchmark::kMillisecond);

void noAtTheExitPromptOfAFullBook(benchmark::State& state) {
  measure(state, "<Up><AltX>N", true);
}
BENCHMARK(noAtTheExitPromptOfAFullBook)->Unit(benchmark::kMillisecond);

void charInCallEntry(benchmark::State& state) {
  measure(state, "W");
}
BENCHMARK(charInCallEntry)->Unit(benchmark::kMillisecond);

void charInEntryField(benchmark::State& state) {
  measure(state, "<Up><Enter>K");
}
BENCHMARK(charInEntryField)->Unit(benchmark::kMillisecond);

// The first call of the index listed, then the next one.
void firstUpInRollMode(benchmark::State& state) {
  measure(state, "<Up>");
}
BENCHMARK(firstUpInRollMode)->Unit(benchmark::kMillisecond);

void upInRollMode(benchmark::State& state) {
  measure(state, "<Up><Up>");
}
BENCHMARK(upInRollMode)->Unit(benchmark::kMillisecond);

// The screen a scripted run of the keys waits at last.
Screen lastScreen(const fs::path& dir, const char* script) {
  ScriptedFrontend io(parseKeyScript(script));
  Console console(io);
  DataDir data(dir);
  Program program(console, data);
  try {
    runLunaplan(program);
  } catch (const ScriptEnd&) {
  }
  return io.screensAtKeys().back();
}

void settleAt9600Baud(benchmark::State& state) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const char* other = std::getenv("LUNAPLAN_BENCH_EXE");
  const std::string exe = other && *other ? other : LUNAPLAN_EXE;
  fs::path dir = bench::demoBook("settle");
  // Twelve calls in the Roll Call list, so that each of the ten screens differs from the
  // others and the last one is seen only once the tenth Up is drawn.
  {
    std::ofstream index(dir / "INDEX.LPD", std::ios::binary);
    for (const char* call : {"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD", "QX5EEE", "QX6FFF", "QX7GGG",
                             "QX8HHH", "QX9III", "QX1JJJ", "QX2KKK", "QX3LLL"}) {
      index << call << "\r\n";
    }
  }
  const Screen first = lastScreen(dir, "");
  const Screen after = lastScreen(dir, "<Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>");
  const TerminalDescription term = describeTerminal("xterm-256color", true).value();
  constexpr int kLineBytesPerSecond = 960;
  double settle = 0;
  for (auto _ : state) {
    test::TerminalModel shown(true);
    bench::PtyProcess p(exe, dir, B9600);
    p.readUntil(
        shown, [&] { return test::differences(shown, first, term).empty(); }, kLineBytesPerSecond);
    int sent = 0;
    bench::Clock::time_point lastKey, nextKey = bench::Clock::now();
    p.readUntil(
        shown,
        [&] {
          const bench::Clock::time_point now = bench::Clock::now();
          if (sent < 10 && now >= nextKey) {
            p.send("\x1b[A");
            lastKey = now;
            nextKey = now + std::chrono::milliseconds(30);
            ++sent;
          }
          return sent == 10 && test::differences(shown, after, term).empty();
        },
        kLineBytesPerSecond, std::chrono::seconds(60));
    settle = std::chrono::duration<double>(bench::Clock::now() - lastKey).count();
  }
  fs::remove_all(dir);
  state.counters["settle_s"] = settle;
}
BENCHMARK(settleAt9600Baud)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

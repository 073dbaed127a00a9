// What the terminal front end writes to a real terminal: the whole program runs on the demo
// book through a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), and the bytes of
// each update are counted beside the cells that changed. The reference for an update is the
// cells that look different written once each, with one cursor move and one colour change
// per run of cells that share a row and an attribute.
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
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cellstyle.h"
#include "console/cp437.h"
#include "console/scripted.h"
#include "console/terminal.h"
#include "files/datadir.h"
#include "screens/mainloop.h"
#include "screens/program.h"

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
  int cells = 0;
  std::size_t reference = 0;
};

int digits(int n) {
  return n >= 10 ? 2 : 1;
}

// The changed cells written once each, one cursor move (ESC [ row ; col H) where a run does
// not continue the one before, one colour change (ESC [ 3f ; 4b m) per run.
Update changedCells(const Screen* before, const Screen& after) {
  Update u;
  for (int r = 1; r <= Screen::kRows; ++r) {
    int lastCol = -1;
    int lastAttr = -1;
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& now = after.cell(c, r);
      bool changed = before ? !sameAppearance(before->cell(c, r), now, TerminalCaps{}) : true;
      if (!changed) continue;
      ++u.cells;
      if (lastCol != c - 1) u.reference += 4 + digits(r) + digits(c);
      if (lastCol != c - 1 || lastAttr != now.attr) u.reference += 8;
      std::string glyph;
      appendUtf8(glyph, cp437ToUnicode(now.ch));
      u.reference += glyph.size();
      lastCol = c;
      lastAttr = now.attr;
    }
  }
  return u;
}

// Runs the program on the terminal with the keys given and measures every update it shows.
class Probe : public Frontend {
 public:
  Probe(Pty& pty, TerminalFrontend& term, std::vector<Key> keys)
      : pty_(pty), term_(term), keys_(std::move(keys)) {}

  Key readKey(const Screen& s) override {
    show(s);
    if (next_ == keys_.size()) throw ScriptEnd();
    return keys_[next_++];
  }
  void playBeep(Beep, const std::vector<ToneStep>&, const Screen& s) override { show(s); }
  void delay(int, const Screen& s) override { show(s); }
  void show(const Screen& s) override {
    term_.show(s);
    Update u = changedCells(shown_.empty() ? nullptr : &shown_.back(), s);
    u.bytes = pty_.take().size();
    updates_.push_back(u);
    shown_.push_back(s);
  }

  const std::vector<Update>& updates() const { return updates_; }

 private:
  Pty& pty_;
  TerminalFrontend& term_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::vector<Update> updates_;
  std::vector<Screen> shown_;
};

fs::path demoBook() {
  fs::path dir = fs::temp_directory_path() / ("lunaplan-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* name : {"SCHED.LPD", "INDEX.LPD", "EME.PCH"}) {
    fs::copy_file(fs::path(LUNAPLAN_SOURCE_DIR) / "demo" / name, dir / name,
                  fs::copy_options::overwrite_existing);
  }
  return dir;
}

// Runs the keys and reports the last update.
void measure(benchmark::State& state, const char* script) {
  setenv("TERM", "xterm-256color", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  fs::path dir = demoBook();
  Update last;
  for (auto _ : state) {
    Pty pty;
    TerminalFrontend term(pty.slave(), pty.slave());
    Probe probe(pty, term, parseKeyScript(script));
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
  state.counters["bytes"] = static_cast<double>(last.bytes);
  state.counters["changed_cells"] = last.cells;
  state.counters["reference_bytes"] = static_cast<double>(last.reference);
  state.counters["bytes_per_reference"] =
      last.reference ? static_cast<double>(last.bytes) / static_cast<double>(last.reference) : 0;
}

void firstScreen(benchmark::State& state) {
  measure(state, "");
}
BENCHMARK(firstScreen)->Unit(benchmark::kMillisecond);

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

}  // namespace

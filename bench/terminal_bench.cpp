// What the terminal front end writes to a real terminal: the whole program runs on the demo
// book through a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), and the bytes of
// each update are counted beside what a perfect renderer would send for it (perfectUpdate
// below); bytes_per_reference is to stay at or under 1.3 for every update. The first screen's
// bytes include the terminal's set-up (setup_bytes), which the reference does not.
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

std::size_t digits(int n) {
  return std::to_string(n).size();
}

// The colours of a cell as xterm-256color shows them (a blank shows only its background).
struct Pen {
  int fg = -1, bg = -1;
  bool operator==(const Pen& o) const { return fg == o.fg && bg == o.bg; }
};

Pen penOf(const Cell& cell) {
  CellLook look = cellLook(cell, TerminalCaps{});
  return Pen{look.fg, look.bg};
}

// The bytes that change the pen from one pen to another: ESC [ 3f m, ESC [ 4b m or
// ESC [ 3f ; 4b m (9f for the bright colours).
std::size_t penChange(const Pen& from, const Pen& to, bool blank) {
  bool fg = !blank && from.fg != to.fg, bg = from.bg != to.bg;
  return fg && bg ? 8 : fg || bg ? 5 : 0;
}

// What a perfect renderer sends for an update: only the cells that look different, each
// written once, reached with the shortest cursor move (ESC [ r ; c H, or ESC [ c G along the
// row, or by writing again the few unchanged cells between two changed ones when that is
// shorter), the pen changed only where the next cell needs another, a run of blanks to the
// end of the row erased (ESC [ K) and a run of blanks inside a row erased (ESC [ n X) where
// that is shorter, and the cursor put at the model's at the end. The first screen starts
// from a terminal cleared in the usual pen (ESC [ 30 ; 47 m ESC [ H ESC [ 2 J).
Update perfectUpdate(const Screen* before, const Screen& after) {
  Update u;
  Pen pen{kUsualForeground, kUsualBackground};
  Screen blank;
  if (!before) {
    before = &blank;
    u.reference += 8 + 7;
  }
  int row = 1, col = 1;  // the cursor
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::vector<bool> changed(Screen::kCols + 2, false);
    int last = 0;
    for (int c = 1; c <= Screen::kCols; ++c) {
      changed[c] = !sameAppearance(before->cell(c, r), after.cell(c, r), TerminalCaps{});
      if (changed[c]) last = c;
    }
    for (int c = 1; c <= last; ++c) {
      if (!changed[c]) continue;
      // The shortest way to column c: a move, or the unchanged cells before it written again
      // in the pen in force.
      if (row != r || col != c) {
        std::size_t move = row == r ? 3 + digits(c) : 4 + digits(r) + digits(c);
        if (row == r && col < c) {
          std::size_t again = 0;
          for (int k = col; k < c && again < move; ++k) {
            const Cell& cell = after.cell(k, r);
            bool same = isBlank(cell.ch) ? penOf(cell).bg == pen.bg : penOf(cell) == pen;
            std::string glyph;
            appendUtf8(glyph, cp437ToUnicode(cell.ch));
            again += same ? glyph.size() : move;
          }
          move = std::min(move, again);
        }
        u.reference += move;
      }
      const Cell& cell = after.cell(c, r);
      // A run of changed blanks of one background: written, or erased.
      int run = 0;
      if (isBlank(cell.ch)) {
        while (c + run <= Screen::kCols && changed[c + run] && isBlank(after.cell(c + run, r).ch) &&
               penOf(after.cell(c + run, r)).bg == penOf(cell).bg) {
          ++run;
        }
      }
      Pen want = penOf(cell);
      u.reference += penChange(pen, want, isBlank(cell.ch));
      if (isBlank(cell.ch)) {
        want.fg = pen.fg;
      }
      pen = want;
      if (run > 0) {
        bool toEnd = c + run - 1 >= last && c + run - 1 == Screen::kCols;
        std::size_t erase = toEnd ? 3 : 3 + digits(run) + 3 + digits(c + run);
        std::size_t write = static_cast<std::size_t>(run);
        u.reference += std::min(erase, write);
        u.cells += run;
        c += run - 1;
        row = r;
        col = c + 1;
        if (toEnd && erase < write) col = c - run + 1;
        continue;
      }
      std::string glyph;
      appendUtf8(glyph, cp437ToUnicode(cell.ch));
      u.reference += glyph.size();
      ++u.cells;
      row = r;
      col = c + 1;
    }
  }
  int cr = after.cursorRow(), cc = after.cursorCol();
  if (cr != row || cc != col) u.reference += 4 + digits(cr) + digits(cc);
  return u;
}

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
    Update u = perfectUpdate(shown_.empty() ? nullptr : &shown_.back(), s);
    u.bytes = pty_.take().size() + (shown_.empty() ? setup_ : 0);
    updates_.push_back(u);
    shown_.push_back(s);
  }

  const std::vector<Update>& updates() const { return updates_; }

 private:
  Pty& pty_;
  TerminalFrontend& term_;
  std::vector<Key> keys_;
  std::size_t setup_;
  std::size_t next_ = 0;
  std::vector<Update> updates_;
  std::vector<Screen> shown_;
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
  state.counters["changed_cells"] = last.cells;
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

}  // namespace

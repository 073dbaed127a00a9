// The only file that talks to the terminal. The screen model is copied to the terminal
// whenever the program waits (for a key or a delay); ncurses sends only what changed.
// Keys are read as raw bytes (keypad translation off) and decoded by decodeKey, with a short
// wait to tell a lone ESC from the start of a sequence.
#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "console/cp437.h"
#include "console/keydecoder.h"

namespace lunaplan {

namespace {

// How long the rest of an escape sequence may take to arrive.
constexpr int kEscapeWaitMs = 100;

// Terminal state for the signal handler, which may only use async-signal-safe calls.
int gTtyFd = -1;
struct termios gSavedModes;
bool gModesSaved = false;

const char kResetSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l\r\n";

extern "C" void onFatalSignal(int sig) {
  if (gModesSaved) tcsetattr(gTtyFd, TCSANOW, &gSavedModes);
  if (gTtyFd >= 0) {
    ssize_t ignored = write(gTtyFd, kResetSequence, sizeof kResetSequence - 1);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// DOS colour order (black blue green cyan red magenta brown gray) to ANSI/curses order.
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

struct TerminalFrontend::Impl {
  SCREEN* term = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool ownFiles = false;
  bool active = false;
  bool brightColours = false;
  bool tooSmall = false;
  std::map<int, short> pairs;
  short nextPair = 1;
  std::string pending;

  attr_t attrFor(std::uint8_t dosAttr, short& pair) {
    int fg = dosAttr & 0x0F;
    int bg = (dosAttr >> 4) & 0x07;
    attr_t attr = (dosAttr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    if (!has_colors()) return attr;
    int fgColour = kDosToAnsi[fg & 7];
    if (fg & 8) {
      if (brightColours) {
        fgColour += 8;
      } else {
        attr |= A_BOLD;
      }
    }
    int key = fgColour * 16 + bg;
    auto it = pairs.find(key);
    if (it != pairs.end()) {
      pair = it->second;
    } else if (nextPair < COLOR_PAIRS) {
      init_pair(nextPair, static_cast<short>(fgColour), static_cast<short>(kDosToAnsi[bg]));
      pairs[key] = nextPair;
      pair = nextPair++;
    }
    return attr;
  }

  void render(const Screen& s) {
    if (LINES < Screen::kRows || COLS < Screen::kCols) {
      erase();
      std::string notice = "LUNAPLAN needs a terminal of 80 x 25; this one is " +
                           std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
      mvaddnstr(0, 0, notice.c_str(), COLS);
      curs_set(0);
      refresh();
      tooSmall = true;
      return;
    }
    if (tooSmall) {
      clearok(curscr, TRUE);
      tooSmall = false;
    }
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = s.cell(c, r);
        short pair = 0;
        attr_t attr = attrFor(cell.attr, pair);
        wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attr, pair, nullptr);
        mvadd_wch(r - 1, c - 1, &cc);
      }
    }
    move(s.cursorRow() - 1, s.cursorCol() - 1);
    curs_set(1);
    refresh();
  }

  // The next input byte, or ERR after waitMs (-1 waits for ever). A resize repaints.
  int nextByte(int waitMs, const Screen& s) {
    for (;;) {
      timeout(waitMs);
      errno = 0;
      int ch = getch();
      if (ch == KEY_RESIZE) {
        clearok(curscr, TRUE);
        render(s);
        continue;
      }
      if (ch == ERR && waitMs < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("the terminal was closed");
      }
      if (ch != ERR && (ch < 0 || ch > 255)) continue;
      return ch;
    }
  }

  void wait(int ms) {
    if (ms > 0) napms(ms);
  }
};

TerminalFrontend::TerminalFrontend() : impl_(new Impl) {
  Impl& t = *impl_;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    t.in = stdin;
    t.out = stdout;
  } else {
    t.in = t.out = std::fopen("/dev/tty", "r+");
    if (!t.in) throw std::runtime_error("no terminal to run on");
    t.ownFiles = true;
  }
  gTtyFd = fileno(t.out);
  if (tcgetattr(gTtyFd, &gSavedModes) == 0) gModesSaved = true;
  t.term = newterm(nullptr, t.out, t.in);
  if (!t.term) throw std::runtime_error("the terminal type is not known (TERM)");
  set_term(t.term);
  t.active = true;
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    signal(sig, onFatalSignal);
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    t.brightColours = COLORS >= 16;
  }
}

TerminalFrontend::~TerminalFrontend() {
  shutdown(nullptr);
}

Key TerminalFrontend::readKey(const Screen& screen) {
  Impl& t = *impl_;
  for (;;) {
    if (!t.pending.empty()) {
      DecodeResult r = decodeKey(t.pending, false);
      if (r.status == DecodeResult::kIncomplete) {
        int ch = t.nextByte(kEscapeWaitMs, screen);
        if (ch != ERR) {
          t.pending += static_cast<char>(ch);
          continue;
        }
        r = decodeKey(t.pending, true);
      }
      if (r.length == 0) r.length = 1;
      t.pending.erase(0, r.length);
      if (r.status == DecodeResult::kKey) return r.key;
      continue;
    }
    t.render(screen);
    t.pending += static_cast<char>(t.nextByte(-1, screen));
  }
}

void TerminalFrontend::playBeep(Beep, const std::vector<ToneStep>& steps, const Screen& screen) {
  impl_->render(screen);
  beep();
  int total = 0;
  for (const ToneStep& step : steps) total += step.ms;
  impl_->wait(total);
}

void TerminalFrontend::delay(int ms, const Screen& screen) {
  impl_->render(screen);
  impl_->wait(ms);
}

void TerminalFrontend::shutdown(const Screen* keepScreen) {
  Impl& t = *impl_;
  if (!t.active) return;
  t.active = false;
  endwin();
  if (keepScreen) {
    // Print the last screen again on the normal screen, in its colours.
    std::string text = "\x1b[H\x1b[2J";
    for (int r = 1; r <= Screen::kRows; ++r) {
      int lastAttr = -1;
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = keepScreen->cell(c, r);
        if (cell.attr != lastAttr) {
          int fg = cell.attr & 0x0F;
          int bg = (cell.attr >> 4) & 0x07;
          text += "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + kDosToAnsi[fg & 7]) + ";" +
                  std::to_string(40 + kDosToAnsi[bg]) + (cell.attr & 0x80 ? ";5" : "") + "m";
          lastAttr = cell.attr;
        }
        appendUtf8(text, cp437ToUnicode(cell.ch));
      }
      text += "\x1b[0m\r\n";
    }
    std::fputs(text.c_str(), t.out);
  }
  std::fflush(t.out);
  delscreen(t.term);
  t.term = nullptr;
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    signal(sig, SIG_DFL);
  }
  if (t.ownFiles) std::fclose(t.in);
  gTtyFd = -1;
  gModesSaved = false;
}

}  // namespace lunaplan

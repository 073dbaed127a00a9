// The only file that talks to the terminal. The screen model is copied to the terminal
// whenever the program waits (for a key or a delay); ncurses sends only what changed. Each
// cell's glyph and attributes come from cellLook, for what this terminal and locale offer.
// Black on light gray, the program's usual pen, is made the terminal's default pen (colour
// pair 0), so that most updates need no colour change and none ends with a reset.
// Keys are read as raw bytes (keypad translation off) and decoded by decodeKey, with a short
// wait to tell a lone ESC from the start of a sequence.
#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cellstyle.h"
#include "console/cp437.h"
#include "console/keydecoder.h"

namespace lunaplan {

namespace {

// How long the rest of an escape sequence may take to arrive.
constexpr int kEscapeWaitMs = 100;
// What nextByte returns when the terminal changed its size.
constexpr int kResized = -2;

// xterm's own meta mode sends Alt-X as the letter with bit 7 set, which in UTF-8 mode is
// indistinguishable from a typed letter (Alt-X and o-slash both arrive as C3 B8). Its
// "meta sends escape" mode (1036) sends ESC x instead and leaves typed letters alone. Both
// modes are saved before they are changed and restored on the way out.
const char kXtermMetaSave[] = "\x1b[?1034;1036s";
const char kXtermEscapeOn[] = "\x1b[?1036h";
const char kXtermMetaRestore[] = "\x1b[?1034;1036r";
const char kXtermMetaMode[] = "\x1b[?1034h";

// Terminal state for the signal handler, which may only use async-signal-safe calls: the
// modes to put back and a reset string composed at start from the terminal's capabilities.
int gTtyFd = -1;
struct termios gSavedModes;
bool gModesSaved = false;
char gResetString[512];
std::size_t gResetLength = 0;

extern "C" void onTerminatingSignal(int sig) {
  if (gModesSaved) tcsetattr(gTtyFd, TCSANOW, &gSavedModes);
  if (gTtyFd >= 0 && gResetLength > 0) {
    ssize_t ignored = write(gTtyFd, gResetString, gResetLength);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// Every signal whose default action ends the process (SIGKILL and SIGSTOP cannot be caught;
// SIGTSTP stops and is left to ncurses).
std::vector<int> terminatingSignals() {
  std::vector<int> sigs = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                           SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
  sigs.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  sigs.push_back(SIGPWR);
#endif
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigs.push_back(sig);
  return sigs;
}

// A terminfo string capability, or nullptr when the terminal has none.
const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

bool hasFlag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// tputs hands each byte to a plain function; this is where expand() collects them.
std::string* gExpandTarget = nullptr;

int collectByte(int ch) {
  if (gExpandTarget) *gExpandTarget += static_cast<char>(ch);
  return ch;
}

// A capability string as the terminal is to receive it (padding removed).
std::string expand(const char* s) {
  std::string out;
  if (!s) return out;
  gExpandTarget = &out;
  tputs(s, 1, collectByte);
  gExpandTarget = nullptr;
  return out;
}

std::string cursorTo(int row, int col) {
  const char* cup = capability("cup");
  return cup ? expand(tiparm(cup, row, col)) : std::string();
}

std::string terminalName() {
  const char* term = std::getenv("TERM");
  return term && *term ? term : "(unset)";
}

// Refuses a terminal the program cannot draw on, before anything is written to it. Returns
// whether it is an xterm (by its meta mode).
bool checkTerminal(int fd) {
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) {
    throw std::runtime_error("the terminal type \"" + terminalName() + "\" is not known (TERM)");
  }
  bool addressable = capability("cup") != nullptr;
  const char* smm = capability("smm");
  bool xterm = smm && std::strcmp(smm, kXtermMetaMode) == 0;
  TERMINAL* probe = cur_term;
  set_curterm(nullptr);
  del_curterm(probe);
  if (!addressable) {
    throw std::runtime_error("the terminal \"" + terminalName() +
                             "\" has no cursor addressing (terminfo cup)");
  }
  return xterm;
}

}  // namespace

struct TerminalFrontend::Impl {
  SCREEN* term = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool ownFiles = false;
  bool active = false;
  bool tooSmall = false;
  bool xtermMeta = false;
  TerminalCaps caps;
  std::map<int, short> pairs;
  short nextPair = 1;
  std::string pending;
  // The model as last copied to ncurses; empty when everything is to be drawn again.
  std::optional<Screen::Buffer> drawn;
  std::vector<std::pair<int, struct sigaction>> savedSignals;

  short pairFor(const CellLook& look) {
    if (look.fg < 0) return 0;
    if (look.fg == ansiColour(kUsualForeground) && look.bg == ansiColour(kUsualBackground))
      return 0;
    int key = look.fg * 16 + look.bg;
    auto it = pairs.find(key);
    if (it != pairs.end()) return it->second;
    if (nextPair >= COLOR_PAIRS) return 0;
    init_pair(nextPair, static_cast<short>(look.fg), static_cast<short>(look.bg));
    pairs[key] = nextPair;
    return nextPair++;
  }

  void draw(int row, int col, const Cell& cell) {
    CellLook look = cellLook(cell, caps);
    attr_t attr = A_NORMAL;
    if (look.bold) attr |= A_BOLD;
    if (look.reverse) attr |= A_REVERSE;
    if (look.underline) attr |= A_UNDERLINE;
    if (look.blink) attr |= A_BLINK;
    if (look.kind == GlyphKind::kLineDrawing) attr |= A_ALTCHARSET;
    wchar_t text[2] = {static_cast<wchar_t>(look.ch), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attr, pairFor(look), nullptr);
    mvadd_wch(row - 1, col - 1, &cc);
  }

  // Copies the model to the terminal; false when the terminal is too small and shows the
  // notice instead.
  bool render(const Screen& s) {
    if (LINES < Screen::kRows || COLS < Screen::kCols) {
      erase();
      std::string notice = "LUNAPLAN needs a terminal of 80 x 25; this one is " +
                           std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
      mvaddnstr(0, 0, notice.c_str(), COLS);
      curs_set(0);
      refresh();
      tooSmall = true;
      drawn.reset();
      return false;
    }
    if (tooSmall) {
      // Whatever was typed while the notice was shown is thrown away, read or not.
      flushinp();
      pending.clear();
      clearok(curscr, TRUE);
      tooSmall = false;
    }
    Screen::Buffer now = s.save();
    for (int r = 1; r <= Screen::kRows; ++r) {
      const std::size_t row = static_cast<std::size_t>((r - 1) * Screen::kCols);
      // A blank that only changed what a blank does not show is left as it is, unless it
      // lies between changed cells of its row: there it is written in its new pen, so that
      // ncurses bridges the gap without going back to the old one.
      int first = Screen::kCols, last = -1;
      for (int c = 0; c < Screen::kCols; ++c) {
        if (!drawn || !sameAppearance((*drawn)[row + c], now[row + c], caps)) {
          if (first == Screen::kCols) first = c;
          last = c;
        }
      }
      for (int c = first; c <= last; ++c) {
        const std::size_t i = row + static_cast<std::size_t>(c);
        if (!drawn || !((*drawn)[i] == now[i])) draw(r, c + 1, now[i]);
      }
      for (int c = 0; c < Screen::kCols; ++c) {
        if (c < first || c > last) now[row + c] = (*drawn)[row + c];  // what the terminal shows
      }
    }
    drawn = now;
    move(s.cursorRow() - 1, s.cursorCol() - 1);
    curs_set(1);
    refresh();
    return true;
  }

  // The next input byte, ERR after waitMs (-1 waits for ever), or kResized.
  int nextByte(int waitMs) {
    for (;;) {
      timeout(waitMs);
      errno = 0;
      int ch = getch();
      if (ch == KEY_RESIZE) {
        clearok(curscr, TRUE);
        drawn.reset();
        return kResized;
      }
      if (ch == ERR && waitMs < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("the terminal was closed");
      }
      if (ch != ERR && (ch < 0 || ch > 255)) continue;
      return ch;
    }
  }

  // While the notice is shown every key is thrown away, with one bell for each burst.
  void swallowKeys() {
    pending.clear();
    int ch = nextByte(-1);
    while (ch >= 0) ch = nextByte(0);
    if (ch == ERR) beep();
  }

  void wait(int ms) {
    if (ms > 0) napms(ms);
  }

  void readCaps() {
    const char* codeset = nl_langinfo(CODESET);
    caps.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
    caps.colours = has_colors() ? COLORS : 0;
    caps.lineDrawing = capability("acsc") != nullptr;
    caps.bold = capability("bold") != nullptr;
    caps.reverse = capability("rev") != nullptr;
    caps.underline = capability("smul") != nullptr;
    caps.blink = capability("blink") != nullptr;
  }

  // The reset string of the signal handler: attributes off, cursor shown, normal screen.
  void composeReset() {
    std::string reset = expand(capability("sgr0")) + expand(capability("cnorm"));
    if (const char* rmcup = capability("rmcup")) {
      reset += expand(rmcup);
    } else {
      reset += cursorTo(LINES - 1, 0) + "\r\n";
    }
    if (xtermMeta) reset += kXtermMetaRestore;
    gResetLength = 0;
    if (reset.size() <= sizeof gResetString) {
      std::memcpy(gResetString, reset.data(), reset.size());
      gResetLength = reset.size();
    }
  }

  void catchSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : terminatingSignals()) {
      struct sigaction old;
      if (sigaction(sig, nullptr, &old) != 0) continue;
      // A signal the program was started with ignored (nohup, a background job) stays so.
      if (old.sa_handler == SIG_IGN) continue;
      if (sigaction(sig, &action, nullptr) == 0) savedSignals.emplace_back(sig, old);
    }
  }

  void releaseSignals() {
    for (auto& [sig, old] : savedSignals) sigaction(sig, &old, nullptr);
    savedSignals.clear();
  }

  // The attributes and colours of a look, after an sgr0.
  std::string pen(const CellLook& look) {
    std::string s = expand(capability("sgr0"));
    if (look.bold) s += expand(capability("bold"));
    if (look.reverse) s += expand(capability("rev"));
    if (look.underline) s += expand(capability("smul"));
    if (look.blink) s += expand(capability("blink"));
    if (look.fg >= 0) {
      if (const char* setaf = capability("setaf")) s += expand(tiparm(setaf, look.fg));
      if (const char* setab = capability("setab")) s += expand(tiparm(setab, look.bg));
    }
    return s;
  }

  // The last screen for the normal screen: every row placed by cursor addressing, so that no
  // line end follows the last one and nothing scrolls; the cursor left at the model's.
  std::string farewellText(const Screen& s) {
    std::string text = expand(capability("clear"));
    const std::string smacs = expand(capability("smacs"));
    const std::string rmacs = expand(capability("rmacs"));
    // Without the pending-wrap behaviour, the last cell of the last row would scroll.
    const bool lastCellScrolls = hasFlag("am") && !hasFlag("xenl");
    std::optional<CellLook> current;
    bool inAcs = false;
    for (int r = 1; r <= Screen::kRows; ++r) {
      text += cursorTo(r - 1, 0);
      for (int c = 1; c <= Screen::kCols; ++c) {
        if (r == Screen::kRows && c == Screen::kCols && lastCellScrolls) break;
        CellLook look = cellLook(s.cell(c, r), caps);
        CellLook attrs = look;
        attrs.kind = GlyphKind::kAscii;
        attrs.ch = U' ';
        if (!current || !(*current == attrs)) {
          if (inAcs) text += rmacs;
          inAcs = false;
          text += pen(look);
          current = attrs;
        }
        char32_t ch = look.ch;
        if (look.kind == GlyphKind::kLineDrawing) {
          chtype mapped = acs_map[static_cast<unsigned char>(ch)];
          ch = static_cast<char32_t>(mapped & A_CHARTEXT);
          bool alt = (mapped & A_ALTCHARSET) != 0 && !smacs.empty();
          if (alt && !inAcs) text += smacs;
          if (!alt && inAcs) text += rmacs;
          inAcs = alt;
        } else if (inAcs) {
          text += rmacs;
          inAcs = false;
        }
        if (look.kind == GlyphKind::kUnicode) {
          appendUtf8(text, ch);
        } else {
          text += static_cast<char>(ch);
        }
      }
    }
    if (inAcs) text += rmacs;
    text += expand(capability("sgr0"));
    text += cursorTo(s.cursorRow() - 1, s.cursorCol() - 1);
    return text;
  }
};

TerminalFrontend::TerminalFrontend() : impl_(new Impl) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    start(stdin, stdout, false);
    return;
  }
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) throw std::runtime_error("no terminal to run on");
  try {
    start(tty, tty, true);
  } catch (...) {
    std::fclose(tty);
    throw;
  }
}

TerminalFrontend::TerminalFrontend(std::FILE* in, std::FILE* out) : impl_(new Impl) {
  start(in, out, false);
}

void TerminalFrontend::start(std::FILE* in, std::FILE* out, bool ownFiles) {
  Impl& t = *impl_;
  t.xtermMeta = checkTerminal(fileno(out));
  if (t.xtermMeta) {
    std::fputs(kXtermMetaSave, out);
    std::fputs(kXtermEscapeOn, out);
    std::fflush(out);
  }
  t.in = in;
  t.out = out;
  // ncurses changes the modes as it starts: the user's are the ones before it.
  gTtyFd = fileno(out);
  gModesSaved = tcgetattr(gTtyFd, &gSavedModes) == 0;
  t.term = newterm(nullptr, out, in);
  if (!t.term) gModesSaved = false;
  if (!t.term)
    throw std::runtime_error("the terminal type \"" + terminalName() + "\" is not known");
  t.ownFiles = ownFiles;
  set_term(t.term);
  t.active = true;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    assume_default_colors(ansiColour(kUsualForeground), ansiColour(kUsualBackground));
  }
  t.readCaps();
  t.composeReset();
  t.catchSignals();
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
        int ch = t.nextByte(kEscapeWaitMs);
        if (ch == kResized) {
          if (!t.render(screen)) t.pending.clear();
          continue;
        }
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
    if (!t.render(screen)) {
      t.swallowKeys();
      continue;
    }
    int ch = t.nextByte(-1);
    if (ch != kResized) t.pending += static_cast<char>(ch);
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
  std::string text;
  if (t.xtermMeta) text += kXtermMetaRestore;
  if (keepScreen) text += t.farewellText(*keepScreen);
  std::fwrite(text.data(), 1, text.size(), t.out);
  std::fflush(t.out);
  delscreen(t.term);
  t.term = nullptr;
  t.releaseSignals();
  if (t.ownFiles) std::fclose(t.in);
  gTtyFd = -1;
  gModesSaved = false;
  gResetLength = 0;
}

}  // namespace lunaplan

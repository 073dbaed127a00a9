// The only file that talks to the terminal. ncurses sets the terminal up (modes, the
// alternate screen), reads the keys and knows the terminal's size; the screen is written
// with the bytes of the renderer (renderer.h), from the terminal's own description
// (terminfo). The model is copied to the terminal whenever the program waits (for a key or
// a delay).
// Keys are read as raw bytes (keypad translation off) and decoded by decodeKey, with the key
// sequences the terminal's description names and a short wait to tell a lone ESC from the
// start of a sequence.
#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cellstyle.h"
#include "console/cp437.h"
#include "console/cursesapi.h"
#include "console/keydecoder.h"
#include "console/keyreader.h"
#include "console/renderer.h"
#include "console/terminaldescription.h"

namespace lunaplan {

namespace {

// What nextByte returns when the terminal changed its size.
constexpr int kResized = ByteSource::kRedraw;
static_assert(ByteSource::kNoByte == ERR, "no byte within the wait is ncurses' ERR");

// The speed of the line in bits a second, or 0 for a fast one: 38400 is what a
// pseudo-terminal says, whatever it takes.
int lineSpeed(int fd) {
  struct termios modes;
  if (tcgetattr(fd, &modes) != 0) return 0;
  static const std::pair<speed_t, int> kSlow[] = {
      {B50, 50},     {B75, 75},     {B110, 110},   {B134, 134},    {B150, 150},
      {B200, 200},   {B300, 300},   {B600, 600},   {B1200, 1200},  {B1800, 1800},
      {B2400, 2400}, {B4800, 4800}, {B9600, 9600}, {B19200, 19200}};
  const speed_t speed = cfgetospeed(&modes);
  for (const auto& [code, bits] : kSlow) {
    if (speed == code) return bits;
  }
  return 0;
}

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

// Set when the program continues after being stopped: ncurses has then drawn its own
// (blank) idea of the screen, and the model is to be drawn again in full.
volatile sig_atomic_t gContinued = 0;

extern "C" void onContinue(int) {
  gContinued = 1;
}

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
  char* s = curses::api().tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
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
  curses::api().tputs(s, 1, collectByte);
  gExpandTarget = nullptr;
  return out;
}

std::string cursorTo(int row, int col) {
  const char* cup = capability("cup");
  return cup ? expand(curses::api().tiparm(cup, row, col)) : std::string();
}

std::string terminalName() {
  const char* term = std::getenv("TERM");
  return term && *term ? term : "(unset)";
}

// Whether the terminal of the current screen can be drawn on: it addresses the cursor.
bool addressable() {
  return capability("cup") != nullptr;
}

// Whether the terminal of the current screen is an xterm (by its meta mode).
bool xtermMetaMode() {
  const char* smm = capability("smm");
  return smm && std::strcmp(smm, kXtermMetaMode) == 0;
}

}  // namespace

struct TerminalFrontend::Impl : ByteSource {
  SCREEN* term = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool ownFiles = false;
  bool active = false;
  bool tooSmall = false;
  bool xtermMeta = false;
  TerminalDescription desc;
  KeyReader reader{escapeWaitMs(std::getenv("ESCDELAY"))};
  int held = -1;  // a byte read as the program was continued, for the next read
  // ncurses reads the keys through a window of one cell that is never drawn on, so that
  // reading never redraws anything; the screen is written by the renderer.
  WINDOW* input = nullptr;

  // What the terminal shows, as far as the renderer knows it. The pen is kept across
  // updates: an update ends where its last cell or the cursor is, with no reset.
  TerminalView view;
  std::vector<std::pair<int, struct sigaction>> savedSignals;

  // On a slow line, when the last bytes sent will have gone out: keys typed until then are
  // handled before the screen is drawn again.
  int bitsPerSecond = 0;
  std::chrono::steady_clock::time_point lineFree;

  void send(const std::string& bytes) {
    if (bitsPerSecond > 0 && !bytes.empty()) {
      auto now = std::chrono::steady_clock::now();
      lineFree = std::max(now, lineFree) +
                 std::chrono::microseconds(bytes.size() * 10 * 1000000 / bitsPerSecond);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fileno(out), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }

  void apply(Rendered r) {
    send(r.bytes);
    view = std::move(r.view);
  }

  // Copies the model to the terminal; false when the terminal is too small and shows the
  // notice instead.
  bool render(const Screen& s) {
    if (continued()) forgetScreen();
    if (curses::terminalRows() < Screen::kRows || curses::terminalColumns() < Screen::kCols) {
      apply(renderNotice(view,
                         "LUNAPLAN needs a terminal of 80 x 25; this one is " +
                             std::to_string(curses::terminalColumns()) + " x " +
                             std::to_string(curses::terminalRows()) + ".",
                         desc));
      tooSmall = true;
      return false;
    }
    if (tooSmall) {
      // Whatever was typed while the notice was shown is thrown away, read or not.
      curses::api().flushinp();
      reader.discard();
      held = -1;
      tooSmall = false;
    }
    apply(renderUpdate(view, s, desc));
    return true;
  }

  // Everything is to be drawn again: nothing is known of the terminal's screen.
  void forgetScreen() { view = TerminalView{}; }

  bool continued() {
    if (!gContinued) return false;
    gContinued = 0;
    return true;
  }

  int next(int waitMs) override { return nextByte(waitMs); }

  bool waiting() override {
    if (held >= 0) return true;
    struct pollfd ready = {fileno(in), POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
  }

  // Whether keys wait to be handled before the screen is drawn: keys typed ahead, and on a
  // slow line those that arrive while the last update is still going out.
  bool keysWaiting() {
    if (reader.keysWaiting(*this)) return true;
    if (bitsPerSecond == 0) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        lineFree - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd ready = {fileno(in), POLLIN, 0};
    return ::poll(&ready, 1, static_cast<int>(left.count()) + 1) > 0;
  }

  // The next input byte, ERR after waitMs (-1 waits for ever), or kResized when the screen
  // is to be drawn again (a resize, or a continue after a stop).
  int nextByte(int waitMs) {
    if (held >= 0) {
      int ch = held;
      held = -1;
      return ch;
    }
    for (;;) {
      int slice = waitMs;
      if (waitMs < 0) {
        // The endless wait is made here, not in ncurses: its read is taken up again after a
        // signal, so a continue after a stop would leave the screen blank until a key came.
        // A signal ends poll() at once; then ncurses is only asked whether the size changed.
        if (continued()) {
          forgetScreen();
          return kResized;
        }
        struct pollfd ready = {fileno(in), POLLIN, 0};
        slice = ::poll(&ready, 1, -1) > 0 ? -1 : 0;
      }
      curses::api().wtimeout(input, slice);
      errno = 0;
      int ch = curses::api().wgetch(input);
      if (ch == KEY_RESIZE) {
        // ncurses redraws its own (blank) screen after a resize; let it do so now, then the
        // whole model is drawn again.
        curses::api().wrefresh(input);
        forgetScreen();
        return kResized;
      }
      if (continued()) {
        forgetScreen();
        if (ch >= 0 && ch <= 255) held = ch;
        return kResized;
      }
      if (ch == ERR && slice < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("the terminal was closed");
      }
      if (ch == ERR && waitMs < 0) continue;  // a signal, and nothing to read
      if (ch != ERR && (ch < 0 || ch > 255)) continue;
      return ch;
    }
  }

  // While the notice is shown every key is thrown away, with one bell for each burst.
  void swallowKeys() {
    reader.discard();
    int ch = nextByte(-1);
    while (ch >= 0) ch = nextByte(0);
    if (ch == ERR) curses::api().beep();
  }

  void wait(int ms) {
    if (ms > 0) curses::api().napms(ms);
  }

  void readDescription() {
    const char* codeset = nl_langinfo(CODESET);
    desc = describeTerminal(codeset && std::strcmp(codeset, "UTF-8") == 0);
    NamedKeys named;
    for (const KeyCapability& k : keyCapabilities()) {
      if (const char* bytes = capability(k.name)) named.push_back(NamedKey{bytes, k.key});
    }
    reader.setNamedKeys(std::move(named));
    bitsPerSecond = lineSpeed(fileno(out));
    struct termios modes;
    desc.lineFeedReturns =
        tcgetattr(fileno(out), &modes) == 0 && (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR);
  }

  // The reset string of the signal handler: attributes off, cursor shown, normal screen.
  void composeReset() {
    std::string reset = expand(capability("sgr0")) + expand(capability("cnorm"));
    if (const char* rmcup = capability("rmcup")) {
      reset += expand(rmcup);
    } else {
      reset += cursorTo(curses::terminalRows() - 1, 0) + "\r\n";
    }
    if (xtermMeta) reset += kXtermMetaRestore;
    gResetLength = 0;
    if (reset.size() <= sizeof gResetString) {
      std::memcpy(gResetString, reset.data(), reset.size());
      gResetLength = reset.size();
    }
  }

  void catchSignals() {
    const std::vector<int> sigs = terminatingSignals();
    savedSignals.reserve(sigs.size() + 1);
    struct sigaction cont;
    std::memset(&cont, 0, sizeof cont);
    cont.sa_handler = onContinue;
    sigemptyset(&cont.sa_mask);
    struct sigaction oldCont;
    if (sigaction(SIGCONT, &cont, &oldCont) == 0) savedSignals.emplace_back(SIGCONT, oldCont);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    // The handler is set and the old action read in one call, and a signal the program was
    // started with ignored (nohup, a background job) is given its SIG_IGN back at once, so
    // that it stays ignored. They are held meanwhile: one that comes while the handler
    // briefly stands is thrown away as SIG_IGN is set again, as it would have been.
    sigset_t all, before;
    sigemptyset(&all);
    for (int sig : sigs) sigaddset(&all, sig);
    const bool blocked = sigprocmask(SIG_BLOCK, &all, &before) == 0;
    for (int sig : sigs) {
      struct sigaction old;
      if (sigaction(sig, &action, &old) != 0) continue;
      if (old.sa_handler == SIG_IGN) {
        sigaction(sig, &old, nullptr);
        continue;
      }
      savedSignals.emplace_back(sig, old);
    }
    if (blocked) sigprocmask(SIG_SETMASK, &before, nullptr);
  }

  void releaseSignals() {
    for (auto& [sig, old] : savedSignals) sigaction(sig, &old, nullptr);
    savedSignals.clear();
  }

  // The last screen for the normal screen, where nothing is known of what it shows.
  void printFarewell(const Screen& s) { send(renderFarewell(s, desc)); }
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
  // ncurses changes the modes as it starts: the user's are the ones before it.
  gTtyFd = fileno(out);
  gModesSaved = tcgetattr(gTtyFd, &gSavedModes) == 0;
  const curses::Api& cu = curses::api();
  // newterm reads the terminal's description once for both ncurses and the renderer. It
  // writes nothing until the first refresh (its set-up waits in its own buffer), so a
  // terminal refused here gets no byte: the screen is let go unsent and the modes ncurses
  // has changed are put back.
  t.term = cu.newterm(nullptr, out, in);
  if (!t.term) {
    gModesSaved = false;
    throw std::runtime_error("the terminal type \"" + terminalName() + "\" is not known (TERM)");
  }
  if (!addressable()) {
    cu.delscreen(t.term);
    t.term = nullptr;
    if (gModesSaved) tcsetattr(gTtyFd, TCSANOW, &gSavedModes);
    gModesSaved = false;
    throw std::runtime_error("the terminal \"" + terminalName() +
                             "\" has no cursor addressing (terminfo cup)");
  }
  t.xtermMeta = xtermMetaMode();
  t.in = in;
  t.out = out;
  if (t.xtermMeta) {
    // Before ncurses' own set-up reaches the terminal, at the first refresh below.
    std::fputs(kXtermMetaSave, out);
    std::fputs(kXtermEscapeOn, out);
    std::fflush(out);
  }
  t.ownFiles = ownFiles;
  cu.set_term(t.term);
  t.active = true;
  cu.raw();
  cu.noecho();
  cu.nonl();
  t.input = cu.newwin(1, 1, 0, 0);
  cu.intrflush(t.input, FALSE);
  cu.keypad(t.input, FALSE);
  cu.meta(t.input, TRUE);
  // ncurses' refreshes only send its set-up and the window that reads the keys, never the
  // screen: they need not look for typed keys to break off for, which costs a poll a line.
  cu.typeahead(-1);
  // ncurses sets the terminal up; from here on only the renderer writes. Its first refresh
  // would clear the screen, which the renderer does anyway in the program's own colours.
  cu.clearok(*cu.curscrVariable, FALSE);
  cu.clearok(*cu.newscrVariable, FALSE);
  cu.clearok(t.input, FALSE);
  cu.wrefresh(t.input);
  t.readDescription();
  t.composeReset();
  t.catchSignals();
}

TerminalFrontend::~TerminalFrontend() {
  shutdown(nullptr);
}

Key TerminalFrontend::readKey(const Screen& screen) {
  Impl& t = *impl_;
  for (;;) {
    // Keys that are waiting are handled before the screen is drawn (typeahead): the screen
    // after the last of them is the one to see. Never those typed behind the too-small
    // notice: the drawing that takes the notice away throws them away.
    const bool fits =
        curses::terminalRows() >= Screen::kRows && curses::terminalColumns() >= Screen::kCols;
    if ((!fits || t.tooSmall || !t.keysWaiting()) && !t.render(screen)) {
      t.swallowKeys();
      continue;
    }
    std::optional<Key> key = t.reader.read(t);
    if (key) return *key;
    if (!t.render(screen)) t.reader.discard();  // a resize: drawn again, and read on
  }
}

void TerminalFrontend::playBeep(Beep, const std::vector<ToneStep>& steps, const Screen& screen) {
  impl_->render(screen);
  curses::api().beep();
  int total = 0;
  for (const ToneStep& step : steps) total += step.ms;
  impl_->wait(total);
}

void TerminalFrontend::delay(int ms, const Screen& screen) {
  impl_->render(screen);
  impl_->wait(ms);
}

void TerminalFrontend::show(const Screen& screen) {
  impl_->render(screen);
}

void TerminalFrontend::discardKeys() {
  Impl& t = *impl_;
  t.reader.discard();
  // Every byte that is there now; a resize met on the way is drawn at the next key read.
  int ch = t.nextByte(0);
  while (ch >= 0 || ch == kResized) {
    if (ch == kResized) t.reader.discard();
    ch = t.nextByte(0);
  }
}

void TerminalFrontend::shutdown(const Screen* keepScreen) {
  Impl& t = *impl_;
  if (!t.active) return;
  t.active = false;
  t.apply(renderReset(t.view, t.desc));
  curses::api().endwin();
  std::fflush(t.out);
  if (t.xtermMeta) t.send(kXtermMetaRestore);
  if (keepScreen) t.printFarewell(*keepScreen);
  curses::api().delscreen(t.term);
  t.term = nullptr;
  t.releaseSignals();
  if (t.ownFiles) std::fclose(t.in);
  gTtyFd = -1;
  gModesSaved = false;
  gResetLength = 0;
}

}  // namespace lunaplan

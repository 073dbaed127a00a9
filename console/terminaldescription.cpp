// The terminal's description from its terminfo entry. Padding ($<5>) is left out of every
// string: the terminals of today ignore it, and those that once needed it have flow control.
#include "console/terminaldescription.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

#include "console/cursesapi.h"

namespace lunaplan {
namespace {

// A string capability, or nullptr when the terminal has none.
const char* capability(const char* name) {
  char* s = curses::api().tigetstr(const_cast<char*>(name));
  // tigetstr answers -1, not null, for a name that is no string capability; an empty string is
  // taken as absent too, so callers need test only for nullptr.
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

bool hasFlag(const char* name) {
  // tigetflag gives 0 for an absent flag and -1 for a name that is no flag, so only a positive
  // answer counts.
  return curses::api().tigetflag(const_cast<char*>(name)) > 0;
}

// Drops each $<...> group, so ESC [ H $<5> becomes ESC [ H; null gives an empty string, and a $<
// that is never closed is kept as it stands.
std::string withoutPadding(const char* s) {
  std::string out;
  if (!s) return out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        // Left on the closing >, which the loop's own step then passes.
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string string(const char* name) {
  return withoutPadding(capability(name));
}

// The VT100 line-drawing letters the screen uses, and what the terminal shows them with.
void readAlternateChars(TerminalDescription& d) {
  const char* acsc = capability("acsc");
  if (!acsc || d.enterAcs.empty()) return;
  // acsc is a run of pairs, the VT100 letter and then the terminal's byte for it; an odd byte at
  // the end is ignored.
  for (std::size_t i = 0; acsc[i] && acsc[i + 1]; i += 2) {
    unsigned char letter = static_cast<unsigned char>(acsc[i]);
    if (letter < d.alternateChars.size()) d.alternateChars[letter] = acsc[i + 1];
  }
}

// The description of the terminal in cur_term.
TerminalDescription readEntry(bool utf8) {
  TerminalDescription d;
  d.caps.utf8 = utf8;
  int colours = curses::api().tigetnum(const_cast<char*>("colors"));
  // A missing number comes back negative and so ends as 0 colours, as does a terminal that lacks
  // either setaf or setab.
  d.caps.colours = colours >= 8 && capability("setaf") && capability("setab") ? colours : 0;
  d.caps.lineDrawing = capability("acsc") != nullptr;
  d.caps.bold = capability("bold") != nullptr;
  d.caps.reverse = capability("rev") != nullptr;
  d.caps.underline = capability("smul") != nullptr;
  d.caps.blink = capability("blink") != nullptr;

  d.sgr0 = string("sgr0");
  d.bold = string("bold");
  d.reverse = string("rev");
  d.underline = string("smul");
  d.blink = string("blink");
  d.enterAcs = string("smacs");
  d.exitAcs = string("rmacs");
  d.clear = string("clear");
  d.home = string("home");
  d.clearToEol = string("el");
  d.carriageReturn = string("cr");
  d.cursorDown = string("cud1");
  d.hideCursor = string("civis");
  d.showCursor = string("cnorm");
  d.cursorAddress = string("cup");
  d.column = string("hpa");
  d.eraseChars = string("ech");
  d.repeatChar = string("rep");
  d.foreground = string("setaf");
  d.background = string("setab");

  // Settled by trial: row 4, column 0 must expand to 5;1 and row 11, column 22 to 12;23, as the
  // sequence counts from 1.
  d.ecmaCursorAddress = !d.cursorAddress.empty() && d.param(d.cursorAddress, 4, 0) == "\x1b[5;1H" &&
                        d.param(d.cursorAddress, 11, 22) == "\x1b[12;23H";
  d.backgroundErase = hasFlag("bce");
  d.moveInStandout = hasFlag("msgr");
  d.pendingWrap = hasFlag("am") && hasFlag("xenl");
  d.lastCellScrolls = hasFlag("am") && !hasFlag("xenl");
  // Must follow the reading of smacs, as no letters are stored while enterAcs is empty.
  readAlternateChars(d);
  return d;
}

}  // namespace

std::string TerminalDescription::param(const std::string& capability, int p1, int p2) const {
  if (capability.empty()) return {};
  // The result lies in a buffer of ncurses that a later call may overwrite, so it is returned as a
  // copy.
  const char* s = curses::api().tiparm(capability.c_str(), p1, p2);
  return s ? s : "";
}

TerminalDescription describeTerminal(bool utf8) {
  return readEntry(utf8);
}

std::optional<TerminalDescription> describeTerminal(const std::string& name, bool utf8) {
  TERMINAL* before = curses::currentTerminal();
  int err = 0;
  // With a place given for the error code, setupterm returns on failure instead of ending the
  // program.
  if (curses::api().setupterm(name.c_str(), STDOUT_FILENO, &err) != OK) {
    curses::api().set_curterm(before);
    return std::nullopt;
  }
  TERMINAL* mine = curses::currentTerminal();
  TerminalDescription d = readEntry(utf8);
  // The earlier terminal is made current again before the new one is freed, so that cur_term never
  // refers to freed memory.
  curses::api().set_curterm(before);
  curses::api().del_curterm(mine);
  return d;
}

}  // namespace lunaplan

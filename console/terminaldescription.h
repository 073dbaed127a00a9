// What the renderer knows of a terminal: the strings of its terminfo entry that draw a
// screen, and what the terminal and the locale offer. A plain value, read once at start-up
// from the terminal ncurses has set up, or by name for any terminal type the system knows.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/cellstyle.h"

namespace lunaplan {

struct TerminalDescription {
  TerminalCaps caps;

  // Strings without parameters, as the terminal is to receive them (padding left out);
  // empty where the terminal has none.
  std::string sgr0, bold, reverse, underline, blink;
  std::string enterAcs, exitAcs;  // the alternate (line-drawing) character set on and off
  std::string clear, home, clearToEol, carriageReturn, cursorDown;
  std::string hideCursor, showCursor;

  // Strings with parameters, in terminfo's notation, expanded by param(); empty where the
  // terminal has none. cursorAddress takes row and column, counted from 0; column a
  // column; eraseChars a count; repeatChar a character and a count; foreground and
  // background a colour number.
  std::string cursorAddress, column, eraseChars, repeatChar, foreground, background;

  // The cursor address is ECMA-48's CUP (ESC [ row ; column H), whose column may be left out
  // when it is the first.
  bool ecmaCursorAddress = false;
  bool backgroundErase = false;  // bce: an erase fills with the background in force
  bool moveInStandout = false;   // msgr: the cursor may move with attributes on
  // am and xenl: after a character in the last column the cursor waits at the margin, and
  // a carriage return or a move takes it from there.
  bool pendingWrap = false;
  // am without xenl: a character in the last cell of the screen scrolls it.
  bool lastCellScrolls = false;
  // The line turns a line feed into a carriage return and a line feed (the terminal modes,
  // not terminfo, say so: OPOST and ONLCR).
  bool lineFeedReturns = false;

  // The byte that shows each VT100 line-drawing letter in the alternate character set; 0
  // where the terminal has none for it.
  std::array<char, 128> alternateChars{};

  // Expands a string with parameters.
  std::string param(const std::string& capability, int p1, int p2 = 0) const;
};

// The description of the terminal that ncurses has set up, for the locale's character set.
TerminalDescription describeTerminal(bool utf8);

// The description of a terminal type by its name, as TERM would give it; nullopt when the
// system does not know it. Leaves the terminal that ncurses has set up as it is.
std::optional<TerminalDescription> describeTerminal(const std::string& name, bool utf8);

}  // namespace lunaplan

// The renderer: the bytes that make a terminal show the screen model, from what it shows
// now. A pure function of what the terminal shows, the new screen and the terminal's
// description, so that its bytes are tested as a terminal reads them.
#pragma once

#include <optional>
#include <string>

#include "console/cellstyle.h"
#include "console/screen.h"
#include "console/terminaldescription.h"

namespace lunaplan {

// What the terminal shows, as far as the renderer knows it. The default value knows
// nothing, and the next update draws the whole screen.
struct TerminalView {
  std::optional<Screen::Buffer> cells;  // the model cells it shows
  std::optional<CellLook> pen;          // the attributes in force (glyph fields unused)
  bool inAcs = false;                   // the alternate character set is on
  // The cursor, counted from 0; -1 where not known. A column of Screen::kCols is the cursor
  // waiting at the right margin after a character in the last column.
  int row = -1;
  int col = -1;
  int cursorShown = -1;  // -1 not known
};

struct Rendered {
  std::string bytes;
  TerminalView view;  // what the terminal shows once it has the bytes
};

// The bytes that make the terminal show the screen's cells, and its cursor at the screen's
// cursor. Only the cells that look different are sent; the attributes are left in force.
Rendered renderUpdate(const TerminalView& view, const Screen& screen,
                      const TerminalDescription& term);

// Attributes off, the usual character set and the cursor shown: before the terminal is
// given back.
Rendered renderReset(const TerminalView& view, const TerminalDescription& term);

// A line of text on a cleared screen in the terminal's own colours, the cursor hidden (the
// notice of a terminal that is too small). Afterwards nothing is known of the screen.
Rendered renderNotice(const TerminalView& view, const std::string& text,
                      const TerminalDescription& term);

// The last screen once more, on a screen of unknown contents (the normal screen after the
// program's own): every cell placed by cursor addressing, so that nothing scrolls, the
// attributes off at the end and the cursor at the screen's.
std::string renderFarewell(const Screen& screen, const TerminalDescription& term);

}  // namespace lunaplan

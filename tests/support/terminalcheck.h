// What a terminal is to show for the screen model, cell by cell, and the cells of a
// terminal model that differ from it.
#pragma once

#include <string>
#include <vector>

#include "console/cellstyle.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminaldescription.h"
#include "support/terminalmodel.h"

namespace lunaplan::test {

// The character the terminal is to show for a look.
inline char32_t shownChar(const CellLook& look, const TerminalDescription& term) {
  if (look.kind != GlyphKind::kLineDrawing) return look.ch;
  char mapped = look.ch < term.alternateChars.size() ? term.alternateChars[look.ch] : 0;
  if (mapped != 0 && !term.enterAcs.empty()) {
    return TerminalModel::graphic(static_cast<unsigned char>(mapped));
  }
  return look.ch == U'q' ? U'-' : look.ch == U'x' ? U'|' : U'+';
}

// Whether the terminal's cell shows the model's: of a blank only its background, reverse
// and underline show (and its foreground when reversed), of any other cell the character
// and every attribute.
inline bool showsCell(const TerminalModel::Cell& got, const Cell& cell,
                      const TerminalDescription& term) {
  CellLook want = cellLook(cell, term.caps);
  const TerminalModel::Pen& p = got.pen;
  if (isBlank(cell.ch) && want.kind != GlyphKind::kLineDrawing) {
    bool blank = got.ch == U' ' || got.ch == U'\u00A0';
    return blank && p.bg == want.bg && p.reverse == want.reverse && p.underline == want.underline &&
           (!want.reverse || p.fg == want.fg);
  }
  return got.ch == shownChar(want, term) && p.fg == want.fg && p.bg == want.bg &&
         p.bold == want.bold && p.reverse == want.reverse && p.underline == want.underline &&
         p.blink == want.blink;
}

// The cells (row and column, from 1) where the terminal does not show the screen, with the
// cursor as a last entry "cursor" when it is elsewhere.
inline std::vector<std::string> differences(const TerminalModel& shown, const Screen& screen,
                                            const TerminalDescription& term) {
  std::vector<std::string> out;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      if (r == Screen::kRows && c == Screen::kCols && term.lastCellScrolls) continue;
      if (!showsCell(shown.at(r - 1, c - 1), screen.cell(c, r), term)) {
        std::string glyph;
        appendUtf8(glyph, shown.at(r - 1, c - 1).ch);
        out.push_back(std::to_string(r) + "," + std::to_string(c) + " shows '" + glyph + "'");
      }
    }
  }
  if (shown.row() != screen.cursorRow() - 1 || shown.col() != screen.cursorCol() - 1 ||
      !shown.cursorVisible()) {
    out.push_back("cursor");
  }
  return out;
}

}  // namespace lunaplan::test

// Each update sends only the cells that look different, from the terminal's own strings:
// - A cell that only changed what a blank does not show is left as it is; a short gap of
//   unchanged cells between changed ones is written again when the pen in force draws it,
//   since that is cheaper than a move.
// - Blanks that reach the end of the row are erased (el); a run of blanks inside the row,
//   or of one character, is repeated (rep) or erased and jumped over (ech), whichever is
//   shortest.
// - The cursor takes the shortest way the terminal offers: a carriage return, a carriage
//   return and a line down (a line feed alone where the line adds the return), a move along
//   the row, or an address (ECMA-48's without its column when that is the first).
// - The pen is kept from one update to the next, so that an update never ends with a reset
//   and a typed character costs a byte or a few.
#include "console/renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace lunaplan {
namespace {

// The longest run of unchanged cells that is written again rather than jumped over (a
// cursor move along the row takes four to six bytes).
constexpr int kShortGap = 4;

bool hasAttributes(const CellLook& l) {
  return l.bold || l.reverse || l.underline || l.blink;
}

// The bytes of a glyph, and whether they are to be read in the alternate character set.
struct Glyph {
  std::string bytes;
  bool acs = false;
};

// A line-drawing letter where the terminal has no alternate glyph for it.
char lineStandIn(char32_t letter) {
  if (letter == U'q') return '-';
  if (letter == U'x') return '|';
  return '+';
}

class Writer {
 public:
  Writer(const TerminalView& view, const TerminalDescription& term)
      : v(view), same(term.caps), t(term) {}

  std::string out;
  TerminalView v;
  AppearanceCompare same;
  // Where the screen's cursor is to stand at the end, and the last row that changes.
  std::pair<int, int> target_{-1, -1};
  int lastRow_ = -1;

  static std::size_t row(int r) { return static_cast<std::size_t>(r * Screen::kCols); }

  Glyph glyphOf(const CellLook& look) const {
    Glyph g;
    if (look.kind == GlyphKind::kUnicode) {
      appendUtf8(g.bytes, look.ch);
    } else if (look.kind == GlyphKind::kLineDrawing) {
      char mapped = look.ch < t.alternateChars.size() ? t.alternateChars[look.ch] : 0;
      g.acs = mapped != 0 && !t.enterAcs.empty();
      g.bytes = g.acs ? mapped : lineStandIn(look.ch);
    } else {
      g.bytes = static_cast<char>(look.ch);
    }
    return g;
  }

  // Attributes off and the terminal's own colours.
  void resetPen() {
    if (v.inAcs) out += t.exitAcs;
    v.inAcs = false;
    out += t.sgr0;
    v.pen = CellLook{};
  }

  void setPen(const CellLook& look, bool acs) {
    CellLook want = look;
    want.kind = GlyphKind::kAscii;
    want.ch = U' ';
    const CellLook* pen = v.pen ? &*v.pen : nullptr;
    if (!pen || (pen->bold && !want.bold) || (pen->reverse && !want.reverse) ||
        (pen->underline && !want.underline) || (pen->blink && !want.blink)) {
      resetPen();
      pen = &*v.pen;
    }
    if (want.bold && !pen->bold) out += t.bold;
    if (want.reverse && !pen->reverse) out += t.reverse;
    if (want.underline && !pen->underline) out += t.underline;
    if (want.blink && !pen->blink) out += t.blink;
    if (want.fg >= 0 && want.fg != pen->fg) out += t.param(t.foreground, want.fg);
    if (want.bg >= 0 && want.bg != pen->bg) out += t.param(t.background, want.bg);
    v.pen = want;
    if (acs && !v.inAcs) out += t.enterAcs;
    if (!acs && v.inAcs) out += t.exitAcs;
    v.inAcs = acs;
  }

  // The pen for a blank: its foreground, intensity and blink do not show, so those of the
  // pen in force are kept.
  void setBlankPen(CellLook look) {
    if (v.pen) {
      look.fg = v.pen->fg;
      look.bold = v.pen->bold;
      look.blink = v.pen->blink;
    }
    setPen(look, false);
  }

  std::string cursorTo(int row, int col) const {
    if (row == 0 && col == 0 && !t.home.empty()) return t.home;
    if (col == 0 && t.ecmaCursorAddress) return "\x1b[" + std::to_string(row + 1) + "H";
    return t.param(t.cursorAddress, row, col);
  }

  // The shortest way to the cell from a cursor at (fromRow, fromCol).
  std::string moveBytes(int fromRow, int fromCol, int row, int col) const {
    std::string best = cursorTo(row, col);
    auto consider = [&best](std::string s) {
      if (!s.empty() && s.size() < best.size()) best = std::move(s);
    };
    const bool known = fromRow >= 0 && fromCol >= 0;
    if (known && row == fromRow) {
      if (col == 0) consider(t.carriageReturn);
      consider(t.param(t.column, col));
    }
    if (known && row == fromRow + 1 && col == 0 && !t.carriageReturn.empty() &&
        !t.cursorDown.empty()) {
      // Where the line adds the carriage return to a line feed, the line feed alone.
      consider(t.lineFeedReturns && t.cursorDown == "\n" ? t.cursorDown
                                                         : t.carriageReturn + t.cursorDown);
    }
    return best;
  }

  // What the move to the cell costs from where the cursor is.
  std::size_t moveCost(int row, int col) const {
    if (row == v.row && col == v.col) return 0;
    return moveBytes(v.row, v.col, row, col).size();
  }

  void moveTo(int row, int col) {
    if (row == v.row && col == v.col) return;
    // Without safe moves in standout, attributes go before the cursor moves.
    if (!t.moveInStandout && v.pen && hasAttributes(*v.pen)) resetPen();
    out += moveBytes(v.row, v.col, row, col);
    v.row = row;
    v.col = col;
  }

  // The cursor after glyphs up to column col.
  void advance(int row, int col) {
    if (col + 1 < Screen::kCols) {
      v.row = row;
      v.col = col + 1;
    } else if (t.pendingWrap) {
      v.row = row;
      v.col = Screen::kCols;
    } else {
      v.row = v.col = -1;
    }
  }

  // The last cell of the screen is never written where that would scroll it.
  bool writable(int row, int col) const {
    return !(row == Screen::kRows - 1 && col == Screen::kCols - 1 && t.lastCellScrolls);
  }

  void put(int row, int col, const Cell& cell) {
    if (!writable(row, col)) return;
    const CellLook look = cellLook(cell, t.caps);
    put(row, col, cell, look, glyphOf(look));
  }

  // The cell whose look and glyph are known already.
  void put(int row, int col, const Cell& cell, const CellLook& look, const Glyph& g) {
    if (!writable(row, col)) return;
    moveTo(row, col);
    if (isBlank(cell.ch) && look.kind != GlyphKind::kLineDrawing) {
      setBlankPen(look);
    } else {
      setPen(look, g.acs);
    }
    out += g.bytes;
    advance(row, col);
  }

  // The bytes that write the single-byte glyph n times, or nothing where the terminal has no
  // repeat.
  std::string repeated(char byte, int n) const {
    if (t.repeatChar.empty() || n < 2) return {};
    return t.param(t.repeatChar, static_cast<unsigned char>(byte), n);
  }

  // Writes n cells of one look from column col with the terminal's repeat.
  void putRepeated(int row, int col, const CellLook& look, const Glyph& g, int n, bool blank) {
    moveTo(row, col);
    if (blank) {
      setBlankPen(look);
    } else {
      setPen(look, g.acs);
    }
    out += repeated(g.bytes[0], n);
    advance(row, col + n - 1);
  }

  void showCursor(bool on) {
    if (v.cursorShown == (on ? 1 : 0)) return;
    out += on ? t.showCursor : t.hideCursor;
    v.cursorShown = on ? 1 : 0;
  }

  // Clears the screen in the usual pen; returns whether it is now all usual blanks.
  bool clearScreen() {
    setPen(cellLook(Cell{}, t.caps), false);
    out += t.clear;
    v.row = v.col = 0;
    return t.backgroundErase || t.caps.colours < 8;
  }

  // Whether a blank of this look can be made by erasing in the pen of that look: the
  // terminal erases in the background in force (bce), or without colours in no attribute.
  bool erases(const CellLook& blank) const {
    if (blank.reverse || blank.underline) return false;
    return t.backgroundErase || t.caps.colours < 8;
  }

  // Whether the cell is written in the pen in force as it is (a blank in any foreground).
  bool inPen(const Cell& cell) const {
    CellLook look = cellLook(cell, t.caps);
    Glyph g = glyphOf(look);
    if (g.acs != v.inAcs || g.bytes.size() != 1) return false;
    look.kind = GlyphKind::kAscii;
    look.ch = U' ';
    if (isBlank(cell.ch)) {
      look.fg = v.pen->fg;
      look.bold = v.pen->bold;
      look.blink = v.pen->blink;
    }
    return look == *v.pen;
  }

  // Writes the cells of a row that look different from what the terminal shows (changed,
  // one for each column), and records them in shown.
  void renderRow(int r, const bool* changed, const Screen::Buffer& now, Screen::Buffer& shown) {
    const std::size_t base = row(r);
    int first = Screen::kCols, last = -1;
    for (int c = 0; c < Screen::kCols; ++c) {
      if (changed[c]) {
        if (first == Screen::kCols) first = c;
        last = c;
      }
    }
    if (!writable(r, last)) --last;
    for (int c = first; c <= last;) {
      const std::size_t i = base + static_cast<std::size_t>(c);
      if (!changed[c]) {
        c += writeGapAgain(r, c, last, changed, now, shown);
        continue;
      }
      CellLook look = cellLook(now[i], t.caps);
      if (isBlank(now[i].ch) && look.kind != GlyphKind::kLineDrawing) {
        int done = writeBlanks(r, c, last, now, shown);
        if (done < 0) break;  // erased to the end of the row
        c += done;
        continue;
      }
      c += writeCells(r, c, last, now, shown);
    }
  }

  // An unchanged gap from column c: written again when it is short and the pen in force
  // draws it as it is, else jumped over. Returns the gap's length.
  int writeGapAgain(int r, int c, int last, const bool* changed, const Screen::Buffer& now,
                    Screen::Buffer& shown) {
    const std::size_t i = static_cast<std::size_t>(r * Screen::kCols + c);
    int gap = 1;
    while (c + gap <= last && !changed[c + gap]) ++gap;
    bool again = gap <= kShortGap && v.pen && v.row == r && v.col == c;
    for (int k = 0; again && k < gap; ++k) again = inPen(now[i + k]);
    for (int k = 0; again && k < gap; ++k) {
      put(r, c + k, now[i + k]);
      shown[i + k] = now[i + k];
    }
    return gap;
  }

  // A changed blank at column c and the blanks after it that look the same: erased to the
  // end of the row, repeated, erased and jumped over, or written. Returns how many columns
  // are done, or -1 when the rest of the row is.
  int writeBlanks(int r, int c, int last, const Screen::Buffer& now, Screen::Buffer& shown) {
    const std::size_t i = static_cast<std::size_t>(r * Screen::kCols + c);
    CellLook look = cellLook(now[i], t.caps);
    int run = 1;
    while (c + run < Screen::kCols && same(now[i + run], now[i])) ++run;
    const bool toEnd = c + run == Screen::kCols;
    const int written = std::min(run, last - c + 1);
    if (toEnd && erases(look) && !t.clearToEol.empty()) {
      // The erase may begin further left, over blanks that look so already, where the
      // cursor gets there for less: where it is, or at the start of the row.
      int stretch = c;
      while (stretch > 0 && same(now[row(r) + stretch - 1], now[i])) --stretch;
      int from = c;
      std::size_t move = moveCost(r, c);
      for (int x : {stretch, v.row == r ? v.col : -1}) {
        if (x >= stretch && x < c && moveCost(r, x) < move) {
          from = x;
          move = moveCost(r, x);
        }
      }
      if (move + t.clearToEol.size() < moveCost(r, c) + static_cast<std::size_t>(written)) {
        moveTo(r, from);
        setBlankPen(look);
        out += t.clearToEol;
        for (int k = from; k < Screen::kCols; ++k) shown[row(r) + k] = now[row(r) + k];
        return -1;
      }
    }
    // Where the screen's cursor is to stand on the first blank and nothing after the run
    // changes, the cursor is to come back after blanks that are written.
    const bool cursorHere = target_ == std::make_pair(r, c) && r == lastRow_ && c + written > last;
    const std::size_t plain = static_cast<std::size_t>(written) +
                              (cursorHere ? moveBytes(r, c + written, r, c).size() : 0);
    const std::size_t rep = repeated(' ', written).size();
    // An erase leaves the cursor where it began: a cell to write after it takes a move.
    const std::size_t moveAfter = c + written > last ? 0
                                  : !t.column.empty()
                                      ? t.param(t.column, c + written).size()
                                      : t.param(t.cursorAddress, r, c + written).size();
    const std::size_t erase = erases(look) && !t.eraseChars.empty()
                                  ? t.param(t.eraseChars, written).size() + moveAfter
                                  : 0;
    if (rep > 0 && rep < plain && (erase == 0 || rep <= erase)) {
      putRepeated(r, c, look, Glyph{" ", false}, written, true);
    } else if (erase > 0 && erase < plain) {
      moveTo(r, c);
      setBlankPen(look);
      out += t.param(t.eraseChars, written);
    } else {
      for (int k = 0; k < written; ++k) put(r, c + k, now[i + k]);
    }
    for (int k = 0; k < written; ++k) shown[i + k] = now[i + k];
    return written;
  }

  // A changed cell at column c that is not a blank, with the cells after it of the same
  // look when the terminal's repeat writes them for less. Returns how many are written.
  int writeCells(int r, int c, int last, const Screen::Buffer& now, Screen::Buffer& shown) {
    const std::size_t i = static_cast<std::size_t>(r * Screen::kCols + c);
    CellLook look = cellLook(now[i], t.caps);
    Glyph g = glyphOf(look);
    int run = 1;
    if (g.bytes.size() == 1 && !t.repeatChar.empty()) {
      // A cell like the first one looks like it, without working its look out again.
      while (c + run <= last &&
             (now[i + run] == now[i] || cellLook(now[i + run], t.caps) == look)) {
        ++run;
      }
    }
    if (run > 1 && repeated(g.bytes[0], run).size() < static_cast<std::size_t>(run)) {
      putRepeated(r, c, look, g, run, false);
      for (int k = 0; k < run; ++k) shown[i + k] = now[i + k];
      return run;
    }
    put(r, c, now[i], look, g);
    shown[i] = now[i];
    return 1;
  }

 private:
  const TerminalDescription& t;
};

}  // namespace

Rendered renderUpdate(const TerminalView& view, const Screen& screen,
                      const TerminalDescription& term) {
  Writer w(view, term);
  const Screen::Buffer now = screen.save();
  std::optional<Screen::Buffer> drawn = view.cells;
  if (!drawn) {
    Screen::Buffer blank;
    blank.fill(Cell{});
    if (w.clearScreen()) drawn = blank;
  }
  // What the terminal shows once the update is sent: a cell that is not written keeps what
  // it showed.
  Screen::Buffer shown = drawn ? *drawn : now;
  w.target_ = {screen.cursorRow() - 1, screen.cursorCol() - 1};
  bool changed[Screen::kRows * Screen::kCols];
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) {
    changed[i] = !drawn || !w.same((*drawn)[i], now[i]);
    if (changed[i]) w.lastRow_ = i / Screen::kCols;
  }
  for (int r = 0; r < Screen::kRows; ++r) w.renderRow(r, changed + Writer::row(r), now, shown);
  w.v.cells = shown;
  w.moveTo(screen.cursorRow() - 1, screen.cursorCol() - 1);
  w.showCursor(true);
  return {std::move(w.out), w.v};
}

Rendered renderReset(const TerminalView& view, const TerminalDescription& term) {
  Writer w(view, term);
  w.resetPen();
  w.showCursor(true);
  return {std::move(w.out), w.v};
}

Rendered renderNotice(const TerminalView& view, const std::string& text,
                      const TerminalDescription& term) {
  Writer w(view, term);
  w.resetPen();
  w.out += term.clear;
  w.out += text;
  w.showCursor(false);
  TerminalView after;
  after.pen = w.v.pen;
  after.cursorShown = w.v.cursorShown;
  return {std::move(w.out), after};
}

std::string renderFarewell(const Screen& screen, const TerminalDescription& term) {
  Rendered r = renderUpdate(TerminalView{}, screen, term);
  Writer w(r.view, term);
  w.resetPen();
  w.moveTo(screen.cursorRow() - 1, screen.cursorCol() - 1);
  return r.bytes + w.out;
}

}  // namespace lunaplan

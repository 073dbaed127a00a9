// The reference for the renderer's bytes: what a perfect renderer sends to xterm-256color
// in a UTF-8 locale. Each update is the cheapest program of ECMA-48 controls that makes the
// terminal show the new screen, found by dynamic programming along each row: every cell
// that looks different is written once, reached by the shortest move (CR, CR LF, ESC [ c G,
// ESC [ r ; c H or ESC [ r H, or by writing again the unchanged cells on the way), in the
// cheapest colour change (only what changes, or a reset and all), with runs of one
// character repeated (ESC [ n b), blanks erased to the end of the row (ESC [ K) or inside it
// (ESC [ n X), and the cursor put at the model's at the end. Repeats are of ASCII
// characters only, as the terminals that have them repeat no other reliably. The pen and
// the cursor are kept from one update to the next. Its bytes are real: the tests read them
// back through the terminal model as well.
#pragma once

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "console/cellstyle.h"
#include "console/cp437.h"
#include "console/screen.h"

namespace lunaplan::test {

class PerfectRenderer {
 public:
  // The bytes of one update, the first one starting from a terminal of unknown contents.
  std::string update(const Screen& screen) {
    std::string start;
    nodes_.clear();
    after_ = screen.save();
    if (!shown_) {
      Screen::Buffer blank;
      blank.fill(Cell{});
      shown_ = blank;
      pen_ = Pen{kUsualForeground, kUsualBackground, false};
      start = "\x1b[0;30;47m\x1b[2J\x1b[?25h";
      row_ = col_ = -1;
    }
    for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) {
      changed_[i] = !sameAppearance((*shown_)[i], after_[i], caps_);
    }
    target_ = {screen.cursorRow() - 1, screen.cursorCol() - 1};
    lastChange_ = -1;
    for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) {
      if (changed_[i]) lastChange_ = i;
    }
    finish_ = -1;

    States states;
    states[{pen_, row_, col_}] = node(-1, 0, "");
    for (int r = 0; r < Screen::kRows; ++r) states = renderRow(r, states);

    int best = finish_;
    Pen bestPen = finishPen_;
    for (const auto& [key, n] : states) {
      const auto& [pen, row, col] = key;
      int cost = nodes_[n].cost + static_cast<int>(finalMove(row, col).size());
      if (best < 0 || cost < nodes_[best].cost) {
        best = node(n, cost, finalMove(row, col));
        bestPen = pen;
      }
    }
    shown_ = after_;
    pen_ = bestPen;
    row_ = target_.first;
    col_ = target_.second;
    return start + bytesOf(best);
  }

 private:
  struct Pen {
    int fg = -2;  // -2: not known
    int bg = -2;
    bool blink = false;
    bool operator<(const Pen& o) const {
      return std::tie(fg, bg, blink) < std::tie(o.fg, o.bg, o.blink);
    }
    bool operator==(const Pen& o) const { return fg == o.fg && bg == o.bg && blink == o.blink; }
  };
  // The pen, and the cursor's row and column (-1 not known; a column of 80 waits at the
  // margin).
  using Key = std::tuple<Pen, int, int>;
  using States = std::map<Key, int>;
  struct Node {
    int parent;
    int cost;
    std::string piece;
  };
  // Where the cursor is while a row is written: at the column in hand, elsewhere on the
  // row, on the row above it, or elsewhere.
  enum Where { kAt, kOnRow, kAbove, kAway, kWheres };

  int node(int parent, int cost, std::string piece) {
    nodes_.push_back(Node{parent, cost, std::move(piece)});
    return static_cast<int>(nodes_.size()) - 1;
  }

  std::string bytesOf(int n) const {
    std::vector<const std::string*> pieces;
    for (; n >= 0; n = nodes_[n].parent) pieces.push_back(&nodes_[n].piece);
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += **it;
    return out;
  }

  static std::string fgCode(int c) {
    return c < 8 ? "3" + std::to_string(c) : "9" + std::to_string(c - 8);
  }
  static std::string bgCode(int c) {
    return c < 8 ? "4" + std::to_string(c) : "10" + std::to_string(c - 8);
  }

  // The cheapest change of colours from one pen to another.
  static std::string sgr(const Pen& from, const Pen& to) {
    if (from == to) return {};
    std::string reset = "0;" + fgCode(to.fg) + ";" + bgCode(to.bg) + (to.blink ? ";5" : "");
    if (from.fg == -2) return "\x1b[" + reset + "m";
    std::vector<std::string> codes;
    if (from.fg != to.fg) codes.push_back(fgCode(to.fg));
    if (from.bg != to.bg) codes.push_back(bgCode(to.bg));
    if (from.blink != to.blink) codes.push_back(to.blink ? "5" : "25");
    std::string each;
    for (const std::string& c : codes) each += (each.empty() ? "" : ";") + c;
    return "\x1b[" + (each.size() <= reset.size() ? each : reset) + "m";
  }

  static std::string address(int r, int c) {
    if (c == 0) return r == 0 ? "\x1b[H" : "\x1b[" + std::to_string(r + 1) + "H";
    return "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
  }

  static std::string move(Where where, int r, int c) {
    std::string best = address(r, c);
    auto consider = [&best](const std::string& s) {
      if (s.size() < best.size()) best = s;
    };
    if (where == kOnRow) {
      consider("\x1b[" + std::to_string(c + 1) + "G");
      if (c == 0) consider("\r");
    }
    if (where == kAbove && c == 0) consider("\r\n");
    return best;
  }

  std::string finalMove(int row, int col) const {
    const auto [r, c] = target_;
    if (row == r && col == c) return {};
    return move(row == r ? kOnRow : row >= 0 && row == r - 1 ? kAbove : kAway, r, c);
  }

  int index(int r, int c) const { return r * Screen::kCols + c; }

  Pen penOf(const Cell& cell) const {
    CellLook look = cellLook(cell, caps_);
    return Pen{look.fg, look.bg, look.blink};
  }

  void relax(std::map<Pen, int>& at, const Pen& pen, int parent, int extra, std::string piece) {
    int cost = nodes_[parent].cost + extra;
    auto it = at.find(pen);
    if (it != at.end() && nodes_[it->second].cost <= cost) return;
    at[pen] = node(parent, cost, std::move(piece));
  }

  States renderRow(int r, const States& before) {
    bool any = false;
    for (int c = 0; c < Screen::kCols; ++c) any = any || changed_[index(r, c)];
    if (!any) return before;

    // cell[c][where]: the cheapest ways to have every changed cell before column c written.
    std::vector<std::array<std::map<Pen, int>, kWheres>> cell(Screen::kCols + 1);
    for (const auto& [key, n] : before) {
      const auto& [pen, row, col] = key;
      if (row == r) {
        relax(cell[0][kOnRow], pen, n, 0, "");
        bool clear = col >= 0 && col < Screen::kCols;
        for (int c = 0; clear && c < col; ++c) clear = !changed_[index(r, c)];
        if (clear) relax(cell[col][kAt], pen, n, 0, "");
      } else {
        relax(cell[0][row >= 0 && row == r - 1 ? kAbove : kAway], pen, n, 0, "");
      }
    }
    const bool finishHere = target_.first == r && lastChange_ < index(r, target_.second);

    for (int c = 0; c < Screen::kCols; ++c) {
      const int i = index(r, c);
      for (int w : {kOnRow, kAbove, kAway}) {
        for (const auto& [pen, n] : cell[c][w]) {
          std::string m = move(static_cast<Where>(w), r, c);
          int extra = static_cast<int>(m.size());
          relax(cell[c][kAt], pen, n, extra, m);
        }
      }
      if (finishHere && c == target_.second) {
        for (const auto& [pen, n] : cell[c][kAt]) {
          if (finish_ < 0 || nodes_[n].cost < nodes_[finish_].cost) {
            finish_ = n;
            finishPen_ = pen;
          }
        }
      }
      if (!changed_[i]) {
        for (const auto& [pen, n] : cell[c][kAt]) relax(cell[c + 1][kOnRow], pen, n, 0, "");
        for (int w : {kOnRow, kAbove, kAway}) {
          for (const auto& [pen, n] : cell[c][w]) relax(cell[c + 1][w], pen, n, 0, "");
        }
      }
      for (const auto& [pen, n] : cell[c][kAt]) writeFrom(r, c, pen, n, cell);
    }
    States out;
    for (int w : {kAt, kOnRow}) {
      for (const auto& [pen, n] : cell[Screen::kCols][w]) {
        Key key{pen, r, w == kAt ? Screen::kCols : -1};
        auto it = out.find(key);
        if (it == out.end() || nodes_[n].cost < nodes_[it->second].cost) out[key] = n;
      }
    }
    return out;
  }

  // Every way to write on from column c with the cursor there and the pen given.
  void writeFrom(int r, int c, const Pen& pen, int n,
                 std::vector<std::array<std::map<Pen, int>, kWheres>>& cell) {
    const Cell& first = after_[index(r, c)];
    const bool blank = isBlank(first.ch);
    const Pen look = penOf(first);
    // The pen it is written in: a blank's own colour does not show.
    Pen want = blank ? Pen{pen.fg == -2 ? look.fg : pen.fg, look.bg, pen.blink} : look;
    const std::string colour = sgr(pen, want);
    std::string glyph;
    appendUtf8(glyph, blank ? U' ' : cp437ToUnicode(first.ch));
    auto next = [&](int to) -> std::map<Pen, int>& {
      return cell[to][kAt];  // a column of 80 is the cursor at the margin
    };
    relax(next(c + 1), want, n, static_cast<int>(colour.size() + glyph.size()), colour + glyph);

    // The same character on: repeated, and for blanks erased.
    int run = 1;
    auto same = [&](const Cell& other) {
      if (blank) return isBlank(other.ch) && penOf(other).bg == look.bg;
      return other.ch == first.ch && penOf(other) == look;
    };
    while (c + run < Screen::kCols && same(after_[index(r, c + run)])) ++run;
    if (glyph.size() == 1) {
      for (int k = 2; k <= run; ++k) {
        std::string rep = colour + glyph + "\x1b[" + std::to_string(k - 1) + "b";
        relax(next(c + k), want, n, static_cast<int>(rep.size()), rep);
      }
    }
    if (blank) {
      for (int k = 1; k <= run; ++k) {
        std::string ech = colour + "\x1b[" + (k > 1 ? std::to_string(k) : "") + "X";
        relax(cell[c + k][kOnRow], want, n, static_cast<int>(ech.size()), ech);
        // An erase leaves the cursor where it began: there, when nothing after it changes.
        if (target_ == std::make_pair(r, c) && lastChange_ < index(r, c + k)) {
          int cost = nodes_[n].cost + static_cast<int>(ech.size());
          if (finish_ < 0 || cost < nodes_[finish_].cost) {
            finish_ = node(n, cost, ech);
            finishPen_ = want;
          }
        }
      }
      if (c + run == Screen::kCols) {
        std::string el = colour + "\x1b[K";
        relax(cell[Screen::kCols][kOnRow], want, n, static_cast<int>(el.size()), el);
      }
    }
  }

  TerminalCaps caps_;  // xterm-256color in UTF-8
  std::optional<Screen::Buffer> shown_;
  Screen::Buffer after_;
  bool changed_[Screen::kRows * Screen::kCols] = {};
  Pen pen_;
  int row_ = -1, col_ = -1;
  std::pair<int, int> target_;
  int lastChange_ = -1;
  int finish_ = -1;
  Pen finishPen_;
  std::vector<Node> nodes_;
};

}  // namespace lunaplan::test

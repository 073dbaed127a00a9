// A terminal of 80 x 25 that reads bytes as an xterm-like terminal does, strictly: the
// screen it shows is what the tests compare with the screen model. It knows the controls
// that the terminals of the tests' descriptions send to draw (cursor moves, erases, repeat,
// colours and attributes, the line-drawing set by designation and by shift), ignores the
// mode switches that do not change what is shown, and fails on anything else, so that a
// byte it does not understand is a finding and not a guess.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lunaplan::test {

class TerminalModel {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  // The attributes of a cell; -1 is the terminal's own colour.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool blink = false;
  };
  struct Cell {
    char32_t ch = U' ';
    Pen pen;
  };

  // backgroundErase: an erase fills with the background in force (bce), else with the
  // terminal's own. After the set-up ncurses sends, G1 holds the line-drawing set.
  explicit TerminalModel(bool backgroundErase) : bce_(backgroundErase) {
    for (auto& row : cells_) row.fill(Cell{});
  }

  const Cell& at(int row, int col) const { return cells_[row][col]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  // How often the screen scrolled: never, when a renderer is right.
  int scrolls() const { return scrolls_; }

  // The VT100 line-drawing set for the letters ` to ~.
  static char32_t graphic(char32_t c) {
    static const char32_t kSet[] = {U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±',
                                    U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼', U'⎺',
                                    U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬',
                                    U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};
    if (c >= U'`' && c <= U'~') return kSet[c - U'`'];
    return c;
  }

  void feed(std::string_view bytes) {
    for (char b : bytes) byte(static_cast<unsigned char>(b));
  }

 private:
  enum class State { kGround, kEscape, kCsi, kCharset, kUtf8 };

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("terminal model: " + what);
  }

  void byte(unsigned char b) {
    switch (state_) {
      case State::kGround:
        ground(b);
        return;
      case State::kUtf8:
        if ((b & 0xC0) != 0x80) fail("broken UTF-8");
        utf8_ = (utf8_ << 6) | (b & 0x3F);
        if (--utf8Left_ == 0) {
          state_ = State::kGround;
          print(utf8_);
        }
        return;
      case State::kEscape:
        escape(b);
        return;
      case State::kCharset:
        designate(b);
        return;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kGround;
          csi(static_cast<char>(b));
        } else {
          if (b < 0x20 || b > 0x3F) fail("a byte " + std::to_string(b) + " inside CSI");
          params_ += static_cast<char>(b);
        }
        return;
    }
  }

  void ground(unsigned char b) {
    if (b == 0x1B) {
      state_ = State::kEscape;
      return;
    }
    if (b == '\r') {
      col_ = 0;
      wrapPending_ = false;
      return;
    }
    if (b == '\n') {
      lineDown();
      wrapPending_ = false;
      return;
    }
    if (b == 0x0E || b == 0x0F) {
      shifted_ = b == 0x0E;
      return;
    }
    if (b == 0x07) return;  // the bell
    if (b < 0x20 || b == 0x7F) fail("control byte " + std::to_string(b));
    if (b < 0x80) {
      print(b);
      return;
    }
    utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (utf8Left_ == 0) fail("a byte " + std::to_string(b) + " outside UTF-8");
    utf8_ = b & (0x3F >> utf8Left_);
    state_ = State::kUtf8;
  }

  void escape(unsigned char b) {
    state_ = State::kGround;
    switch (b) {
      case '[':
        params_.clear();
        state_ = State::kCsi;
        return;
      case '(':
      case ')':
        designating_ = b == '(' ? 0 : 1;
        state_ = State::kCharset;
        return;
      case 'D':  // index: a line down
        lineDown();
        wrapPending_ = false;
        return;
      case '7':
      case '8':
      case '=':
      case '>':
        return;
      default:
        fail(std::string("ESC ") + static_cast<char>(b));
    }
  }

  void designate(unsigned char b) {
    state_ = State::kGround;
    if (b != '0' && b != 'B') fail(std::string("character set ") + static_cast<char>(b));
    graphics_[designating_] = b == '0';
  }

  // The numbers of a CSI's parameters; an empty one is 0 (the default).
  std::vector<int> numbers(std::string_view p) const {
    std::vector<int> out{0};
    for (char c : p) {
      if (c == ';') {
        out.push_back(0);
      } else if (c >= '0' && c <= '9') {
        out.back() = out.back() * 10 + (c - '0');
      } else {
        fail("parameter " + std::string(p));
      }
    }
    return out;
  }

  static int atLeastOne(int n) { return n == 0 ? 1 : n; }

  void csi(char final) {
    if (!params_.empty() && params_[0] == '?') {
      privateMode(final, numbers(std::string_view(params_).substr(1)));
      return;
    }
    std::vector<int> n = numbers(params_);
    switch (final) {
      case 'H':
      case 'f':
        row_ = clampRow(atLeastOne(n[0]) - 1);
        col_ = clampCol(atLeastOne(n.size() > 1 ? n[1] : 0) - 1);
        break;
      case 'G':
        col_ = clampCol(atLeastOne(n[0]) - 1);
        break;
      case 'd':
        row_ = clampRow(atLeastOne(n[0]) - 1);
        break;
      case 'A':
        row_ = clampRow(row_ - atLeastOne(n[0]));
        break;
      case 'B':
        row_ = clampRow(row_ + atLeastOne(n[0]));
        break;
      case 'C':
        col_ = clampCol(col_ + atLeastOne(n[0]));
        break;
      case 'D':
        col_ = clampCol(col_ - atLeastOne(n[0]));
        break;
      case 'K':
        if (n[0] != 0) fail("EL " + params_);
        erase(row_, col_, kCols - col_);
        break;
      case 'J':
        if (n[0] == 2) {
          for (int r = 0; r < kRows; ++r) erase(r, 0, kCols);
        } else if (n[0] == 0) {
          erase(row_, col_, kCols - col_);
          for (int r = row_ + 1; r < kRows; ++r) erase(r, 0, kCols);
        } else {
          fail("ED " + params_);
        }
        break;
      case 'X':
        erase(row_, col_, std::min(atLeastOne(n[0]), kCols - col_));
        return;  // the cursor and a pending wrap stay
      case 'b':
        if (last_ == 0) fail("REP with no character before it");
        for (int k = atLeastOne(n[0]), c = last_; k > 0; --k) put(c);
        return;
      case 'm':
        sgr(n);
        return;
      case 'r':  // the scroll region: the set-up's is the whole screen
      case 't':  // xterm's title stack
      case 'l':  // modes (insert off)
      case 'h':
        return;
      default:
        fail(std::string("CSI ") + params_ + final);
    }
    wrapPending_ = false;
    last_ = 0;
  }

  void privateMode(char final, const std::vector<int>& n) {
    if (final == 'c') return;  // the Linux console's cursor shape
    if (final != 'h' && final != 'l' && final != 's' && final != 'r') fail("CSI ? " + params_);
    for (int mode : n) {
      if (mode == 25 && (final == 'h' || final == 'l')) cursorVisible_ = final == 'h';
    }
  }

  void sgr(const std::vector<int>& n) {
    for (std::size_t i = 0; i < n.size(); ++i) {
      int c = n[i];
      if (c == 0) {
        pen_ = Pen{};
      } else if (c == 1) {
        pen_.bold = true;
      } else if (c == 4) {
        pen_.underline = true;
      } else if (c == 5) {
        pen_.blink = true;
      } else if (c == 7) {
        pen_.reverse = true;
      } else if (c == 22) {
        pen_.bold = false;
      } else if (c == 24) {
        pen_.underline = false;
      } else if (c == 25) {
        pen_.blink = false;
      } else if (c == 27) {
        pen_.reverse = false;
      } else if (c >= 30 && c <= 37) {
        pen_.fg = c - 30;
      } else if (c == 39) {
        pen_.fg = -1;
      } else if (c >= 40 && c <= 47) {
        pen_.bg = c - 40;
      } else if (c == 49) {
        pen_.bg = -1;
      } else if (c >= 90 && c <= 97) {
        pen_.fg = c - 90 + 8;
      } else if (c >= 100 && c <= 107) {
        pen_.bg = c - 100 + 8;
      } else if ((c == 38 || c == 48) && i + 2 < n.size() && n[i + 1] == 5) {
        (c == 38 ? pen_.fg : pen_.bg) = n[i + 2];
        i += 2;
      } else {
        fail("SGR " + std::to_string(c));
      }
    }
  }

  void print(char32_t c) {
    if (c < 0x80 && graphics_[shifted_ ? 1 : 0]) c = graphic(c);
    put(c);
    last_ = c;
  }

  void put(char32_t c) {
    if (wrapPending_) {
      col_ = 0;
      lineDown();
      wrapPending_ = false;
    }
    cells_[row_][col_] = Cell{c, pen_};
    if (col_ + 1 < kCols) {
      ++col_;
    } else {
      wrapPending_ = true;
    }
  }

  void lineDown() {
    if (row_ + 1 < kRows) {
      ++row_;
      return;
    }
    ++scrolls_;
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    erase(kRows - 1, 0, kCols);
  }

  void erase(int row, int col, int count) {
    Cell blank;
    if (bce_) blank.pen.bg = pen_.bg;
    for (int c = col; c < col + count && c < kCols; ++c) cells_[row][c] = blank;
  }

  static int clampRow(int r) { return r < 0 ? 0 : r >= kRows ? kRows - 1 : r; }
  static int clampCol(int c) { return c < 0 ? 0 : c >= kCols ? kCols - 1 : c; }

  bool bce_;
  std::array<std::array<Cell, kCols>, kRows> cells_;
  Pen pen_;
  int row_ = 0, col_ = 0;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  bool graphics_[2] = {false, true};
  bool shifted_ = false;
  int designating_ = 0;
  char32_t last_ = 0;
  int scrolls_ = 0;
  State state_ = State::kGround;
  std::string params_;
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace lunaplan::test

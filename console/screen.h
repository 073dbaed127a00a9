// The 80 x 25 text screen: cells of a code-page-437 byte and a colour attribute, one current
// window with a cursor relative to it, and the text attribute used for writing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lunaplan {

// A rectangle of the screen in screen columns and rows, counted from 1.
struct Rect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// One screen cell. The attribute is the PC's: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x70;
  bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  using Buffer = std::array<Cell, kCols * kRows>;

  Screen();

  // Selects a window; the cursor goes to its (1, 1). An invalid rectangle is ignored.
  void window(int left, int top, int right, int bottom);
  void window(const Rect& r) { window(r.left, r.top, r.right, r.bottom); }
  const Rect& currentWindow() const { return win_; }

  // Moves the cursor inside the current window; a position outside it is ignored.
  void gotoXY(int col, int row);
  int whereX() const { return cx_; }
  int whereY() const { return cy_; }

  // Writes screen bytes at the cursor, wrapping at the right edge and scrolling at the bottom.
  void write(std::string_view bytes);
  void writeChar(std::uint8_t ch);
  // Cursor to column 1 of the next row, scrolling at the bottom.
  void newLine();

  void clrScr();
  void clrEol();
  // Inserts a blank row at the cursor row; the rows below move down, the last one is lost.
  void insLine();

  // A value of 16 or more gives colour value & 15 with blinking, otherwise blinking is off.
  void textColor(int color);
  void textBackground(int color);
  void highVideo();
  void lowVideo();
  std::uint8_t textAttr() const { return attr_; }
  void setTextAttr(std::uint8_t attr) { attr_ = attr; }

  // Puts a byte into a cell given in screen coordinates, in the current attribute, without
  // moving the cursor or scrolling.
  void putCell(int col, int row, std::uint8_t ch);

  const Cell& cell(int col, int row) const { return cells_[index(col, row)]; }
  int foreground(int col, int row) const { return cell(col, row).attr & 0x0F; }
  int background(int col, int row) const { return (cell(col, row).attr >> 4) & 0x07; }
  bool blinking(int col, int row) const { return (cell(col, row).attr & 0x80) != 0; }
  // The cursor in screen coordinates.
  int cursorCol() const { return win_.left + cx_ - 1; }
  int cursorRow() const { return win_.top + cy_ - 1; }

  Buffer save() const { return cells_; }
  void restore(const Buffer& buffer) { cells_ = buffer; }

  // The screen bytes of a row (1..25), cols from..to.
  std::string rowBytes(int row, int from = 1, int to = kCols) const;
  // A row as UTF-8 text, trailing blanks kept.
  std::string rowText(int row) const;
  // All 25 rows as UTF-8 text, one line each.
  std::string dumpText() const;
  // All 25 rows as the foreground colour of each cell, one hexadecimal digit per cell.
  std::string dumpForeground() const;

 private:
  static int index(int col, int row) { return (row - 1) * kCols + (col - 1); }
  int winWidth() const { return win_.right - win_.left + 1; }
  int winHeight() const { return win_.bottom - win_.top + 1; }
  void scrollUp();
  void fillRow(int row, int fromCol, int toCol);

  Buffer cells_;
  Rect win_;
  int cx_ = 1;
  int cy_ = 1;
  std::uint8_t attr_ = 0x70;
};

}  // namespace lunaplan

/*
 * Draws into the cell array through a cursor kept relative to the current window, and reads cells
 * back as text. index() checks nothing, so window, gotoXY and putCell refuse bad positions first
 * and the cursor stays inside the window. Text passes from write to writeChar, which wraps through
 * newLine, which may scroll the window alone. Blanks take the attribute in force, so colours are
 * set before clearing.
 */
#include "console/screen.h"

#include "console/cp437.h"

namespace lunaplan {

Screen::Screen() {
  for (auto& c : cells_) c = Cell{' ', attr_};
}

void Screen::window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom) {
    return;
  }
  win_ = Rect{left, top, right, bottom};
  cx_ = 1;
  cy_ = 1;
}

void Screen::gotoXY(int col, int row) {
  if (col < 1 || row < 1 || col > winWidth() || row > winHeight()) return;
  cx_ = col;
  cy_ = row;
}

void Screen::writeChar(std::uint8_t ch) {
  cells_[index(cursorCol(), cursorRow())] = Cell{ch, attr_};
  // The wrap comes at once: filling the window's bottom right cell scrolls it, which putCell
  // avoids.
  if (++cx_ > winWidth()) newLine();
}

void Screen::write(std::string_view bytes) {
  for (char c : bytes) writeChar(static_cast<std::uint8_t>(c));
}

void Screen::newLine() {
  cx_ = 1;
  if (++cy_ > winHeight()) {
    cy_ = winHeight();
    scrollUp();
  }
}

void Screen::fillRow(int row, int fromCol, int toCol) {
  for (int c = fromCol; c <= toCol; ++c) cells_[index(c, row)] = Cell{' ', attr_};
}

void Screen::scrollUp() {
  // Top down, so each row is read before it is overwritten; a one-row window is just blanked.
  for (int r = win_.top; r < win_.bottom; ++r) {
    for (int c = win_.left; c <= win_.right; ++c) cells_[index(c, r)] = cells_[index(c, r + 1)];
  }
  fillRow(win_.bottom, win_.left, win_.right);
}

void Screen::clrScr() {
  for (int r = win_.top; r <= win_.bottom; ++r) fillRow(r, win_.left, win_.right);
  cx_ = 1;
  cy_ = 1;
}

void Screen::clrEol() {
  fillRow(cursorRow(), cursorCol(), win_.right);
}

void Screen::insLine() {
  // Bottom up, or the cursor row would be copied into every row below it.
  for (int r = win_.bottom; r > cursorRow(); --r) {
    for (int c = win_.left; c <= win_.right; ++c) cells_[index(c, r)] = cells_[index(c, r - 1)];
  }
  fillRow(cursorRow(), win_.left, win_.right);
}

void Screen::textColor(int color) {
  std::uint8_t fg = static_cast<std::uint8_t>(color & 0x0F);
  std::uint8_t blink = color >= 16 ? 0x80 : 0x00;
  // From 0x70, colour 20 gives foreground 4 with blinking: 0xF4. The background bits stay.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | fg | blink);
}

void Screen::textBackground(int color) {
  // The mask keeps blinking and foreground: background 1 turns 0xF4 into 0x94.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Screen::highVideo() {
  attr_ |= 0x08;
}
void Screen::lowVideo() {
  attr_ &= static_cast<std::uint8_t>(~0x08);
}

void Screen::putCell(int col, int row, std::uint8_t ch) {
  if (col < 1 || row < 1 || col > kCols || row > kRows) return;
  cells_[index(col, row)] = Cell{ch, attr_};
}

std::string Screen::rowBytes(int row, int from, int to) const {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(cell(c, row).ch);
  return out;
}

std::string Screen::rowText(int row) const {
  return cp437ToUtf8(rowBytes(row));
}

std::string Screen::dumpText() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += rowText(r);
    out += '\n';
  }
  return out;
}

std::string Screen::dumpForeground() const {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) out += kHex[foreground(c, r)];
    out += '\n';
  }
  return out;
}

}  // namespace lunaplan

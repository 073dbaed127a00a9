/*
 * Draws a popup frame from a table of three rectangles per box: the area cleared, the border and
 * the window left for the contents. All are screen coordinates, counted from 1 on 80 by 25 cells.
 * boxInterior reads the same table, so a caller gets the very window drawBox leaves.
 */
#include "console/boxes.h"

namespace lunaplan {
namespace {

struct BoxGeometry {
  Rect cleared;
  Rect border;
  Rect interior;
};

BoxGeometry geometry(Box box) {
  switch (box) {
    case Box::kFullScreen:
      return {{1, 1, 80, 25}, {1, 1, 80, 25}, {1, 1, 80, 25}};
    case Box::kMenu:
      return {{46, 11, 80, 25}, {46, 11, 79, 25}, {47, 12, 78, 24}};
    case Box::kEntry:
      // The interior is the whole cleared area here, so its first row and column lie on the frame,
      // and contents must start further in or they overwrite it.
      return {{50, 20, 78, 24}, {50, 20, 76, 24}, {50, 20, 78, 24}};
    case Box::kPersonalsEntry:
      return {{30, 14, 80, 19}, {30, 14, 78, 18}, {30, 14, 80, 19}};
    case Box::kUpperPersonals:
      return {{65, 2, 80, 7}, {65, 2, 80, 7}, {65, 2, 80, 7}};
    case Box::kMoonData:
      return {{11, 11, 70, 25}, {11, 11, 70, 25}, {12, 12, 69, 24}};
    case Box::kLowerPersonals:
      break;
  }
  return {{65, 19, 80, 24}, {65, 19, 80, 24}, {65, 19, 80, 24}};
}

constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;
constexpr std::uint8_t kTopLeft = 201;
constexpr std::uint8_t kTopRight = 187;
constexpr std::uint8_t kBottomLeft = 200;
constexpr std::uint8_t kBottomRight = 188;

}  // namespace

Rect boxInterior(Box box) {
  return geometry(box).interior;
}

void drawBox(Screen& s, Box box) {
  const BoxGeometry g = geometry(box);
  s.window(g.cleared);
  // clrScr works on the current window, so the cleared area is selected first; a frame drawn
  // earlier would be wiped.
  s.clrScr();
  if (box == Box::kFullScreen) s.highVideo();
  const Rect& b = g.border;
  // Cells are set directly, so a corner in the window's last cell never scrolls it.
  for (int c = b.left + 1; c < b.right; ++c) {
    s.putCell(c, b.top, kHorizontal);
    s.putCell(c, b.bottom, kHorizontal);
  }
  for (int r = b.top + 1; r < b.bottom; ++r) {
    s.putCell(b.left, r, kVertical);
    s.putCell(b.right, r, kVertical);
  }
  s.putCell(b.left, b.top, kTopLeft);
  s.putCell(b.right, b.top, kTopRight);
  s.putCell(b.left, b.bottom, kBottomLeft);
  s.putCell(b.right, b.bottom, kBottomRight);
  if (box == Box::kFullScreen) s.lowVideo();
  s.window(g.interior);
}

}  // namespace lunaplan

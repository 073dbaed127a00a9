/*
 * Draws the personals boxes over the screen and takes them away again. One toggle looks up both
 * calls, keeps the screen in the caller's display state and draws; the next copies it back. Both
 * toggles therefore need the same display object.
 */
#include "stations/personals.h"

#include "console/boxes.h"
#include "console/layout.h"

namespace lunaplan {

namespace {

// Writes text from a screen cell on, cut at the last column given, without moving the cursor.
void putText(Screen& s, int col, int row, const std::string& text, int lastCol = 79) {
  for (std::size_t i = 0; i < text.size() && col <= lastCol; ++i, ++col) {
    s.putCell(col, row, static_cast<std::uint8_t>(text[i]));
  }
}

void drawPersonalsBox(Screen& s, Box box, int titleRow, const std::string& call,
                      const Personals& personals) {
  drawBox(s, box);
  clearArea(s, Rect{66, titleRow + 1, 79, titleRow + 4});
  const int n = static_cast<int>(call.size());
  // With 5 characters the title starts at column 72 - 3 = 69 and ends at 75, blanks included.
  putText(s, 72 - (n + 1) / 2, titleRow, " " + call + " ", 80);
  putText(s, 67, titleRow + 1, personals.name);
  for (int piece = 0; piece < 3; ++piece) {
    std::size_t from = static_cast<std::size_t>(piece) * 12;
    // A start past the end would make substr throw: 20 characters give pieces of 12 and 8, and
    // start 24 ends the loop.
    if (from >= personals.other.size()) break;
    putText(s, 67, titleRow + 2 + piece, personals.other.substr(from, 12));
  }
}

}  // namespace

void togglePersonals(Screen& s, const DataDir& dir, PersonalsDisplay& display,
                     const std::string& callA, const std::string& callB) {
  if (display.shown) {
    s.restore(display.covered);
    display.shown = false;
    return;
  }
  display.shown = true;
  const SavedPlace place = savePlace(s);
  const PersonalsPair found = lookupPersonals(dir, callA, callB);
  // Saved before either box is drawn, since hiding copies this back.
  display.covered = s.save();
  if (!callA.empty()) drawPersonalsBox(s, Box::kUpperPersonals, 2, callA, found.a);
  if (!callB.empty()) drawPersonalsBox(s, Box::kLowerPersonals, 19, callB, found.b);
  restorePlace(s, place);
}

}  // namespace lunaplan

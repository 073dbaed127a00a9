// The double-line frames of the popups, and saving the cursor.
#pragma once

#include "console/screen.h"

namespace lunaplan {

enum class Box {
  kFullScreen,      // exit prompt, farewell, help, the framed utilities
  kMenu,            // utilities menu, missing index message, elevation wait
  kEntry,           // add call to index, location entry
  kPersonalsEntry,  // personals entry
  kUpperPersonals,  // personals display, first call
  kLowerPersonals,  // personals display, second call
  kMoonData,        // Moon data display (F4)
};

// Selects the box's window, clears it, draws its border and selects the window in which the
// box's contents are written. The full-screen frame is drawn in high intensity and leaves
// normal intensity; the others use the attribute in force.
void drawBox(Screen& s, Box box);

// The window a box leaves current.
Rect boxInterior(Box box);

struct SavedCursor {
  int col = 1;
  int row = 1;
};
inline SavedCursor saveCursor(const Screen& s) {
  return SavedCursor{s.whereX(), s.whereY()};
}
inline void restoreCursor(Screen& s, const SavedCursor& c) {
  s.gotoXY(c.col, c.row);
}

// The window and the cursor in it, for popups that put both back.
struct SavedPlace {
  Rect window;
  SavedCursor cursor;
};
inline SavedPlace savePlace(const Screen& s) {
  return SavedPlace{s.currentWindow(), saveCursor(s)};
}
inline void restorePlace(Screen& s, const SavedPlace& p) {
  s.window(p.window);
  restoreCursor(s, p.cursor);
}

}  // namespace lunaplan

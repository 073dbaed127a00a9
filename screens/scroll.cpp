/*
 * Scrolls a window by one schedule: the last entry shown moves by one, the first follows from it,
 * and the lines between are redrawn. A list that fits its window, 8 lines above and 9 below, is
 * left alone.
 */
#include "screens/scroll.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/entry.h"
#include "screens/listing.h"
#include "screens/program.h"

namespace lunaplan {

// With 12 schedules, 1-8 becomes 2-9 on the way down; at 5-12 a further step is taken back and
// nothing is redrawn.
void scrollUpper(Program& p, int direction) {
  DisplayState& v = p.lists.upperView;
  if (v.shown <= 8) return;
  Screen& s = p.scr();
  int field = p.line.fieldNo;
  s.window(area::kUpperWindow);
  s.textColor(0);
  bool redraw = true;
  if (direction < 0) {
    --v.last;
    v.first = v.last - 7;
    if (v.first <= 0) {
      v.first = 1;
      v.last = 8;
      redraw = false;
    }
  } else {
    ++v.last;
    if (v.last > v.shown) {
      --v.last;
      redraw = false;
    } else {
      v.first = v.last - 7;
    }
  }
  if (redraw) {
    s.gotoXY(1, 8);
    for (int k = v.first; k <= v.last; ++k) {
      // Goes before each line, so that no empty row follows the last.
      s.newLine();
      drawListLine(p, p.lists.upperList[k].rec);
    }
  }
  s.textColor(0);
  s.window(area::kEntryLine);
  drawLineBuffer(p);
  p.line.fieldNo = field;
  enterField(p);
}

void scrollLower(Program& p, int direction) {
  DisplayState& v = p.lists.lowerView;
  if (v.shown <= 9) return;
  Screen& s = p.scr();
  if (direction < 0) {
    --v.last;
    v.first = v.last - 8;
    if (v.first <= 0) {
      v.first = 1;
      v.last = 9;
    }
  } else {
    ++v.last;
    v.first = std::max(1, v.last - 8);
    // At the end the window stays full: of 20 schedules, 12-20.
    if (v.last >= v.shown) {
      v.last = v.shown;
      v.first = v.shown - 8;
    }
  }
  int field = p.line.fieldNo;
  SavedCursor c = saveCursor(s);
  s.window(area::kLowerWindow);
  s.clrScr();
  for (int k = v.first; k <= v.last; ++k) {
    drawListLine(p, p.lists.lowerList[k].rec);
    if (k < v.last) s.newLine();
  }
  // The window is set before the cursor is restored in it.
  s.window(p.edit.editMode ? area::kUpperWindow : area::kEntryLine);
  p.line.fieldNo = field;
  restoreCursor(s, c);
}

}  // namespace lunaplan

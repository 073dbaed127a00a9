#include "moon/request.h"

#include "console/boxes.h"
#include "console/layout.h"

namespace lunaplan {

// The station file is not built yet, so no station has a known location and nothing is shown.
void requestElevations(Program&) {}

void clearElevations(Program& p) {
  Screen& s = p.scr();
  clearArea(s, Rect{8, 1, 11, 1});
  clearArea(s, Rect{20, 1, 23, 1});
}

void dismissElevations(Program& p) {
  Screen& s = p.scr();
  SavedCursor c = saveCursor(s);
  clearElevations(p);
  s.window(area::kUpperWindow);
  restoreCursor(s, c);
}

}  // namespace lunaplan

/*
 * Refreshes the first free slot of the book and shows on screen how full it is.
 */
#include "screens/capacity.h"

#include <string>

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/program.h"

namespace lunaplan {

int findFirstFree(Program& p) {
  if (p.book.updateFirstFree() >= ScheduleTable::kSlots) {
    Screen& s = p.scr();
    SavedCursor c = saveCursor(s);
    s.gotoXY(5, 12);
    s.write(kCapacityWarning);
    restoreCursor(s, c);
  }
  return p.book.firstFree;
}

void showRecordCounter(Program& p) {
  Screen& s = p.scr();
  s.window(70, 1, 80, 1);
  s.clrScr();
  s.write("[" + std::to_string(p.book.firstFree - 1) + "/630]");
}

bool tableFull(Program& p) {
  // The warning already comes when firstFree equals kSlots, with one slot left; only a value
  // beyond kSlots means the table is full.
  return findFirstFree(p) > ScheduleTable::kSlots;
}

}  // namespace lunaplan

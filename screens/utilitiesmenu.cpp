#include "screens/utilitiesmenu.h"

#include <optional>

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/edit.h"
#include "screens/listing.h"
#include "screens/mainloop.h"
#include "screens/program.h"
#include "stations/location.h"
#include "stations/personals.h"
#include "utilities/chron.h"
#include "utilities/exchange.h"
#include "utilities/indexadd.h"
#include "utilities/purge.h"

namespace lunaplan {

namespace {

// Rows 1-13 of the menu box's interior.
constexpr const char* kMenuLines[] = {
    nullptr,  // the title, written at column 12
    "        (Press Number Key)",
    "",
    " 1 - CHRON Sort & Save to Disk.",
    " 2 - PURGE Old Schedules.",
    " 3 - Save Stat A Schedules in",
    "     Upper Window to Disk.",
    " 4 - Merge New Sched Files.",
    " 5 - Add Call to Index File.",
    " 6 - GridSqr or Lat/Long entry.",
    " 7 - Add personals.            ",
    "",
    " <ESC> Ret to main - no action.",
};

void drawMenu(Screen& s) {
  drawBox(s, Box::kMenu);
  s.gotoXY(12, 1);
  s.write(" UTILITIES ");
  for (int row = 2; row <= 13; ++row) {
    s.gotoXY(1, row);
    s.write(kMenuLines[row - 1]);
  }
}

// Waits for 1 to 7 or ESC; every other key is passed over.
char readChoice(Program& p) {
  for (;;) {
    Key key = p.con.readKey();
    if (key.extended) continue;
    if (key.code == keys::kEsc || (key.code >= '1' && key.code <= '7')) {
      return static_cast<char>(key.code);
    }
  }
}

// Keeps the lists of the windows pointing at their records after the records moved, so that
// a change made in EDIT mode after the sort lands in the record it was made to.
void followMoves(WindowList& list, const SlotMoves& moved) {
  for (int k = 1; !list.endsAt(k); ++k) {
    int slot = list[k].slot;
    if (slot >= 1 && slot <= ScheduleTable::kSlots && moved[slot] != 0) {
      list[k].slot = moved[slot];
    }
  }
}

}  // namespace

void utilitiesMenu(Program& p) {
  Screen& s = p.scr();
  Screen::Buffer saved = s.save();
  SavedPlace place = savePlace(s);
  const bool inEntryMode = p.edit.entryMode;
  p.edit.callDropped = false;
  drawMenu(s);
  const char choice = readChoice(p);
  switch (choice) {
    case '1':
      if (std::optional<SlotMoves> moved = chronMode(p.con, p.dir, p.book)) {
        followMoves(p.lists.upperList, *moved);
        followMoves(p.lists.lowerList, *moved);
      }
      break;
    case '2':
      // Lines changed in EDIT mode, the highlighted one too, are saved first: the reload
      // would otherwise drop them, whether the purge is carried out or not.
      keepEditedLine(p);
      if (p.edit.editMode && (p.line.editTyped || p.edit.lineStoredInPlace)) {
        rewriteScheduleFile(p.book, p.dir);
      }
      // The rewrite writes the used slots, so the end of the book is found first; the book
      // is then loaded again from the file whether anything was purged or not.
      findFirstFree(p);
      purgeMode(p.con, p.dir, p.book);
      resetBook(p);
      p.edit.lineStoredInPlace = false;
      p.edit.lineDeleted = false;
      p.edit.callDropped = inEntryMode;
      break;
    case '3':
      saveUpperWindow(p.con, p.dir, upperSchedules(p.lists), p.lists.upperFound);
      break;
    case '4':
      confirmMerge(p.con, p.dir, p.book, p.calls);
      break;
    case '5':
      addCallToIndex(p.con, p.dir, p.calls);
      break;
    case '6':
      if (!p.calls.sortMode) enterLocation(p.con, p.dir, p.choice.currentCall);
      break;
    case '7':
      if (!p.choice.currentCall.empty()) addPersonals(p.con, p.dir, p.choice.currentCall);
      break;
    default:
      break;
  }
  // The sort keeps the book's schedules and moves the window lists with them, so ENTRY and
  // EDIT mode go on after it for their call: emptying it would leave them storing lines
  // without a Stat A. From ROLL/SORT mode, and after a purge, the call is emptied.
  if (choice == '2' || (choice == '1' && !inEntryMode)) {
    findFirstFree(p);
    p.choice.currentCall.clear();
    p.choice.listOnly = true;
  } else if (choice == '1') {
    findFirstFree(p);
  }
  s.restore(saved);
  // The book was loaded anew: the windows lose the schedules listed from the old one.
  if (choice == '2') {
    drawUpperWindow(p);
    clearArea(s, Rect{9, 14, 9, 14});  // the lower window's more marker
    clearArea(s, area::kClearLower);
  }
  // The count follows every change a utility made to the book.
  showRecordCounter(p);
  restorePlace(s, place);
}

}  // namespace lunaplan

#include "utilities/menu.h"

#include "book/edit.h"
#include "book/listing.h"
#include "book/mainloop.h"
#include "book/schedfile.h"
#include "book/table.h"
#include "console/boxes.h"
#include "console/layout.h"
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

}  // namespace

void utilitiesMenu(Program& p) {
  Screen& s = p.scr();
  Screen::Buffer saved = s.save();
  SavedPlace place = savePlace(s);
  const bool inEntryMode = p.entryMode;
  p.callDropped = false;
  drawMenu(s);
  const char choice = readChoice(p);
  switch (choice) {
    case '1':
      chronMode(p);
      break;
    case '2':
      // Lines changed in EDIT mode, the highlighted one too, are saved first: the reload
      // would otherwise drop them, whether the purge is carried out or not.
      keepEditedLine(p);
      if (p.editMode && (p.editTyped || p.lineStoredInPlace)) rewriteScheduleFile(p);
      // The rewrite writes the used slots, so the end of the book is found first; the book
      // is then loaded again from the file whether anything was purged or not.
      findFirstFree(p);
      purgeMode(p);
      resetBook(p);
      p.lineStoredInPlace = false;
      p.lineDeleted = false;
      p.callDropped = inEntryMode;
      break;
    case '3':
      saveUpperWindow(p);
      break;
    case '4':
      confirmMerge(p);
      break;
    case '5':
      addCallToIndex(p);
      break;
    case '6':
      if (!p.sortMode) enterLocation(p);
      break;
    case '7':
      if (!p.currentCall.empty()) addPersonals(p, p.currentCall);
      break;
    default:
      break;
  }
  // The sort keeps the book's schedules and moves the window lists with them, so ENTRY and
  // EDIT mode go on after it for their call: emptying it would leave them storing lines
  // without a Stat A. From ROLL/SORT mode, and after a purge, the call is emptied.
  if (choice == '2' || (choice == '1' && !inEntryMode)) {
    findFirstFree(p);
    p.currentCall.clear();
    p.listOnly = true;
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

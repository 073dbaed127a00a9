#include "screens/passdelete.h"

#include "book/schedfile.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/edit.h"
#include "screens/listing.h"

namespace lunaplan {

namespace {
bool isYes(const Key& k) {
  return k.isChar('Y') || k.isChar('y');
}
}  // namespace

void confirmPassAll(Program& p) {
  Screen& s = p.scr();
  s.window(area::kCallLine);
  s.gotoXY(26, 1);
  s.lowVideo();
  s.write("(");
  writeHigh(s, "Tagging P");
  s.write(" for " + p.currentCall + " ? [Y/N])                   ");
  p.passConfirmed = isYes(p.con.readKey());
  if (p.editMode) {
    showEditPrompt(s);
  } else if (p.entryMode) {
    showEntryPrompt(s);
  } else {
    showRollSortPrompt(s);
  }
}

void passAll(Program& p) {
  gatherUpper(p, p.currentCall);
  sortWorkList(p);
  for (int k = 1; k <= p.lowerCount; ++k) p.book.table[p.lowerList[k].slot].set(kPa, "P");
  rewriteScheduleFile(p.book, p.dir);
  regatherUpper(p);
  if (!p.editMode) {
    p.upperCount = p.lowerCount;
    drawUpperWindow(p);
    return;
  }
  // The window is drawn plain, then the last move's lines again with the highlight; the
  // highlighted entry and the last move are left as they were.
  p.editMode = false;
  drawUpperWindow(p);
  p.editMode = true;
  if (p.upMoves > 7) p.scr().clrScr();
  redrawRange(p, p.lastMove);
  p.fieldNo = 1;
  nextFieldColumn(p);
  p.scr().gotoXY(fieldColumn(kStatB) + static_cast<int>(p.line(kStatB).size()), p.editRow);
}

void confirmDelete(Program& p) {
  Screen& s = p.scr();
  s.window(area::kCallLine);
  p.deleteConfirmed = false;
  p.con.beep(Beep::kAlarm);
  s.gotoXY(26, 1);
  s.textColor(1);
  s.write("(Deleting a line! Are you sure ? [Y/N])             ");
  p.deleteConfirmed = isYes(p.con.readKey());
  s.textColor(0);
  s.window(area::kEntryLine);
  p.fieldNo = 1;
}

void deleteHighlighted(Program& p) {
  Screen& s = p.scr();
  s.clrScr();
  findFirstFree(p);
  // Every later schedule moves one slot down; the last used slot becomes free.
  int last = p.book.firstFree - 1;
  for (int slot = p.upperList[p.editLine].slot; slot < last; ++slot) {
    p.book.table[slot] = p.book.table[slot + 1];
  }
  if (last >= 1) p.book.table[last].clear();
  regatherUpper(p);
  p.editMode = false;
  p.upperCount = p.lowerCount;
  findFirstFree(p);
  showRecordCounter(p);
  rewriteScheduleFile(p.book, p.dir);
  p.lineDeleted = true;
}

}  // namespace lunaplan

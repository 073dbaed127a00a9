#include "screens/passdelete.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/edit.h"
#include "screens/listing.h"
#include "screens/program.h"

namespace lunaplan {

namespace {
bool isYes(const Key& k) {
  return k.isChar('Y') || k.isChar('y');
}

void showModePrompt(Program& p) {
  Screen& s = p.scr();
  if (p.edit.editMode) {
    showEditPrompt(s);
  } else if (p.edit.entryMode) {
    showEntryPrompt(s);
  } else {
    showRollSortPrompt(s);
  }
}

// A list holds 100 schedules, so a call with more is tagged only as far as its list goes: the
// call line says so for three seconds, then shows the mode's prompt again.
void tellTaggingCut(Program& p, int tagged, int found) {
  Screen& s = p.scr();
  SavedPlace place = savePlace(s);
  s.window(area::kCallLine);
  s.gotoXY(26, 1);
  s.clrEol();
  writeHigh(s, "(Tagged P on the first " + std::to_string(tagged) + " of " + std::to_string(found) +
                   " schedules only)");
  p.con.delay(3000);
  s.window(area::kCallLine);
  s.gotoXY(26, 1);
  s.clrEol();
  showModePrompt(p);
  restorePlace(s, place);
}
}  // namespace

bool confirmPassAll(Program& p) {
  Screen& s = p.scr();
  s.window(area::kCallLine);
  s.gotoXY(26, 1);
  s.lowVideo();
  s.write("(");
  writeHigh(s, "Tagging P");
  s.write(" for " + p.choice.currentCall + " ? [Y/N])                   ");
  const bool yes = isYes(p.con.readKey());
  showModePrompt(p);
  return yes;
}

void passAll(Program& p) {
  gatherUpper(p, p.choice.currentCall);
  sortWorkList(p.lists);
  for (int k = 1; k <= p.lists.lowerCount; ++k) {
    p.book.table[p.lists.lowerList[k].slot].set(kPa, "P");
  }
  rewriteScheduleFile(p.book, p.dir);
  if (p.lists.gatherFound > p.lists.lowerCount) {
    tellTaggingCut(p, p.lists.lowerCount, p.lists.gatherFound);
  }
  regatherUpper(p);
  if (!p.edit.editMode) {
    p.lists.upperCount = p.lists.lowerCount;
    drawUpperWindow(p);
    return;
  }
  // The window is drawn plain, then the last move's lines again with the highlight; the
  // highlighted entry and the last move are left as they were.
  p.edit.editMode = false;
  drawUpperWindow(p);
  p.edit.editMode = true;
  if (p.edit.upMoves > 7) p.scr().clrScr();
  redrawRange(p, p.edit.lastMove);
  p.line.fieldNo = 1;
  nextFieldColumn(p);
  p.scr().gotoXY(fieldColumn(kStatB) + static_cast<int>(p.line.field(kStatB).size()),
                 p.edit.editRow);
}

bool confirmDelete(Program& p) {
  Screen& s = p.scr();
  s.window(area::kCallLine);
  p.con.beep(Beep::kAlarm);
  s.gotoXY(26, 1);
  s.textColor(1);
  s.write("(Deleting a line! Are you sure ? [Y/N])             ");
  const bool yes = isYes(p.con.readKey());
  s.textColor(0);
  s.window(area::kEntryLine);
  p.line.fieldNo = 1;
  return yes;
}

void deleteHighlighted(Program& p) {
  Screen& s = p.scr();
  s.clrScr();
  findFirstFree(p);
  // Every later schedule moves one slot down; the last used slot becomes free.
  int last = p.book.firstFree - 1;
  for (int slot = p.lists.upperList[p.edit.editLine].slot; slot < last; ++slot) {
    p.book.table[slot] = p.book.table[slot + 1];
  }
  if (last >= 1) p.book.table[last].clear();
  regatherUpper(p);
  p.edit.editMode = false;
  p.lists.upperCount = p.lists.lowerCount;
  findFirstFree(p);
  showRecordCounter(p);
  rewriteScheduleFile(p.book, p.dir);
  p.edit.lineDeleted = true;
}

}  // namespace lunaplan

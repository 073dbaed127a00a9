#include "book/passdelete.h"

#include "book/edit.h"
#include "book/listing.h"
#include "book/schedfile.h"
#include "book/table.h"
#include "console/boxes.h"
#include "console/layout.h"

namespace lunaplan {

namespace {
bool isYes(const Key& k) {
  return k.isChar('Y') || k.isChar('y');
}

void showModePrompt(Program& p) {
  Screen& s = p.scr();
  if (p.editMode) {
    showEditPrompt(s);
  } else if (p.entryMode) {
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

void confirmPassAll(Program& p) {
  Screen& s = p.scr();
  s.window(area::kCallLine);
  s.gotoXY(26, 1);
  s.lowVideo();
  s.write("(");
  writeHigh(s, "Tagging P");
  s.write(" for " + p.currentCall + " ? [Y/N])                   ");
  p.passConfirmed = isYes(p.con.readKey());
  showModePrompt(p);
}

void passAll(Program& p) {
  gatherUpper(p, p.currentCall);
  sortWorkList(p);
  for (int k = 1; k <= p.lowerCount; ++k) p.table[p.lowerList[k].slot].set(kPa, "P");
  rewriteScheduleFile(p);
  if (p.gatherFound > p.lowerCount) tellTaggingCut(p, p.lowerCount, p.gatherFound);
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
  int last = p.firstFree - 1;
  for (int slot = p.upperList[p.editLine].slot; slot < last; ++slot) {
    p.table[slot] = p.table[slot + 1];
  }
  if (last >= 1) p.table[last].clear();
  regatherUpper(p);
  p.editMode = false;
  p.upperCount = p.lowerCount;
  findFirstFree(p);
  showRecordCounter(p);
  rewriteScheduleFile(p);
  p.lineDeleted = true;
}

}  // namespace lunaplan

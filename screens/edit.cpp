/*
 * Runs EDIT mode, in which the highlighted schedule of the upper list is changed in a line buffer,
 * p.line, and moved through with the arrow keys. A move stores a changed line into both the book's
 * table and the list, redraws the rows concerned and loads the next line; the schedule file is
 * rewritten on leaving. p.edit holds the highlighted entry, its screen row and the flags that
 * decide whether the file is written. Drawing and loading overwrite the current field and cursor,
 * so the handlers save them first and put them back afterwards.
 */
#include "screens/edit.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/entry.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/program.h"
#include "screens/scroll.h"
#include "screens/utilitiesmenu.h"
#include "stations/elevations.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

void loadLine(Program& p, int entry) {
  for (int k = 1; k <= kFieldCount; ++k) p.line.field(k) = p.lists.upperList[entry].rec.get(k);
}

// Puts the cursor after the text of field `field` on the highlighted row.
void cursorToField(Program& p, int field) {
  p.line.fieldNo = field;
  p.line.fieldText = p.line.field(field);
  p.line.cursorPos = static_cast<int>(p.line.fieldText.size());
  p.scr().gotoXY(fieldColumn(field) + p.line.cursorPos, p.edit.editRow);
}

// Writes the changed line into its record and its list entry, and draws it plain.
void storeInPlace(Program& p) {
  Screen& s = p.scr();
  // Must come before the drawing: it copies the buffer into the table and the list and clears
  // modified, so the same change is not stored twice.
  keepEditedLine(p);
  s.textColor(0);
  drawLineBuffer(p);
}

// After a move: the new line is loaded, checked and its Stat B listed below.
void arriveAtLine(Program& p, int field) {
  loadLine(p, p.edit.editLine);
  clashCheck(p);
  listLower(p, p.line.field(kStatB));
  // Comes last because redrawRange left the text of Stat B in fieldText; this sets the field the
  // user was in, with the cursor at the end of its text on the new line.
  cursorToField(p, field);
}

// Drawing the stored line moved fieldNo and the cursor to the notes; when no move follows they
// go back to the field being typed in, so further typing lands where it did before.
void stayOnLine(Program& p, int field) {
  p.line.fieldNo = field;
  p.line.fieldText = p.line.field(field);
  if (p.line.cursorPos > static_cast<int>(p.line.fieldText.size())) {
    p.line.cursorPos = static_cast<int>(p.line.fieldText.size());
  }
  p.scr().gotoXY(fieldColumn(field) + p.line.cursorPos, p.edit.editRow);
}

void moveUp(Program& p) {
  int field = p.line.fieldNo;
  if (p.line.modified) storeInPlace(p);
  // Entry 1 is the top of the list. A changed line has been stored by now even though the
  // highlight stays.
  if (p.edit.editLine == 1) {
    stayOnLine(p, field);
    return;
  }
  dismissElevations(p.scr());
  // upMoves counts how far the highlight is above the line where EDIT mode began. From row 8,
  // seven moves reach row 1; the eighth has no row left, so the window is cleared and eight lines
  // are drawn from the new entry down.
  if (++p.edit.upMoves >= 8) p.scr().clrScr();
  --p.edit.editLine;
  --p.edit.editRow;
  DrawRange range{p.edit.editLine, p.edit.editLine + 1, 0};
  if (p.edit.editRow < 1) {
    p.edit.editRow = 1;
    range.last = p.edit.editLine + 7;
  }
  redrawRange(p, range);
  arriveAtLine(p, field);
}

void moveDown(Program& p) {
  int field = p.line.fieldNo;
  if (p.line.modified) storeInPlace(p);
  if (p.edit.editLine + 1 > p.edit.editLast) {
    stayOnLine(p, field);
    return;
  }
  dismissElevations(p.scr());
  // The reverse of moveUp: after eight moves up the count is 8 and the row 1. One move down gives
  // 7, so the list scrolls and the row stays; the next gives 6 and the highlight goes to row 2.
  if (--p.edit.upMoves >= 7) p.scr().clrScr();
  ++p.edit.editLine;
  if (p.edit.upMoves < 7) ++p.edit.editRow;
  DrawRange range{p.edit.editLine, p.edit.upMoves >= 7 ? p.edit.editLine + 8 : p.edit.editLine + 1,
                  -1};
  redrawRange(p, range);
  arriveAtLine(p, field);
}

void editTab(Program& p) {
  Screen& s = p.scr();
  // A new month, day or time can bring a clash with another schedule, so the check is run again
  // before the field is left.
  if (p.line.modified &&
      (p.line.fieldNo == kMo || p.line.fieldNo == kDay || p.line.fieldNo == kTime)) {
    clashCheck(p);
  }
  p.line.fieldText = p.line.field(p.line.fieldNo);
  // Stat B may not be left empty with Tab: the warning sounds and the cursor stays in the field.
  if (p.line.fieldNo == kStatB && p.line.fieldText.empty()) {
    p.con.beep(Beep::kWarning);
    return;
  }
  storeField(p);
  // Drawing the whole line moves fieldNo to the notes, so the field is remembered here and put
  // back before the next one is looked up.
  int field = p.line.fieldNo;
  SavedCursor c = saveCursor(s);
  s.textColor(9);
  drawLineBuffer(p);
  s.textColor(0);
  p.line.fieldNo = field;
  restoreCursor(s, c);
  nextFieldColumn(p);
  // A second step passes over Stat A, so Tab never stops on it.
  if (p.line.fieldNo == kStatA) nextFieldColumn(p);
  cursorToField(p, p.line.fieldNo);
}

void leaveEditMode(Program& p) {
  Screen& s = p.scr();
  clearLineBuffer(p);
  p.line.fieldText.clear();
  p.line.modified = false;
  showEntryPrompt(s);
  // A line stored in place is saved even when a BackSpace that emptied a Stat B afterwards
  // cleared editTyped: the table and the file must not part.
  if ((p.line.editTyped || p.edit.lineStoredInPlace) && !p.edit.lineDeleted) {
    rewriteScheduleFile(p.book, p.dir);
  }
  p.line.editTyped = false;
  s.window(area::kFullScreen);
  s.gotoXY(9, 14);
  s.write(" ");
  clearArea(s, area::kClearLower);
  s.window(area::kEntryLine);
}

// Enter: stores a changed line and relists; true when EDIT mode is to be left.
void editEnter(Program& p) {
  dismissElevations(p.scr());
  // Enter may come before the text of the current field was taken into fieldText; without this, a
  // filled Stat B would look empty in the test below.
  if (!p.line.field(p.line.fieldNo).empty() && p.line.fieldText.empty()) {
    p.line.fieldText = p.line.field(p.line.fieldNo);
  }
  if (p.line.fieldNo == kStatB && p.line.fieldText.empty()) {
    p.con.beep(Beep::kWarning);
    return;
  }
  if (p.line.modified && !p.edit.lineDeleted) commitLine(p);
}

void editDelete(Program& p) {
  if (!confirmDelete(p)) return;
  nextFieldColumn(p);
  deleteHighlighted(p);
}

void editPassAll(Program& p) {
  Screen& s = p.scr();
  int field = p.line.fieldNo;
  SavedCursor c = saveCursor(s);
  if (confirmPassAll(p)) passAll(p);
  s.window(area::kUpperWindow);
  // The confirmation and the drawing may leave another window and cursor behind. The field is put
  // back too, and cursorPos is cut to the length of the text so that it cannot point past its end.
  restoreCursor(s, c);
  p.line.fieldNo = field;
  p.line.fieldText = p.line.field(field);
  if (p.line.cursorPos > static_cast<int>(p.line.fieldText.size())) {
    p.line.cursorPos = static_cast<int>(p.line.fieldText.size());
  }
}

void enterEditMode(Program& p) {
  Screen& s = p.scr();
  s.window(area::kUpperWindow);
  p.edit.upMoves = 0;
  showEditPrompt(s);
  listLower(p, p.lists.upperList[p.lists.upperCount].rec.statB());
  drawUpperWindow(p);
  loadLine(p, p.edit.editLine);
  clashCheck(p);
  p.line.editTyped = false;
  p.edit.lineDeleted = false;
  p.edit.lineStoredInPlace = false;
  // The highlight starts on row 8 with upMoves at 0; the two must be set together, as the moves
  // count on row 8 - upMoves until row 1 is reached.
  p.edit.editRow = 8;
  // A Pass All before the first move redraws the highlighted line alone.
  p.edit.lastMove = DrawRange{p.edit.editLine, p.edit.editLine, 0};
  cursorToField(p, kStatB);
}

}  // namespace

void keepEditedLine(Program& p) {
  // Does nothing outside EDIT mode or without a change, so it can be called at any time.
  if (!p.edit.editMode || !p.line.modified) return;
  Schedule& rec = p.book.table[p.lists.upperList[p.edit.editLine].slot];
  // The table record takes the fields from Stat B on and keeps the ones before it, while the
  // list's copy takes them all.
  for (int k = kStatB; k <= kFieldCount; ++k) rec.set(k, p.line.field(k));
  for (int k = 1; k <= kFieldCount; ++k)
    p.lists.upperList[p.edit.editLine].rec.set(k, p.line.field(k));
  p.line.modified = false;
  // Tells leaveEditMode that the table is now ahead of the file, which must be rewritten even if
  // editTyped is cleared later.
  p.edit.lineStoredInPlace = true;
}

// Draws last - first + 1 lines; offset says where the first lies from the highlighted entry.
// Moving up to entry 5 gives {5, 6, 0}: 5 highlighted, then 6 plain. Moving down to entry 6 gives
// {6, 7, -1}: 5 plain, then 6 highlighted. The range is kept in lastMove, and the buffer is loaded
// with the highlighted entry at the end.
void redrawRange(Program& p, const DrawRange& range) {
  Screen& s = p.scr();
  p.edit.lastMove = range;
  s.gotoXY(1, p.edit.editRow + range.offset);
  int offset = range.offset;
  for (int n = range.first; n <= range.last; ++n, ++offset) {
    s.textColor(offset == 0 ? 9 : 0);
    int entry = p.edit.editLine + offset;
    // Entries outside the list are not drawn, but the new line below is still written, so the
    // lines after them keep their rows.
    if (entry >= 1 && entry <= WindowList::kEntries) drawListLine(p, p.lists.upperList[entry].rec);
    // No new line after the last one, which could scroll the window when that line is on the
    // bottom row.
    if (n < range.last) s.newLine();
  }
  s.textColor(0);
  loadLine(p, p.edit.editLine);
  p.line.fieldText = p.line.field(kStatB);
}

// Handles one key at a time until Enter, Del on an unchanged line, or a purge from the utilities
// menu ends the mode; Esc only sounds the warning. These ways out all pass through leaveEditMode,
// which saves the changes and restores the entry line.
void runEditMode(Program& p) {
  enterEditMode(p);
  for (;;) {
    Key key = readLineKey(p);
    if (!key.extended) {
      if (key.code == keys::kEnter) {
        editEnter(p);
        break;
      }
      if (key.code == keys::kEsc) {
        p.con.beep(Beep::kWarning);
      } else if (key.code == keys::kBackspace) {
        backSpace(p);
      } else if (key.code == keys::kTab) {
        editTab(p);
      } else if (key.code >= 32 && key.code <= 'z') {
        typeChar(p, static_cast<char>(key.code));
      }
      continue;
    }
    // A break inside the switch ends only the switch, so this flag carries the wish to leave out
    // to the loop.
    bool leave = false;
    switch (key.code) {
      case keys::kUp:
        moveUp(p);
        break;
      case keys::kDown:
        moveDown(p);
        break;
      case keys::kLeft:
        cursorLeft(p);
        break;
      case keys::kRight:
        // Takes the text from the line buffer first, so that cursorRight works on the field as it
        // now stands.
        p.line.fieldText = p.line.field(p.line.fieldNo);
        cursorRight(p);
        break;
      case keys::kDel:
        // Del works only while the line has no unstored change; otherwise the key is ignored.
        if (!p.line.modified) {
          editDelete(p);
          leave = true;
        }
        break;
      case keys::kAltP:
        editPassAll(p);
        break;
      case keys::kF2:
        if (dateAndTimeGiven(p)) {
          requestElevations(p.con, p.dir, p.elevationText, p.line.schedule());
        }
        break;
      case keys::kF3:
        togglePersonals(p.scr(), p.dir, p.personals, p.line.field(kStatA), p.line.field(kStatB));
        break;
      case keys::kF4:
        showLineMoonData(p);
        break;
      case keys::kF7:
        scrollLower(p, -1);
        break;
      case keys::kF8:
        scrollLower(p, +1);
        break;
      case keys::kF10:
        utilitiesMenu(p);
        // The lines being edited belonged to the book before a purge loaded it anew.
        if (p.edit.callDropped) leave = true;
        break;
      default:
        break;
    }
    if (leave) break;
  }
  leaveEditMode(p);
}

}  // namespace lunaplan

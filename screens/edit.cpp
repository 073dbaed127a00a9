#include "screens/edit.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/entry.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/scroll.h"
#include "screens/utilitiesmenu.h"
#include "stations/elevations.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

void loadLine(Program& p, int entry) {
  for (int k = 1; k <= kFieldCount; ++k) p.line(k) = p.upperList[entry].rec.get(k);
}

// Puts the cursor after the text of field `field` on the highlighted row.
void cursorToField(Program& p, int field) {
  p.fieldNo = field;
  p.fieldText = p.line(field);
  p.cursorPos = static_cast<int>(p.fieldText.size());
  p.scr().gotoXY(fieldColumn(field) + p.cursorPos, p.editRow);
}

// Writes the changed line into its record (Stat A stays) and its list entry.
void storeInPlace(Program& p) {
  Screen& s = p.scr();
  Schedule& rec = p.book.table[p.upperList[p.editLine].slot];
  for (int k = kStatB; k <= kFieldCount; ++k) rec.set(k, p.line(k));
  s.textColor(0);
  drawLineBuffer(p);
  for (int k = 1; k <= kFieldCount; ++k) p.upperList[p.editLine].rec.set(k, p.line(k));
  p.lineModified = false;
  p.lineStoredInPlace = true;
}

// After a move: the new line is loaded, checked and its Stat B listed below.
void arriveAtLine(Program& p, int field) {
  loadLine(p, p.editLine);
  clashCheck(p);
  listLower(p, p.line(kStatB));
  cursorToField(p, field);
}

// Drawing the stored line moved fieldNo and the cursor to the notes; when no move follows they
// go back to the field being typed in, so further typing lands where it did before.
void stayOnLine(Program& p, int field) {
  p.fieldNo = field;
  p.fieldText = p.line(field);
  if (p.cursorPos > static_cast<int>(p.fieldText.size())) {
    p.cursorPos = static_cast<int>(p.fieldText.size());
  }
  p.scr().gotoXY(fieldColumn(field) + p.cursorPos, p.editRow);
}

void moveUp(Program& p) {
  int field = p.fieldNo;
  if (p.lineModified) storeInPlace(p);
  if (p.editLine == 1) {
    stayOnLine(p, field);
    return;
  }
  dismissElevations(p);
  if (++p.upMoves >= 8) p.scr().clrScr();
  --p.editLine;
  --p.editRow;
  DrawRange range{p.editLine, p.editLine + 1, 0};
  if (p.editRow < 1) {
    p.editRow = 1;
    range.last = p.editLine + 7;
  }
  redrawRange(p, range);
  arriveAtLine(p, field);
}

void moveDown(Program& p) {
  int field = p.fieldNo;
  if (p.lineModified) storeInPlace(p);
  if (p.editLine + 1 > p.editLast) {
    stayOnLine(p, field);
    return;
  }
  dismissElevations(p);
  if (--p.upMoves >= 7) p.scr().clrScr();
  ++p.editLine;
  if (p.upMoves < 7) ++p.editRow;
  DrawRange range{p.editLine, p.upMoves >= 7 ? p.editLine + 8 : p.editLine + 1, -1};
  redrawRange(p, range);
  arriveAtLine(p, field);
}

void editTab(Program& p) {
  Screen& s = p.scr();
  if (p.lineModified && (p.fieldNo == kMo || p.fieldNo == kDay || p.fieldNo == kTime)) {
    clashCheck(p);
  }
  p.fieldText = p.line(p.fieldNo);
  if (p.fieldNo == kStatB && p.fieldText.empty()) {
    p.con.beep(Beep::kWarning);
    return;
  }
  storeField(p);
  int field = p.fieldNo;
  SavedCursor c = saveCursor(s);
  s.textColor(9);
  drawLineBuffer(p);
  s.textColor(0);
  p.fieldNo = field;
  restoreCursor(s, c);
  nextFieldColumn(p);
  if (p.fieldNo == kStatA) nextFieldColumn(p);
  cursorToField(p, p.fieldNo);
}

void leaveEditMode(Program& p) {
  Screen& s = p.scr();
  clearLineBuffer(p);
  p.fieldText.clear();
  p.lineModified = false;
  showEntryPrompt(s);
  // A line stored in place is saved even when a BackSpace that emptied a Stat B afterwards
  // cleared editTyped: the table and the file must not part.
  if ((p.editTyped || p.lineStoredInPlace) && !p.lineDeleted) rewriteScheduleFile(p.book, p.dir);
  p.editTyped = false;
  s.window(area::kFullScreen);
  s.gotoXY(9, 14);
  s.write(" ");
  clearArea(s, area::kClearLower);
  s.window(area::kEntryLine);
}

// Enter: stores a changed line and relists; true when EDIT mode is to be left.
void editEnter(Program& p) {
  dismissElevations(p);
  if (!p.line(p.fieldNo).empty() && p.fieldText.empty()) p.fieldText = p.line(p.fieldNo);
  if (p.fieldNo == kStatB && p.fieldText.empty()) {
    p.con.beep(Beep::kWarning);
    return;
  }
  if (p.lineModified && !p.lineDeleted) commitLine(p);
}

void editDelete(Program& p) {
  confirmDelete(p);
  if (!p.deleteConfirmed) return;
  nextFieldColumn(p);
  deleteHighlighted(p);
}

void editPassAll(Program& p) {
  Screen& s = p.scr();
  int field = p.fieldNo;
  SavedCursor c = saveCursor(s);
  confirmPassAll(p);
  if (p.passConfirmed) passAll(p);
  p.passConfirmed = false;
  s.window(area::kUpperWindow);
  restoreCursor(s, c);
  p.fieldNo = field;
  p.fieldText = p.line(field);
  if (p.cursorPos > static_cast<int>(p.fieldText.size())) {
    p.cursorPos = static_cast<int>(p.fieldText.size());
  }
}

void enterEditMode(Program& p) {
  Screen& s = p.scr();
  s.window(area::kUpperWindow);
  p.upMoves = 0;
  showEditPrompt(s);
  listLower(p, p.upperList[p.upperCount].rec.statB());
  drawUpperWindow(p);
  loadLine(p, p.editLine);
  clashCheck(p);
  p.editTyped = false;
  p.lineDeleted = false;
  p.lineStoredInPlace = false;
  p.editRow = 8;
  // A Pass All before the first move redraws the highlighted line alone.
  p.lastMove = DrawRange{p.editLine, p.editLine, 0};
  cursorToField(p, kStatB);
}

}  // namespace

void redrawRange(Program& p, const DrawRange& range) {
  Screen& s = p.scr();
  p.lastMove = range;
  s.gotoXY(1, p.editRow + range.offset);
  int offset = range.offset;
  for (int n = range.first; n <= range.last; ++n, ++offset) {
    s.textColor(offset == 0 ? 9 : 0);
    int entry = p.editLine + offset;
    if (entry >= 1 && entry <= WindowList::kEntries) drawListLine(p, p.upperList[entry].rec);
    if (n < range.last) s.newLine();
  }
  s.textColor(0);
  loadLine(p, p.editLine);
  p.fieldText = p.line(kStatB);
}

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
        p.fieldText = p.line(p.fieldNo);
        cursorRight(p);
        break;
      case keys::kDel:
        if (!p.lineModified) {
          editDelete(p);
          leave = true;
        }
        break;
      case keys::kAltP:
        editPassAll(p);
        break;
      case keys::kF2:
        if (dateAndTimeGiven(p)) requestElevations(p);
        break;
      case keys::kF3:
        togglePersonals(p, p.line(kStatA), p.line(kStatB));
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
        if (p.bookReloaded) leave = true;
        break;
      default:
        break;
    }
    if (leave) break;
  }
  leaveEditMode(p);
}

}  // namespace lunaplan

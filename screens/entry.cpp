#include "screens/entry.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/edit.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/rollcall.h"
#include "screens/scroll.h"
#include "screens/utilitiesmenu.h"
#include "stations/elevations.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

int fieldLen(const std::string& s) {
  return static_cast<int>(s.size());
}

// Blanks field fieldNo on the current row and writes fieldText there.
void redrawField(Program& p) {
  Screen& s = p.scr();
  int col = fieldColumn(p.fieldNo);
  s.gotoXY(col, s.whereY());
  s.write(fieldPad(p.fieldNo));
  s.gotoXY(col, s.whereY());
  s.write(p.fieldText);
}

void placeCursor(Program& p) {
  Screen& s = p.scr();
  s.gotoXY(fieldColumn(p.fieldNo) + p.cursorPos, s.whereY());
}

bool clashes(Program& p, const Schedule& s) {
  return s.mo() == p.line(kMo) && s.day() == p.line(kDay) && s.time() == p.line(kTime);
}

// The relisting after a store clears the rows where the warning of the free-slot search
// stood, so it is shown again on the blank row 13, where it stays in sight. A line that did
// not fit is refused with the error beep as well.
void showCapacityWarning(Program& p, bool refused) {
  Screen& s = p.scr();
  SavedCursor c = saveCursor(s);
  s.window(1, 13, 80, 13);
  s.gotoXY(5, 1);
  s.write(kCapacityWarning);
  s.window(area::kEntryLine);
  restoreCursor(s, c);
  if (refused) p.con.beep(Beep::kError);
}

void leaveEntryMode(Program& p) {
  Screen& s = p.scr();
  showRollSortPrompt(s);
  p.fieldText.clear();
  s.window(area::kEntryLine);
  s.clrScr();
  drawIdleEntryLine(p);
  clearLineBuffer(p);
  p.cursorPos = 0;
  p.lineModified = false;
}

void entryTab(Program& p) {
  if (!p.lineModified && p.fieldText.empty() && !p.line(p.fieldNo).empty()) {
    p.fieldText = p.line(p.fieldNo);
  }
  Screen& s = p.scr();
  bool listedStatB = false;
  if (p.fieldNo == kStatB && !p.fieldText.empty()) {
    storeField(p);
    int field = p.fieldNo;
    SavedCursor c = saveCursor(s);
    listLower(p, p.fieldText);
    s.window(area::kEntryLine);
    p.fieldNo = field;
    restoreCursor(s, c);
    nextFieldColumn(p);
    enterField(p);
    listedStatB = true;
  }
  if (p.fieldNo == kMo || p.fieldNo == kDay || p.fieldNo == kTime) clashCheck(p);
  if (listedStatB) return;
  int field = p.fieldNo;
  SavedCursor c = saveCursor(s);
  storeField(p);
  drawLineBuffer(p);
  p.fieldNo = field;
  restoreCursor(s, c);
  nextFieldColumn(p);
  if (p.fieldNo == kStatA) nextFieldColumn(p);
  enterField(p);
}

void entryEnter(Program& p) {
  if (!p.line(p.fieldNo).empty() && p.fieldText.empty()) p.fieldText = p.line(p.fieldNo);
  if (!p.lineModified) {
    leaveEntryMode(p);
    return;
  }
  clearElevations(p);
  p.scr().window(area::kEntryLine);
  p.lineModified = false;
  commitLine(p);
  clearLineBuffer(p);
  p.line(kStatA) = p.currentCall;
  p.fieldText.clear();
  p.cursorPos = 0;
  p.editTyped = false;
}

void entryUp(Program& p) {
  Screen& s = p.scr();
  if (p.upperCount == 0) {
    p.con.beep(Beep::kError);
    return;
  }
  clearElevations(p);
  int field = p.fieldNo;
  p.editMode = true;
  p.savedLine = p.lineBuffer;
  p.editLine = p.upperCount;
  p.editLast = p.upperCount;
  p.lineModified = false;
  runEditMode(p);
  p.editMode = false;
  drawUpperWindow(p);
  p.lineBuffer = p.savedLine;
  if (!p.line(kStatB).empty()) listLower(p, p.line(kStatB));
  s.window(area::kEntryLine);
  drawLineBuffer(p);
  p.fieldNo = field;
  enterField(p);
}

void entryPassAll(Program& p) {
  Screen& s = p.scr();
  SavedCursor c = saveCursor(s);
  int field = p.fieldNo;
  confirmPassAll(p);
  if (p.passConfirmed) passAll(p);
  p.passConfirmed = false;
  s.window(area::kEntryLine);
  restoreCursor(s, c);
  p.fieldNo = field;
}

}  // namespace

bool dateAndTimeGiven(Program& p) {
  return !p.line(kMo).empty() && !p.line(kDay).empty() && !p.line(kTime).empty();
}

Key readLineKey(Program& p) {
  Key key = p.con.readKey();
  if (!key.extended) key.code = static_cast<std::uint8_t>(upcase(static_cast<char>(key.code)));
  if (p.personalsShown) togglePersonals(p, "", "");
  return key;
}

void drawIdleEntryLine(Program& p) {
  Screen& s = p.scr();
  s.window(area::kEntryLine);
  s.clrScr();
  s.write(p.currentCall);
  p.fieldNo = 1;
  nextFieldColumn(p);
}

void drawLineBuffer(Program& p) {
  Screen& s = p.scr();
  s.gotoXY(1, s.whereY());
  s.clrEol();
  p.fieldNo = 0;
  for (int k = 1; k <= kFieldCount; ++k) {
    nextFieldColumn(p);
    s.write(p.line(k));
  }
}

void clearLineBuffer(Program& p) {
  p.lineBuffer = {};
}

void enterField(Program& p) {
  p.fieldText = p.line(p.fieldNo);
  p.cursorPos = fieldLen(p.fieldText);
  placeCursor(p);
}

// A comma is the field separator of the schedule file and cannot stand in a field, so the
// comma just typed becomes a semicolon: in the notes, where one is most likely, and in every
// other field as well, where it would shift the fields of the line when the book is read.
void storeField(Program& p) {
  std::size_t comma = p.fieldText.find(',');
  if (comma != std::string::npos) p.fieldText[comma] = ';';
  p.line(p.fieldNo) = p.fieldText;
}

void typeChar(Program& p, char c) {
  p.lineModified = true;
  p.editTyped = true;
  if (p.cursorPos >= fieldWidth(p.fieldNo)) return;
  ++p.cursorPos;
  if (fieldLen(p.fieldText) >= p.cursorPos) {
    p.fieldText[static_cast<std::size_t>(p.cursorPos - 1)] = c;
  } else {
    p.fieldText += c;
  }
  redrawField(p);
  storeField(p);
  placeCursor(p);
}

void backSpace(Program& p) {
  p.lineModified = true;
  p.editTyped = true;
  if (!p.fieldText.empty()) {
    if (p.cursorPos > 0) p.fieldText.erase(static_cast<std::size_t>(p.cursorPos - 1), 1);
    redrawField(p);
    p.line(p.fieldNo) = p.fieldText;
    if (p.cursorPos > 0) --p.cursorPos;
    placeCursor(p);
  }
  if (p.fieldText.empty() && p.fieldNo == kStatB) {
    p.lineModified = false;
    p.editTyped = false;
  }
}

void cursorLeft(Program& p) {
  if (p.cursorPos > 0) --p.cursorPos;
  placeCursor(p);
}

void cursorRight(Program& p) {
  if (p.cursorPos < fieldLen(p.fieldText)) ++p.cursorPos;
  placeCursor(p);
}

void clashCheck(Program& p) {
  if (!dateAndTimeGiven(p)) return;
  // Each alarm takes its time and no key is served meanwhile: a few say it as well as many.
  int alarms = 0;
  auto alarm = [&] {
    if (alarms < kMaxClashAlarms) p.con.beep(Beep::kAlarm);
    ++alarms;
  };
  for (int k = 1; k <= p.upperCount; ++k) {
    if (p.editMode && k == p.editLine) continue;
    if (clashes(p, p.upperList[k].rec)) alarm();
  }
  if (p.editMode) return;
  for (int k = 1; k <= p.lowerView.shown; ++k) {
    if (clashes(p, p.lowerList[k].rec)) alarm();
  }
}

void commitLine(Program& p) {
  Screen& s = p.scr();
  if (!p.editMode) {
    if (p.fieldNo == kStatB && p.fieldText.empty()) {
      p.fieldText.clear();
      return;
    }
    if (p.line(kStatA).empty()) {
      // A schedule without Stat A would end the book; it is never stored.
      p.con.beep(Beep::kError);
      p.fieldText.clear();
      return;
    }
    bool stored = false;
    if (!tableFull(p)) {
      Schedule rec;
      for (int k = 1; k <= kFieldCount; ++k) rec.set(k, p.line(k));
      p.book.table[p.book.firstFree] = rec;
      appendSchedule(p.book, p.dir);
      stored = true;
      findFirstFree(p);
      showRecordCounter(p);
      if (p.calls.sortMode && findSortCall(p, rec.statA()) == 0)
        insertSortCall(p.calls.sortCalls, rec.statA());
    }
    clearLineBuffer(p);
    p.upperList.clear();
    p.lowerList.clear();
    clearArea(s, area::kClearLower);
    listUpper(p, p.currentCall);
    drawIdleEntryLine(p);
    if (p.book.firstFree >= ScheduleTable::kSlots) showCapacityWarning(p, !stored);
  } else {
    Schedule& rec = p.book.table[p.upperList[p.editLine].slot];
    for (int k = kStatB; k <= kFieldCount; ++k) rec.set(k, p.line(k));
    if (p.calls.sortMode) buildSortCallList(p);
    clearLineBuffer(p);
    p.upperList.clear();
    p.lowerList.clear();
    clearArea(s, area::kClearLower);
    listUpper(p, p.currentCall);
  }
  p.fieldText.clear();
}

void runEntryMode(Program& p) {
  p.entryMode = true;
  p.cursorPos = 0;
  p.lineModified = false;
  for (;;) {
    Key key = readLineKey(p);
    if (!key.extended) {
      if (key.code == keys::kEsc) {
        leaveEntryMode(p);
        break;
      }
      if (key.code == keys::kEnter) {
        bool leaving = !p.lineModified;
        entryEnter(p);
        if (leaving) break;
      } else if (key.code == keys::kBackspace) {
        backSpace(p);
      } else if (key.code == keys::kTab) {
        entryTab(p);
      } else if (key.code >= 32 && key.code <= 'z') {
        typeChar(p, static_cast<char>(key.code));
      }
      continue;
    }
    switch (key.code) {
      case keys::kLeft:
        cursorLeft(p);
        break;
      case keys::kRight:
        cursorRight(p);
        break;
      case keys::kUp:
        entryUp(p);
        break;
      case keys::kAltP:
        entryPassAll(p);
        break;
      case keys::kF2:
        if (dateAndTimeGiven(p)) requestElevations(p);
        break;
      case keys::kF3:
        togglePersonals(p, p.currentCall, "");
        break;
      case keys::kF5:
        scrollUpper(p, -1);
        break;
      case keys::kF6:
        scrollUpper(p, +1);
        break;
      case keys::kF7:
        scrollLower(p, -1);
        break;
      case keys::kF8:
        scrollLower(p, +1);
        break;
      case keys::kF10:
        utilitiesMenu(p);
        break;
      default:
        break;
    }
    // After a purge the book was loaded anew: the line in hand belonged to the old one.
    if (p.bookReloaded) {
      p.bookReloaded = false;
      leaveEntryMode(p);
      break;
    }
  }
  p.entryMode = false;
}

}  // namespace lunaplan

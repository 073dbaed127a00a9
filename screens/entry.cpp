/*
 * Runs the typing of new schedule lines and holds the field editor, which works on whatever row
 * the cursor is on. Keys pass through readLineKey to the loop in runEntryMode; typed characters
 * change fieldText, storeField copies it into the line's fields, and commitLine makes a record of
 * them and lists the upper window again. Drawing a line moves fieldNo, so a step that must stay in
 * its field saves fieldNo first and puts it back. The modified flag decides whether Enter stores
 * the line or leaves the mode. Up lends the same line buffer to EDIT mode.
 */
#include "screens/entry.h"

#include "book/frequency.h"
#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/edit.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/program.h"
#include "screens/rollcall.h"
#include "screens/scroll.h"
#include "screens/utilitiesmenu.h"
#include "stations/elevations.h"
#include "stations/moondatabox.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

int fieldLen(const std::string& s) {
  return static_cast<int>(s.size());
}

// Blanks field fieldNo on the current row and writes fieldText there.
void redrawField(Program& p) {
  Screen& s = p.scr();
  int col = fieldColumn(p.line.fieldNo);
  s.gotoXY(col, s.whereY());
  // The whole field is blanked first: after a backspace the new text is shorter and would leave
  // its old last character on the screen.
  s.write(fieldPad(p.line.fieldNo));
  s.gotoXY(col, s.whereY());
  s.write(p.line.fieldText);
}

// cursorPos counts from 0, the first column of the field; when it equals the text's length the
// cursor stands just behind the last character.
void placeCursor(Program& p) {
  Screen& s = p.scr();
  s.gotoXY(fieldColumn(p.line.fieldNo) + p.line.cursorPos, s.whereY());
}

// The three values are compared as text, so "5" and "05" do not clash.
bool clashes(Program& p, const Schedule& s) {
  return s.mo() == p.line.field(kMo) && s.day() == p.line.field(kDay) &&
         s.time() == p.line.field(kTime);
}

// The relisting after a store clears the rows where the warning of the free-slot search
// stood, so it is shown again on the blank row 13, where it stays in sight. A line that did
// not fit is refused with the error beep as well.
void showCapacityWarning(Program& p, bool refused) {
  Screen& s = p.scr();
  SavedCursor c = saveCursor(s);
  // Positions count from the window's corner, so (5, 1) in this one-row window is column 5 of
  // screen row 13.
  s.window(1, 13, 80, 13);
  s.gotoXY(5, 1);
  s.write(kCapacityWarning);
  s.window(area::kEntryLine);
  restoreCursor(s, c);
  if (refused) p.con.beep(Beep::kError);
}

void leaveEntryMode(Program& p) {
  Screen& s = p.scr();
  // The elevations belong to the line being typed, which goes now.
  clearElevations(s);
  showUpperMarker(p);
  showRollSortPrompt(s);
  p.line.fieldText.clear();
  s.window(area::kEntryLine);
  s.clrScr();
  drawIdleEntryLine(p);
  clearLineBuffer(p);
  p.line.cursorPos = 0;
  p.line.modified = false;
}

void entryTab(Program& p) {
  // The field holds a value that was not taken into fieldText. It is taken now, or storeField
  // below would replace it with the empty text.
  if (!p.line.modified && p.line.fieldText.empty() && !p.line.field(p.line.fieldNo).empty()) {
    p.line.fieldText = p.line.field(p.line.fieldNo);
  }
  Screen& s = p.scr();
  bool listedStatB = false;
  if (p.line.fieldNo == kStatB && !p.line.fieldText.empty()) {
    storeField(p);
    int field = p.line.fieldNo;
    SavedCursor c = saveCursor(s);
    listLower(p, p.line.fieldText);
    s.window(area::kEntryLine);
    // Listing the lower window runs fieldNo through all the columns, so the field is put back
    // before the step to the next one.
    p.line.fieldNo = field;
    restoreCursor(s, c);
    nextFieldColumn(p);
    enterField(p);
    listedStatB = true;
  }
  if (p.line.fieldNo == kMo || p.line.fieldNo == kDay || p.line.fieldNo == kTime) clashCheck(p);
  // The Stat B branch has already moved on one field; going further would skip a field.
  if (listedStatB) return;
  int field = p.line.fieldNo;
  SavedCursor c = saveCursor(s);
  storeField(p);
  drawLineBuffer(p);
  p.line.fieldNo = field;
  restoreCursor(s, c);
  nextFieldColumn(p);
  // After field 9 nextFieldColumn wraps to 1, which is Stat A. That column keeps the current call,
  // so Tab steps on to Stat B.
  if (p.line.fieldNo == kStatA) nextFieldColumn(p);
  enterField(p);
}

void entryEnter(Program& p) {
  // commitLine takes an empty fieldText in Stat B as a missing call, so a value held only in the
  // buffer is taken into fieldText first.
  if (!p.line.field(p.line.fieldNo).empty() && p.line.fieldText.empty()) {
    p.line.fieldText = p.line.field(p.line.fieldNo);
  }
  if (!p.line.modified) {
    leaveEntryMode(p);
    return;
  }
  clearElevations(p.scr());
  p.scr().window(area::kEntryLine);
  p.line.modified = false;
  commitLine(p);
  // commitLine returns early on a line it does not store and then leaves the buffer filled, so it
  // is emptied here in either case.
  clearLineBuffer(p);
  // The next line needs its Stat A in the buffer, not just on the screen: commitLine refuses a
  // line where it is empty.
  p.line.field(kStatA) = p.choice.currentCall;
  p.line.fieldText.clear();
  p.line.cursorPos = 0;
  p.line.editTyped = false;
}

void entryUp(Program& p) {
  Screen& s = p.scr();
  if (p.lists.upperCount == 0) {
    p.con.beep(Beep::kError);
    return;
  }
  clearElevations(p.scr());
  int field = p.line.fieldNo;
  p.edit.editMode = true;
  // EDIT mode works in the same fields, so the half-typed line is set aside here and brought back
  // after it.
  p.line.saved = p.line.fields;
  p.edit.editLine = p.lists.upperCount;
  p.edit.editLast = p.lists.upperCount;
  p.line.modified = false;
  runEditMode(p);
  // Must come before the redraw: drawUpperWindow gives the last entry the highlight colour while
  // editMode is set.
  p.edit.editMode = false;
  drawUpperWindow(p);
  p.line.fields = p.line.saved;
  // Gathering the upper list uses the lower list as its work space, so the lower window is listed
  // afresh for the Stat B of the typed line.
  if (!p.line.field(kStatB).empty()) listLower(p, p.line.field(kStatB));
  s.window(area::kEntryLine);
  drawLineBuffer(p);
  p.line.fieldNo = field;
  enterField(p);
}

void entryPassAll(Program& p) {
  Screen& s = p.scr();
  SavedCursor c = saveCursor(s);
  int field = p.line.fieldNo;
  if (confirmPassAll(p)) passAll(p);
  s.window(area::kEntryLine);
  restoreCursor(s, c);
  p.line.fieldNo = field;
}

}  // namespace

Schedule LineBuffer::schedule() const {
  Schedule s;
  for (int k = 1; k <= kFieldCount; ++k) s.set(k, field(k));
  return s;
}

// Only looks for empty fields; what the three fields contain is not checked.
bool dateAndTimeGiven(Program& p) {
  return !p.line.field(kMo).empty() && !p.line.field(kDay).empty() && !p.line.field(kTime).empty();
}

Key readLineKey(Program& p) {
  for (;;) {
    Key key = p.con.readKey();
    if (!key.extended) key.code = static_cast<std::uint8_t>(upcase(static_cast<char>(key.code)));
    // Unlike the key that closes the Moon data box, the key that removes the personals is still
    // handed on and acted upon.
    if (p.personals.shown) togglePersonals(p.scr(), p.dir, p.personals, "", "");
    // The key that closes the Moon data box is the box's, like the key that closes a popup:
    // Esc must not also throw the line away.
    if (!p.moonDataScreen) return key;
    removeMoonData(p.scr(), p.moonDataScreen);
  }
}

void showLineMoonData(Program& p) {
  MoonDataLine line{p.line.field(kStatA), p.line.field(kStatB), p.line.field(kMo),
                    p.line.field(kDay),   p.line.field(kTime),  p.line.field(kFreq)};
  std::time_t now = p.utcClock ? p.utcClock() : std::time(nullptr);
  MoonDataSky sky;
  // The map is loaded on the first request whose frequency can be read, then kept in p.skyMap for
  // later ones. A load that gives no map leaves it empty, so the next request tries again and
  // reports its own error.
  if (!p.skyMap && scheduleFrequencyMhz(line.freq)) {
    SkyMapLoad load = p.loadSkyMap ? p.loadSkyMap() : loadSkyMap();
    p.skyMap = std::move(load.map);
    sky.error = load.error;
  }
  if (p.skyMap) sky.map = &*p.skyMap;
  showMoonData(p.scr(), p.dir, line, now, sky, p.moonDataScreen);
}

void drawIdleEntryLine(Program& p) {
  Screen& s = p.scr();
  s.window(area::kEntryLine);
  s.clrScr();
  s.write(p.choice.currentCall);
  // Starting from field 1, the step below ends in Stat B, where typing begins. The line buffer
  // itself is not touched.
  p.line.fieldNo = 1;
  nextFieldColumn(p);
}

void drawLineBuffer(Program& p) {
  Screen& s = p.scr();
  s.gotoXY(1, s.whereY());
  s.clrEol();
  // nextFieldColumn steps before it places the cursor, so 0 makes the first field drawn number 1.
  p.line.fieldNo = 0;
  for (int k = 1; k <= kFieldCount; ++k) {
    nextFieldColumn(p);
    s.write(p.line.field(k));
  }
}

void clearLineBuffer(Program& p) {
  p.line.fields = {};
}

void enterField(Program& p) {
  p.line.fieldText = p.line.field(p.line.fieldNo);
  p.line.cursorPos = fieldLen(p.line.fieldText);
  placeCursor(p);
}

// A comma is the field separator of the schedule file and cannot stand in a field, so the
// comma just typed becomes a semicolon: in the notes, where one is most likely, and in every
// other field as well, where it would shift the fields of the line when the book is read.
void storeField(Program& p) {
  std::size_t comma = p.line.fieldText.find(',');
  // typeChar stores after each character, so no more than one comma can be waiting here.
  if (comma != std::string::npos) p.line.fieldText[comma] = ';';
  p.line.field(p.line.fieldNo) = p.line.fieldText;
}

// Types over what is there and appends only at the end. With "1230" and cursorPos 2, a 5 moves the
// cursor to 3 and replaces the third character, giving "1250". In a full field with the cursor at
// its end the key is dropped, but the line still counts as modified.
void typeChar(Program& p, char c) {
  p.line.modified = true;
  p.line.editTyped = true;
  if (p.line.cursorPos >= fieldWidth(p.line.fieldNo)) return;
  ++p.line.cursorPos;
  if (fieldLen(p.line.fieldText) >= p.line.cursorPos) {
    p.line.fieldText[static_cast<std::size_t>(p.line.cursorPos - 1)] = c;
  } else {
    p.line.fieldText += c;
  }
  redrawField(p);
  storeField(p);
  placeCursor(p);
}

// Closes the gap it makes: "1234" with cursorPos 2 becomes "134" with cursorPos 1. At the start of
// the field nothing is erased.
void backSpace(Program& p) {
  p.line.modified = true;
  p.line.editTyped = true;
  if (!p.line.fieldText.empty()) {
    if (p.line.cursorPos > 0) {
      p.line.fieldText.erase(static_cast<std::size_t>(p.line.cursorPos - 1), 1);
    }
    redrawField(p);
    p.line.field(p.line.fieldNo) = p.line.fieldText;
    if (p.line.cursorPos > 0) --p.line.cursorPos;
    placeCursor(p);
  }
  // A line without Stat B counts as not begun, so the next Enter leaves ENTRY mode instead of
  // storing.
  if (p.line.fieldText.empty() && p.line.fieldNo == kStatB) {
    p.line.modified = false;
    p.line.editTyped = false;
  }
}

void cursorLeft(Program& p) {
  if (p.line.cursorPos > 0) --p.line.cursorPos;
  placeCursor(p);
}

void cursorRight(Program& p) {
  if (p.line.cursorPos < fieldLen(p.line.fieldText)) ++p.line.cursorPos;
  placeCursor(p);
}

// In ENTRY mode both windows are searched, and a schedule listed in both counts twice; five
// matches still give three alarms. In EDIT mode just the upper list is searched.
void clashCheck(Program& p) {
  if (!dateAndTimeGiven(p)) return;
  // Each alarm takes its time and no key is served meanwhile: a few say it as well as many.
  int alarms = 0;
  auto alarm = [&] {
    if (alarms < kMaxClashAlarms) p.con.beep(Beep::kAlarm);
    ++alarms;
  };
  for (int k = 1; k <= p.lists.upperCount; ++k) {
    // The edited line's own list entry may still hold the same date and time and would clash with
    // itself.
    if (p.edit.editMode && k == p.edit.editLine) continue;
    if (clashes(p, p.lists.upperList[k].rec)) alarm();
  }
  if (p.edit.editMode) return;
  for (int k = 1; k <= p.lists.lowerView.shown; ++k) {
    if (clashes(p, p.lists.lowerList[k].rec)) alarm();
  }
}

void commitLine(Program& p) {
  Screen& s = p.scr();
  if (!p.edit.editMode) {
    // Enter in an empty Stat B stores nothing and does not beep.
    if (p.line.fieldNo == kStatB && p.line.fieldText.empty()) {
      p.line.fieldText.clear();
      return;
    }
    if (p.line.field(kStatA).empty()) {
      // A schedule without Stat A would end the book; it is never stored.
      p.con.beep(Beep::kError);
      p.line.fieldText.clear();
      return;
    }
    bool stored = false;
    if (!tableFull(p)) {
      Schedule rec = p.line.schedule();
      // appendSchedule gets the book and not the record, so the record has to be in its slot
      // before the call. findFirstFree moves on to the next slot only after that.
      p.book.table[p.book.firstFree] = rec;
      appendSchedule(p.book, p.dir);
      stored = true;
      findFirstFree(p);
      showRecordCounter(p);
      if (p.calls.sortMode && findSortCall(p, rec.statA()) == 0) {
        insertSortCall(p.calls.sortCalls, rec.statA());
      }
    }
    clearLineBuffer(p);
    p.lists.upperList.clear();
    p.lists.lowerList.clear();
    clearArea(s, area::kClearLower);
    listUpper(p, p.choice.currentCall);
    drawIdleEntryLine(p);
    // Tested after firstFree has moved on, so the line that takes the last room is stored and
    // brings the warning without the beep.
    if (p.book.firstFree >= ScheduleTable::kSlots) showCapacityWarning(p, !stored);
  } else {
    // The slot is read from the list entry, so this must come before the lists are cleared below.
    // Listing the upper window turned the book's record so that the current call is its Stat A;
    // that is why the fields from Stat B on can be copied straight across.
    Schedule& rec = p.book.table[p.lists.upperList[p.edit.editLine].slot];
    for (int k = kStatB; k <= kFieldCount; ++k) rec.set(k, p.line.field(k));
    if (p.calls.sortMode) buildSortCallList(p);
    clearLineBuffer(p);
    p.lists.upperList.clear();
    p.lists.lowerList.clear();
    clearArea(s, area::kClearLower);
    listUpper(p, p.choice.currentCall);
  }
  p.line.fieldText.clear();
}

void runEntryMode(Program& p) {
  p.edit.entryMode = true;
  p.line.cursorPos = 0;
  p.line.modified = false;
  for (;;) {
    Key key = readLineKey(p);
    if (!key.extended) {
      if (key.code == keys::kEsc) {
        leaveEntryMode(p);
        break;
      }
      if (key.code == keys::kEnter) {
        // Read before the call, because entryEnter clears modified when it stores a line, and the
        // loop would then end after every stored line.
        bool leaving = !p.line.modified;
        entryEnter(p);
        if (leaving) break;
      } else if (key.code == keys::kBackspace) {
        backSpace(p);
      } else if (key.code == keys::kTab) {
        // Letters arrive as capitals. The upper limit keeps out "{" and the codes above it.
        entryTab(p);
      } else if (key.code >= 32 && key.code <= 'z') {
        typeChar(p, static_cast<char>(key.code));
      }
      // The check for a dropped call below is needed only after extended keys: F10 opens the
      // utilities menu and Up starts EDIT mode.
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
        if (dateAndTimeGiven(p)) {
          requestElevations(p.con, p.dir, p.elevationText, p.line.schedule());
        }
        break;
      case keys::kF3:
        togglePersonals(p.scr(), p.dir, p.personals, p.choice.currentCall, "");
        break;
      case keys::kF4:
        showLineMoonData(p);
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
    if (p.edit.callDropped) {
      p.edit.callDropped = false;
      leaveEntryMode(p);
      break;
    }
  }
  // Each way out of the loop is a break, so the flag is cleared however the mode ends.
  p.edit.entryMode = false;
}

}  // namespace lunaplan

#include "screens/mainloop.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/entry.h"
#include "screens/help.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/rollcall.h"
#include "screens/utilitiesmenu.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

void showFileErrorScreen(Program& p) {
  Screen& s = p.scr();
  s.window(1, 22, 80, 25);
  s.clrScr();
  s.write("                             ******** ERROR ********");
  s.newLine();
  s.write("            Something wrong with this file!, maybe the A: drive door!");
  s.newLine();
  s.write("              You will have to start over from DOS prompt - sorry!");
  p.con.beep(Beep::kError);
}

// Shows the notice of lines kept beyond the table on row 23, above the capacity warning,
// where start-up leaves it.
void showKeptLinesNotice(Program& p) {
  std::string notice = keptLinesNotice(p.book);
  if (notice.empty()) return;
  Screen& s = p.scr();
  SavedPlace place = savePlace(s);
  s.window(area::kFullScreen);
  s.gotoXY(1, 23);
  s.write(notice);
  restorePlace(s, place);
}

// The call to be listed, in capitals. A comma, the field separator of the schedule file,
// would break the lines stored for the call; it becomes a semicolon as in the other fields.
void normalizeCall(std::string& call) {
  for (char& c : call) c = c == ',' ? ';' : upcase(c);
}

// Clears columns 15-25 of rows 12 and 13 and writes the current call.
void showTypedCall(Program& p) {
  Screen& s = p.scr();
  clearArea(s, area::kCallEntryTyping);
  s.write(p.currentCall);
}

void typeIntoCall(Program& p, const Key& key) {
  if (!p.typingStarted) {
    p.typingStarted = true;
    p.currentCall.clear();
  }
  if (key.isChar(keys::kBackspace)) {
    if (!p.currentCall.empty()) p.currentCall.pop_back();
  } else if (p.currentCall.size() < 10) {
    p.currentCall += upcase(static_cast<char>(key.code));
  }
  showTypedCall(p);
}

void stepCall(Program& p, bool next) {
  p.typingStarted = false;
  if (p.calls.sortMode) {
    next ? sortNext(p) : sortPrev(p);
    p.currentCall = p.workCall;
  } else {
    next ? rollNext(p) : rollPrev(p);
  }
  Screen& s = p.scr();
  clearArea(s, area::kCallEntry);
  s.write(p.currentCall);
  p.callChosen = true;
  p.listOnly = true;
}

void enterKey(Program& p) {
  showEntryPrompt(p.scr());
  if (!p.calls.sortMode) {
    p.callChosen = true;
    return;
  }
  p.sortEnter = true;
  p.workCall = p.currentCall;
  if (p.currentCall.find('*') == std::string::npos) {
    findExactCall(p);
    p.callChosen = true;
  } else {
    patternMatch(p);
  }
}

void helpKey(Program& p) {
  Screen& s = p.scr();
  SavedPlace place = savePlace(s);
  Screen::Buffer saved = s.save();
  helpPages(p);
  findFirstFree(p);
  s.restore(saved);
  restorePlace(s, place);
}

void passKey(Program& p) {
  Screen& s = p.scr();
  int field = p.fieldNo;
  confirmPassAll(p);
  if (p.passConfirmed) passAll(p);
  p.passConfirmed = false;
  s.window(area::kCallLine);
  s.gotoXY(15 + static_cast<int>(p.currentCall.size()), 1);
  p.fieldNo = field;
}

void exitPrompt(Program& p) {
  Screen& s = p.scr();
  drawBox(s, Box::kFullScreen);
  s.gotoXY(35, 13);
  s.write("EXIT ? [Y/N] ");
  s.writeChar(176);
  s.gotoXY(48, 13);
  Key key = p.con.readKey();
  if (key.isChar('Y') || key.isChar('y')) {
    p.exitRequested = true;
    p.callChosen = true;
    return;
  }
  s.window(area::kFullScreen);
  s.clrScr();
  drawKeyLegend(s);
  drawBrowseScreen(s);
  if (p.calls.sortMode) drawSortLabel(s);
}

void serveKey(Program& p, const Key& key) {
  if (!key.extended) {
    if (key.code == keys::kEnter) {
      enterKey(p);
    } else if (key.code == keys::kBackspace || (key.code >= 32 && key.code <= 'z')) {
      typeIntoCall(p, key);
    }
    return;
  }
  switch (key.code) {
    case keys::kAltX:
      exitPrompt(p);
      break;
    case keys::kF1:
      helpKey(p);
      break;
    case keys::kF3:
      togglePersonals(p, p.currentCall, "");
      break;
    case keys::kPgUp:
      if (p.calls.sortMode) searchNext(p, -1);
      break;
    case keys::kPgDn:
      if (p.calls.sortMode) searchNext(p, +1);
      break;
    case keys::kF9:
      if (p.calls.indexAvailable) toggleMode(p);
      break;
    case keys::kF10:
      utilitiesMenu(p);
      break;
    case keys::kUp:
      stepCall(p, true);
      break;
    case keys::kDown:
      stepCall(p, false);
      break;
    case keys::kAltP:
      passKey(p);
      break;
    default:
      break;
  }
}

}  // namespace

void loadBook(Program& p) {
  ScheduleLoad load = loadScheduleFile(p.book, p.dir);
  if (load.code == iocode::kOk) return;
  showFileErrorScreen(p);
  if (load.code == iocode::kDriveNotReady) throw ProgramExit{0};
  // Any other failure is reported as the I/O error it is, after the same screen.
  throw IoError(load.code, load.action, kScheduleFile, p.dir.lastError());
}

void resetBook(Program& p) {
  p.currentCall.clear();
  p.calls.sortMode = false;
  p.calls.sortCalls = SortCallList{};
  p.exitRequested = false;
  p.typingStarted = false;
  p.sortEnter = false;
  p.lastKey = Key{};
  p.upperCount = 0;
  p.lowerCount = 0;
  p.upperView = DisplayState{};
  p.lowerView = DisplayState{};
  p.fieldNo = 1;
  p.fieldText.clear();
  p.cursorPos = 0;
  p.lineModified = false;
  p.editTyped = false;
  p.editMode = false;
  p.entryMode = false;
  p.passConfirmed = false;
  p.deleteConfirmed = false;
  p.personalsShown = false;
  Screen& s = p.scr();
  s.lowVideo();
  s.clrScr();
  p.upperList.clear();
  p.lowerList.clear();
  clearLineBuffer(p);
  p.book.table.clear();
  loadBook(p);
  findFirstFree(p);
}

void startUp(Program& p) {
  resetBook(p);
  Screen& s = p.scr();
  s.textBackground(7);
  s.window(area::kFullScreen);
  s.clrScr();
  loadIndexList(p);
  if (!p.calls.indexAvailable) toggleMode(p);
  p.callChosen = false;
  findFirstFree(p);
  showRecordCounter(p);
  showKeptLinesNotice(p);
}

void mainLoop(Program& p) {
  Screen& s = p.scr();
  while (!p.exitRequested) {
    drawKeyLegend(s);
    findFirstFree(p);
    showRecordCounter(p);
    if (!p.callChosen) {
      drawBrowseScreen(s);
      if (p.calls.sortMode) drawSortLabel(s);
    } else {
      s.window(area::kCallEntry);
      s.gotoXY(static_cast<int>(p.currentCall.size()) + 1, 1);
    }
    p.lastKey = Key{};
    p.callChosen = false;
    p.listOnly = false;
    while (!p.callChosen) {
      Key key = p.con.readKey();
      p.lastKey = key.extended ? Key{} : key;
      if (p.personalsShown) togglePersonals(p, "", "");
      serveKey(p, key);
      if (p.sortEnter) {
        p.currentCall = p.workCall;
        p.sortEnter = false;
        p.typingStarted = false;
      }
    }
    normalizeCall(p.currentCall);
    if (p.exitRequested) break;
    p.typingStarted = false;
    // A call must be given before lines can be typed for it.
    bool entry = p.lastKey.isChar(keys::kEnter) && !p.listOnly && !p.currentCall.empty();
    if (entry) {
      showEntryPrompt(s);
    } else {
      showRollSortPrompt(s);
    }
    listUpper(p, p.currentCall);
    drawIdleEntryLine(p);
    p.line(kStatA) = p.currentCall;
    p.fieldText.clear();
    if (entry) runEntryMode(p);
    clearArea(s, area::kClearLower);
  }
  if (p.calls.sortMode) p.calls.sortCalls = SortCallList{};
}

void showFarewell(Program& p) {
  Screen& s = p.scr();
  drawBox(s, Box::kFullScreen);
  s.gotoXY(16, 13);
  writeHigh(s, "THANK YOU FOR USING LUNAPLAN...de KESTREL & MARLOW");
}

int runLunaplan(Program& p) {
  try {
    startUp(p);
    mainLoop(p);
  } catch (const ProgramExit& e) {
    return e.code;
  }
  showFarewell(p);
  return 0;
}

}  // namespace lunaplan

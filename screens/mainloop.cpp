/*
 * Drives the run from start-up to farewell. Each turn of the main loop reads keys in an inner loop
 * until a call is chosen, lists that call's schedules and, when Enter made the choice, goes on to
 * ENTRY mode. The key handlers return nothing: they report through the flags of p.choice, where
 * callChosen ends the inner loop, listOnly keeps a stepped call out of ENTRY mode and
 * exitRequested ends the outer loop. A FileChanged thrown out of the main loop makes the run start
 * up again from the files, so start-up has to put these flags back as well as load the book.
 */
#include "screens/mainloop.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/entry.h"
#include "screens/help.h"
#include "screens/listing.h"
#include "screens/passdelete.h"
#include "screens/program.h"
#include "screens/rollcall.h"
#include "screens/utilitiesmenu.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

// Waits for no key, since loadBook throws straight after it.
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
  s.write(p.choice.currentCall);
}

// The first key after a step starts a new call instead of adding to the one shown: with K1ABC
// stepped to, "w" gives "W", and Backspace gives an empty call. Later keys add up to 10
// characters; beyond that they are ignored.
void typeIntoCall(Program& p, const Key& key) {
  if (!p.choice.typingStarted) {
    p.choice.typingStarted = true;
    p.choice.currentCall.clear();
  }
  if (key.isChar(keys::kBackspace)) {
    if (!p.choice.currentCall.empty()) p.choice.currentCall.pop_back();
  } else if (p.choice.currentCall.size() < 10) {
    p.choice.currentCall += upcase(static_cast<char>(key.code));
  }
  showTypedCall(p);
}

// SORT steps leave their result in workCall, so it is copied here, while ROLL steps write
// currentCall themselves. Clearing typingStarted makes the next typed character replace the call
// stepped to.
void stepCall(Program& p, bool next) {
  p.choice.typingStarted = false;
  if (p.calls.sortMode) {
    next ? sortNext(p) : sortPrev(p);
    p.choice.currentCall = p.choice.workCall;
  } else {
    next ? rollNext(p) : rollPrev(p);
  }
  Screen& s = p.scr();
  clearArea(s, area::kCallEntry);
  s.write(p.choice.currentCall);
  p.choice.callChosen = true;
  p.choice.listOnly = true;
}

// In ROLL mode the call is taken as typed. In SORT mode the outcome is left in workCall, which
// mainLoop copies back because of sortEnter. A call with "*" only searches: callChosen stays
// false, so the match is shown and a second Enter, now on a call without a star, chooses it.
void enterKey(Program& p) {
  showEntryPrompt(p.scr());
  if (!p.calls.sortMode) {
    p.choice.callChosen = true;
    return;
  }
  p.choice.sortEnter = true;
  p.choice.workCall = p.choice.currentCall;
  if (p.choice.currentCall.find('*') == std::string::npos) {
    findExactCall(p);
    p.choice.callChosen = true;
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

// Keeps fieldNo over passAll, whose redraw can change it, and puts the cursor back just behind the
// call: column 20 for a call of five characters.
void passKey(Program& p) {
  Screen& s = p.scr();
  int field = p.line.fieldNo;
  if (confirmPassAll(p)) passAll(p);
  s.window(area::kCallLine);
  s.gotoXY(15 + static_cast<int>(p.choice.currentCall.size()), 1);
  p.line.fieldNo = field;
}

void exitPrompt(Program& p) {
  Screen& s = p.scr();
  drawBox(s, Box::kFullScreen);
  s.gotoXY(35, 13);
  s.write("EXIT ? [Y/N] ");
  // The prompt is 13 characters long from column 35, so this one lands in column 48, where the
  // cursor is then put back to wait on it.
  s.writeChar(176);
  s.gotoXY(48, 13);
  Key key = p.con.readKey();
  if (key.isChar('Y') || key.isChar('y')) {
    p.choice.exitRequested = true;
    // Needed along with exitRequested, because the inner key loop of mainLoop tests callChosen
    // alone; mainLoop then breaks off before anything is listed.
    p.choice.callChosen = true;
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
      togglePersonals(p.scr(), p.dir, p.personals, p.choice.currentCall, "");
      break;
    case keys::kPgUp:
      if (p.calls.sortMode) searchNext(p, -1);
      break;
    case keys::kPgDn:
      if (p.calls.sortMode) searchNext(p, +1);
      break;
    case keys::kF9:
      // Without an index list the key does nothing, which holds the program in the SORT mode that
      // startUp switched to.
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
  // runLunaplan turns this into the exit code, and no farewell is drawn over the error screen.
  if (load.code == iocode::kDriveNotReady) throw ProgramExit{0};
  // Any other failure is reported as the I/O error it is, after the same screen.
  throw IoError(load.code, load.action, kScheduleFile, p.dir.lastError());
}

// Runs at every start-up, also the one after a file was changed outside. callChosen is not reset
// here but in startUp, and listOnly at the head of each turn of mainLoop.
void resetBook(Program& p) {
  p.choice.currentCall.clear();
  p.calls.sortMode = false;
  p.calls.sortCalls = SortCallList{};
  p.choice.exitRequested = false;
  p.choice.typingStarted = false;
  p.choice.sortEnter = false;
  p.choice.lastKey = Key{};
  p.lists.upperCount = 0;
  p.lists.upperFound = 0;
  p.lists.lowerCount = 0;
  p.lists.upperView = DisplayState{};
  p.lists.lowerView = DisplayState{};
  p.line.fieldNo = 1;
  p.line.fieldText.clear();
  p.line.cursorPos = 0;
  p.line.modified = false;
  p.line.editTyped = false;
  p.edit.editMode = false;
  p.edit.entryMode = false;
  p.personals.shown = false;
  Screen& s = p.scr();
  s.lowVideo();
  s.clrScr();
  p.lists.upperList.clear();
  p.lists.lowerList.clear();
  clearLineBuffer(p);
  // The order matters: loadBook needs an empty table, and the first free slot can be found only
  // once the schedules are in it.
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
  // resetBook has just set ROLL mode, so this toggle leads to SORT mode. It builds the list of
  // calls from the book, which must therefore be loaded by now.
  if (!p.calls.indexAvailable) toggleMode(p);
  p.choice.callChosen = false;
  findFirstFree(p);
  showRecordCounter(p);
  showKeptLinesNotice(p);
}

void mainLoop(Program& p) {
  Screen& s = p.scr();
  while (!p.choice.exitRequested) {
    drawKeyLegend(s);
    findFirstFree(p);
    showRecordCounter(p);
    // callChosen still holds the outcome of the turn before. After startUp it is false and the
    // browse screen is drawn; after a listed call that screen stays and the cursor just goes
    // behind the call.
    if (!p.choice.callChosen) {
      drawBrowseScreen(s);
      if (p.calls.sortMode) drawSortLabel(s);
    } else {
      s.window(area::kCallEntry);
      s.gotoXY(static_cast<int>(p.choice.currentCall.size()) + 1, 1);
    }
    p.choice.lastKey = Key{};
    p.choice.callChosen = false;
    p.choice.listOnly = false;
    while (!p.choice.callChosen) {
      Key key = p.con.readKey();
      // An extended key leaves lastKey empty, so that a step with Up or Down does not pass for
      // Enter in the test for ENTRY mode below.
      p.choice.lastKey = key.extended ? Key{} : key;
      // A key pressed while the personals are shown still does its own work: the display is
      // toggled first, then the key is served.
      if (p.personals.shown) togglePersonals(p.scr(), p.dir, p.personals, "", "");
      serveKey(p, key);
      // Done after every Enter in SORT mode, even when the inner loop goes on: after a pattern
      // search the call found thus becomes the current one, ready for the next Enter.
      if (p.choice.sortEnter) {
        p.choice.currentCall = p.choice.workCall;
        p.choice.sortEnter = false;
        p.choice.typingStarted = false;
      }
    }
    normalizeCall(p.choice.currentCall);
    if (p.choice.exitRequested) break;
    p.choice.typingStarted = false;
    // A call must be given before lines can be typed for it.
    bool entry = p.choice.lastKey.isChar(keys::kEnter) && !p.choice.listOnly &&
                 !p.choice.currentCall.empty();
    if (entry) {
      showEntryPrompt(s);
    } else {
      showRollSortPrompt(s);
    }
    listUpper(p, p.choice.currentCall);
    drawIdleEntryLine(p);
    // Stat A is filled after the idle line is drawn and before runEntryMode, so that ENTRY mode
    // starts with the listed call in the line buffer.
    p.line.field(kStatA) = p.choice.currentCall;
    p.line.fieldText.clear();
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

namespace {

// What the box says of a change from outside: nothing written, or the program's change saved and
// the other program's version kept aside.
std::vector<std::string> fileChangedLines(const FileChanged& e) {
  constexpr std::size_t kWidth = 76;
  std::vector<std::string> lines = {e.file + " was changed outside LUNAPLAN."};
  if (!e.written) {
    lines.insert(lines.end(), {"Nothing was written over it; it is read again now,",
                               "and your last change is not saved."});
  } else if (e.keptAs.empty()) {
    lines.insert(lines.end(), {"Your change is saved; what the other program wrote",
                               "could not be kept: " + e.keepError + "."});
  } else {
    lines.push_back("Your change is saved; what the other program wrote");
    const std::string kept = "is kept in " + e.keptAs + ".";
    // The words around the name take 12 characters, so a name of up to 64 fits on the one line. A
    // longer one gets its own line and, if still too long, loses its beginning: of 90 characters
    // with the full stop the first 14 go, and the end with the file name stays.
    if (kept.size() <= kWidth) {
      lines.push_back(kept);
    } else {
      const std::string where = e.keptAs + ".";
      lines.push_back("is kept in");
      lines.push_back(where.size() <= kWidth ? where : where.substr(where.size() - kWidth));
    }
  }
  lines.insert(lines.end(), {"", "Press any key"});
  return lines;
}

}  // namespace

void showFileChanged(Program& p, const FileChanged& e) {
  Screen& s = p.scr();
  s.window(area::kFullScreen);
  drawBox(s, Box::kFullScreen);
  int row = 10;
  for (const std::string& line : fileChangedLines(e)) {
    // Centres the line on column 40: 20 characters start in column 30, and the longest, 76, in
    // column 2.
    s.gotoXY(40 - static_cast<int>(line.size()) / 2, row++);
    s.write(line);
  }
  p.con.beep(Beep::kError);
  p.con.readKey();
}

// The inner try surrounds mainLoop alone, and the loop ends when mainLoop returns normally. The
// outer try also covers the startUp in the handler, so a ProgramExit from either start-up becomes
// the exit code and skips the farewell.
int runLunaplan(Program& p) {
  try {
    startUp(p);
    for (;;) {
      try {
        mainLoop(p);
        break;
      } catch (const FileChanged& e) {
        // Another program wrote the book, the index or the station file: its version stands
        // (or is kept aside, where it came too late to be seen), and the run goes on from the
        // file as it is now.
        showFileChanged(p, e);
        // Comes before startUp, which reads the files afresh.
        p.dir.forgetStamps();
        startUp(p);
      }
    }
  } catch (const ProgramExit& e) {
    return e.code;
  }
  showFarewell(p);
  return 0;
}

}  // namespace lunaplan

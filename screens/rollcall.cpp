/*
 * Chooses a call from one of two lists: the index list in ROLL mode, the sorted calls of the book
 * in SORT mode. Positions count from 1, with 0 for no position yet, so entries are read at
 * position - 1. ROLL steps write currentCall at once, while SORT steps and patternMatch leave
 * their result in workCall for the caller to copy. The pattern set by patternMatch stays in
 * p.calls, and searchNext goes on with it from the position last reached.
 */
#include "screens/rollcall.h"

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/listing.h"
#include "screens/program.h"

namespace lunaplan {

namespace {

void showMissingIndex(Program& p) {
  Screen& s = p.scr();
  Screen::Buffer saved = s.save();
  drawBox(s, Box::kMenu);
  s.gotoXY(1, 2);
  s.write("      Sorry! INDEX.LPD is");
  s.newLine();
  s.write("     not in your directory.");
  s.newLine();
  s.newLine();
  s.newLine();
  s.write("     ROLL Call will NOT be");
  s.newLine();
  s.write("       available for use.");
  s.window(52, 22, 79, 22);
  s.write(" Any key to continue... ");
  p.con.beep(Beep::kAlarm);
  p.con.readKey();
  s.restore(saved);
}

// Writes text at column 15 of row 12 after clearing columns 15..lastCol of rows 12..lastRow.
void showCall(Screen& s, const std::string& text, int lastCol, int lastRow) {
  s.window(15, 12, lastCol, lastRow);
  s.clrScr();
  s.write(text);
}

void writeNone(Screen& s) {
  s.window(area::kCallLine);
  s.gotoXY(15, 1);
  s.write(kNoneMark);
}

// Position 0 must not come here: less 1 it wraps to a huge index, and at() throws.
const std::string& sortCallAt(const Program& p, int position) {
  return p.calls.sortCalls.calls.at(static_cast<std::size_t>(position - 1));
}

}  // namespace

void loadIndexList(Program& p) {
  if (!readIndexList(p.calls, p.dir)) showMissingIndex(p);
}

// Wraps from the last entry to the first. At position 0 there is nothing to step through, and the
// current call stays as it is.
void rollNext(Program& p) {
  CallLists& c = p.calls;
  if (c.rollPosition == 0) return;
  c.rollPosition = c.rollPosition >= c.indexCount ? 1 : c.rollPosition + 1;
  p.choice.currentCall = c.indexList[static_cast<std::size_t>(c.rollPosition - 1)];
}

void rollPrev(Program& p) {
  CallLists& c = p.calls;
  if (c.rollPosition == 0) return;
  c.rollPosition = c.rollPosition <= 1 ? c.indexCount : c.rollPosition - 1;
  p.choice.currentCall = c.indexList[static_cast<std::size_t>(c.rollPosition - 1)];
}

// The upper counts go to 0 because the upper window is cleared below. The sorted list lives only
// as long as SORT mode, so each switch into it builds the list anew from the book as it is then.
void toggleMode(Program& p) {
  p.lists.upperCount = 0;
  p.lists.upperFound = 0;
  if (p.calls.sortMode) {
    p.calls.sortCalls = SortCallList{};
    p.calls.sortMode = false;
  } else {
    buildSortCallList(p);
    p.calls.sortMode = true;
  }
  Screen& s = p.scr();
  s.window(area::kFullScreen);
  s.gotoXY(9, 1);
  s.write(" ");
  clearArea(s, area::kClearUpper);
  s.window(area::kUpperWindow);
  clearArea(s, area::kRows10To11);
  drawModeLabel(s, p.calls.sortMode);
  // From 0 the first step forward lands on the first call and the first step back on the last.
  if (p.calls.sortMode) p.calls.sortCalls.position = 0;
}

void buildSortCallList(Program& p) {
  findFirstFree(p);
  p.calls.sortCalls = sortCallsOf(p.book);
}

int findSortCall(Program& p, const std::string& call, bool showMissing) {
  int at = sortCallPosition(p.calls.sortCalls, call);
  if (at == 0 && showMissing) writeNone(p.scr());
  return at;
}

// With an empty list workCall is cleared, and stepCall then shows an empty call. Otherwise the
// step wraps: of 30 calls, 30 is followed by 1.
void sortNext(Program& p) {
  SortCallList& l = p.calls.sortCalls;
  int n = static_cast<int>(l.calls.size());
  if (n == 0) {
    l.position = 0;
    p.choice.workCall.clear();
    return;
  }
  l.position = l.position >= n ? 1 : l.position + 1;
  p.choice.workCall = sortCallAt(p, l.position);
}

// Positions 0 and 1 both lead to the last call.
void sortPrev(Program& p) {
  SortCallList& l = p.calls.sortCalls;
  int n = static_cast<int>(l.calls.size());
  if (n == 0) {
    l.position = 0;
    p.choice.workCall.clear();
    return;
  }
  l.position = l.position <= 1 ? n : l.position - 1;
  p.choice.workCall = sortCallAt(p, l.position);
}

// A miss leaves the list position and workCall alone, so a call not yet in the book can still be
// entered.
void findExactCall(Program& p) {
  int at = findSortCall(p, p.choice.workCall, true);
  if (at == 0) return;
  p.calls.sortCalls.position = at;
  showCall(p.scr(), p.choice.workCall, 26, 12);
}

// A leading star sets matchAnywhere: "*1AB" searches for "1AB" with it set, "K1*" for "K1" with it
// clear. Only the first star is taken out. The search starts at the top of the list whatever the
// position was; on a miss the position stays and workCall holds the pattern without its star.
void patternMatch(Program& p) {
  std::string typed = p.choice.workCall;
  p.calls.matchAnywhere = !typed.empty() && typed[0] == '*';
  std::size_t star = typed.find('*');
  if (star != std::string::npos) typed.erase(star, 1);
  p.calls.searchPattern = typed.substr(0, 10);
  p.choice.workCall = p.calls.searchPattern;
  p.scr().clrScr();
  const auto& calls = p.calls.sortCalls.calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!matchesPattern(calls[i], p.calls.searchPattern, p.calls.matchAnywhere)) continue;
    p.calls.sortCalls.position = static_cast<int>(i) + 1;
    p.choice.workCall = calls[i];
    listUpper(p, p.choice.workCall);
    // Comes after listUpper, so that window and cursor end at the call.
    showCall(p.scr(), p.choice.workCall, 25, 12);
    return;
  }
  writeNone(p.scr());
}

// Moves on before comparing, so the call already shown is not found again, and does not wrap. With
// matches at 3 and 7 of 9 calls, PgDn from 3 finds 7, a second one stops at 9 with the none mark,
// and PgUp then finds 7 again.
void searchNext(Program& p, int direction) {
  p.choice.typingStarted = false;
  SortCallList& l = p.calls.sortCalls;
  int n = static_cast<int>(l.calls.size());
  std::string result = kNoneMark;
  bool found = false;
  for (;;) {
    // These limits keep the position within 1..n after the step.
    bool none = direction > 0 ? (n == 0 || l.position >= n) : (l.position <= 1);
    if (none) break;
    l.position += direction;
    if (matchesPattern(sortCallAt(p, l.position), p.calls.searchPattern, p.calls.matchAnywhere)) {
      result = sortCallAt(p, l.position);
      found = true;
      break;
    }
  }
  p.choice.workCall = result;
  if (found) listUpper(p, result);
  showCall(p.scr(), result, 26, 13);
  p.choice.currentCall = result;
}

}  // namespace lunaplan

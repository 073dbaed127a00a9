#include "screens/rollcall.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"
#include "screens/listing.h"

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

const std::string& sortCallAt(const Program& p, int position) {
  return p.sortCalls.calls.at(static_cast<std::size_t>(position - 1));
}

}  // namespace

void loadIndexList(Program& p) {
  p.indexAvailable = true;
  p.indexList = {};
  TextReader in;
  if (p.dir.openRead(kIndexFile, in) != iocode::kOk) {
    showMissingIndex(p);
    p.indexAvailable = false;
    return;
  }
  int n = 0;
  while (!in.eof() && n < static_cast<int>(p.indexList.size())) {
    std::string entry = in.readLine().substr(0, 10);
    if (!entry.empty()) p.indexList[static_cast<std::size_t>(n++)] = entry;
  }
  p.indexCount = n;
  p.rollPosition = n;
}

void rollNext(Program& p) {
  if (p.rollPosition == 0) return;
  p.rollPosition = p.rollPosition >= p.indexCount ? 1 : p.rollPosition + 1;
  p.currentCall = p.indexList[static_cast<std::size_t>(p.rollPosition - 1)];
}

void rollPrev(Program& p) {
  if (p.rollPosition == 0) return;
  p.rollPosition = p.rollPosition <= 1 ? p.indexCount : p.rollPosition - 1;
  p.currentCall = p.indexList[static_cast<std::size_t>(p.rollPosition - 1)];
}

void toggleMode(Program& p) {
  p.upperCount = 0;
  if (p.sortMode) {
    p.sortCalls = SortCallList{};
    p.sortMode = false;
  } else {
    buildSortCallList(p);
    p.sortMode = true;
  }
  Screen& s = p.scr();
  s.window(area::kFullScreen);
  s.gotoXY(9, 1);
  s.write(" ");
  clearArea(s, area::kClearUpper);
  s.window(area::kUpperWindow);
  clearArea(s, area::kRows10To11);
  drawModeLabel(s, p.sortMode);
  if (p.sortMode) p.sortCalls.position = 0;
}

void buildSortCallList(Program& p) {
  p.sortCalls = SortCallList{};
  findFirstFree(p);
  for (int slot = 1; slot < p.book.firstFree; ++slot) {
    insertSortCall(p, p.book.table[slot].statA());
    if (!p.book.table[slot].statB().empty()) insertSortCall(p, p.book.table[slot].statB());
  }
}

int findSortCall(Program& p, const std::string& call, bool showMissing) {
  const auto& calls = p.sortCalls.calls;
  auto it = std::lower_bound(calls.begin(), calls.end(), call);
  if (it != calls.end() && *it == call) return static_cast<int>(it - calls.begin()) + 1;
  if (showMissing) writeNone(p.scr());
  return 0;
}

void insertSortCall(Program& p, const std::string& call) {
  auto& calls = p.sortCalls.calls;
  auto it = std::lower_bound(calls.begin(), calls.end(), call);
  if (it != calls.end() && *it == call) return;
  int at = static_cast<int>(it - calls.begin()) + 1;
  calls.insert(it, call);
  // The position stays on the call it was on.
  if (p.sortCalls.position >= at) ++p.sortCalls.position;
}

void sortNext(Program& p) {
  SortCallList& l = p.sortCalls;
  int n = static_cast<int>(l.calls.size());
  if (n == 0) {
    l.position = 0;
    p.workCall.clear();
    return;
  }
  l.position = l.position >= n ? 1 : l.position + 1;
  p.workCall = sortCallAt(p, l.position);
}

void sortPrev(Program& p) {
  SortCallList& l = p.sortCalls;
  int n = static_cast<int>(l.calls.size());
  if (n == 0) {
    l.position = 0;
    p.workCall.clear();
    return;
  }
  l.position = l.position <= 1 ? n : l.position - 1;
  p.workCall = sortCallAt(p, l.position);
}

void findExactCall(Program& p) {
  int at = findSortCall(p, p.workCall, true);
  if (at == 0) return;
  p.sortCalls.position = at;
  showCall(p.scr(), p.workCall, 26, 12);
}

bool matchesPattern(const std::string& call, const std::string& pattern, bool anywhere) {
  if (anywhere) return call.find(pattern) != std::string::npos;
  return call.compare(0, pattern.size(), pattern) == 0;
}

void patternMatch(Program& p) {
  std::string typed = p.workCall;
  p.matchAnywhere = !typed.empty() && typed[0] == '*';
  std::size_t star = typed.find('*');
  if (star != std::string::npos) typed.erase(star, 1);
  p.searchPattern = typed.substr(0, 10);
  p.workCall = p.searchPattern;
  p.scr().clrScr();
  const auto& calls = p.sortCalls.calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!matchesPattern(calls[i], p.searchPattern, p.matchAnywhere)) continue;
    p.sortCalls.position = static_cast<int>(i) + 1;
    p.workCall = calls[i];
    listUpper(p, p.workCall);
    showCall(p.scr(), p.workCall, 25, 12);
    return;
  }
  writeNone(p.scr());
}

void searchNext(Program& p, int direction) {
  p.typingStarted = false;
  SortCallList& l = p.sortCalls;
  int n = static_cast<int>(l.calls.size());
  std::string result = kNoneMark;
  bool found = false;
  for (;;) {
    bool none = direction > 0 ? (n == 0 || l.position >= n) : (l.position <= 1);
    if (none) break;
    l.position += direction;
    if (matchesPattern(sortCallAt(p, l.position), p.searchPattern, p.matchAnywhere)) {
      result = sortCallAt(p, l.position);
      found = true;
      break;
    }
  }
  p.workCall = result;
  if (found) listUpper(p, result);
  showCall(p.scr(), result, 26, 13);
  p.currentCall = result;
}

}  // namespace lunaplan

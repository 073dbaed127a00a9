/*
 * Fills the Index list from its file, and builds and searches the Sort Call list. The latter rests
 * on one rule: its calls stay ascending and unique, because sortCallsOf() adds them through
 * insertSortCall(), and the binary searches here depend on that order.
 */
#include "book/calllists.h"

#include <algorithm>

namespace lunaplan {

bool readIndexList(CallLists& calls, const DataDir& dir) {
  calls.indexAvailable = true;
  calls.indexList = {};
  TextReader in;
  if (dir.openRead(kIndexFile, in) != iocode::kOk) {
    calls.indexAvailable = false;
    return false;
  }
  int n = 0;
  while (!in.eof() && n < CallLists::kIndexEntries) {
    // A blank line takes no entry, so the filled entries stay contiguous from 0.
    std::string entry = in.readLine().substr(0, 10);
    if (!entry.empty()) calls.indexList[static_cast<std::size_t>(n++)] = entry;
  }
  calls.indexCount = n;
  calls.rollPosition = n;
  return true;
}

SortCallList sortCallsOf(const Book& book) {
  SortCallList list;
  // Only slots below firstFree are visited, so it must be up to date before the call.
  for (int slot = 1; slot < book.firstFree; ++slot) {
    insertSortCall(list, book.table[slot].statA());
    if (!book.table[slot].statB().empty()) insertSortCall(list, book.table[slot].statB());
  }
  return list;
}

int sortCallPosition(const SortCallList& list, const std::string& call) {
  auto it = std::lower_bound(list.calls.begin(), list.calls.end(), call);
  if (it != list.calls.end() && *it == call) return static_cast<int>(it - list.calls.begin()) + 1;
  return 0;
}

void insertSortCall(SortCallList& list, const std::string& call) {
  auto& calls = list.calls;
  auto it = std::lower_bound(calls.begin(), calls.end(), call);
  if (it != calls.end() && *it == call) return;
  int at = static_cast<int>(it - calls.begin()) + 1;
  calls.insert(it, call);
  // Positions count from 1: with position 2, a call inserted as number 2 moves it to 3, while 0
  // stays 0.
  if (list.position >= at) ++list.position;
}

bool matchesPattern(const std::string& call, const std::string& pattern, bool anywhere) {
  if (anywhere) return call.find(pattern) != std::string::npos;
  return call.compare(0, pattern.size(), pattern) == 0;
}

}  // namespace lunaplan

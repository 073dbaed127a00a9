// The call lists from which the station is chosen: the Index list of INDEX.LPD that ROLL mode
// steps through, and the Sort Call list of every call of the book that SORT mode steps
// through and searches with "*" patterns.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "book/book.h"
#include "files/datadir.h"

namespace lunaplan {

inline constexpr const char* kIndexFile = "INDEX.LPD";

// The calls of the book in ascending order, with a position that is before the first call (0)
// or on call k (1..size).
struct SortCallList {
  std::vector<std::string> calls;
  int position = 0;
};

struct CallLists {
  static constexpr int kIndexEntries = 300;

  // SORT mode chooses from the Sort Call list, ROLL mode from the Index list.
  bool sortMode = false;

  // The Index list: the calls of INDEX.LPD (the first 10 characters of each line), with ROLL
  // mode's position on call 1..indexCount, 0 while the list is empty.
  std::array<std::string, kIndexEntries> indexList;
  int indexCount = 0;
  int rollPosition = 0;
  bool indexAvailable = false;  // INDEX.LPD was read at start-up
  bool indexWritten = false;    // INDEX.LPD was written from the list during this run

  SortCallList sortCalls;

  // The last "*" pattern of SORT mode: its text, matched at the start of a call or, when it
  // began with "*", anywhere in it.
  std::string searchPattern;
  bool matchAnywhere = false;
};

// Reads INDEX.LPD into the Index list, the roll position on its last call. False when the
// file cannot be opened: the list is then empty and unavailable.
bool readIndexList(CallLists& calls, const DataDir& dir);

// The Sort Call list of the used slots: every Stat A and every Stat B that is given, each once,
// the position before the first.
SortCallList sortCallsOf(const Book& book);
// The position (1..) of the call in the list, or 0.
int sortCallPosition(const SortCallList& list, const std::string& call);
// Puts the call into the list in its order unless it is there; the position stays on the call
// it was on.
void insertSortCall(SortCallList& list, const std::string& call);

bool matchesPattern(const std::string& call, const std::string& pattern, bool anywhere);

}  // namespace lunaplan

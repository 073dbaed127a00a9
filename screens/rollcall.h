// Choosing the station: the Index list of INDEX.LPD stepped through in ROLL mode, and in SORT
// mode the ordered list of every call of the book, with "*" patterns and searching again.
#pragma once

#include <string>

#include "screens/program.h"

namespace lunaplan {

inline constexpr const char* kNoneMark = "--none--";

// Reads INDEX.LPD into the Index list; without it says that ROLL mode will not be available.
void loadIndexList(Program& p);
void rollNext(Program& p);
void rollPrev(Program& p);
void toggleMode(Program& p);

// Finds the first free slot (with its capacity warning) and builds the Sort Call list anew.
void buildSortCallList(Program& p);
void sortNext(Program& p);
void sortPrev(Program& p);
// The position (1..) of the call in the Sort Call list, or 0; when it is missing and
// showMissing is set, "--none--" is written into the Call Entry window.
int findSortCall(Program& p, const std::string& call, bool showMissing = true);
void findExactCall(Program& p);
void patternMatch(Program& p);
// direction +1 forward (PgDn), -1 backward (PgUp).
void searchNext(Program& p, int direction);

}  // namespace lunaplan

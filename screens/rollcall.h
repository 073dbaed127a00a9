// Choosing the station: the Index list of INDEX.LPD stepped through in ROLL mode, and in SORT
// mode the ordered list of every call of the book, with "*" patterns and searching again.
#pragma once

#include <string>

#include "screens/program.h"

namespace lunaplan {

inline constexpr const char* kIndexFile = "INDEX.LPD";
inline constexpr const char* kNoneMark = "--none--";

void loadIndexList(Program& p);
void rollNext(Program& p);
void rollPrev(Program& p);
void toggleMode(Program& p);

void buildSortCallList(Program& p);
void sortNext(Program& p);
void sortPrev(Program& p);
// The position (1..) of the call in the Sort Call list, or 0; when it is missing and
// showMissing is set, "--none--" is written into the Call Entry window.
int findSortCall(Program& p, const std::string& call, bool showMissing = true);
void insertSortCall(Program& p, const std::string& call);
void findExactCall(Program& p);
void patternMatch(Program& p);
// direction +1 forward (PgDn), -1 backward (PgUp).
void searchNext(Program& p, int direction);
bool matchesPattern(const std::string& call, const std::string& pattern, bool anywhere);

}  // namespace lunaplan

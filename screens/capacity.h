// Finding the first free slot of the book, and the record counter.
#pragma once

#include "screens/program.h"

namespace lunaplan {

inline constexpr const char* kCapacityWarning =
    "Last entry possible.... Delete some old before next entry";

// Sets and returns firstFree; at 629 records (and when the table is full) it first shows the
// capacity warning at column 5, row 12 of the current window, cursor put back.
int findFirstFree(Program& p);

// Writes [x/630] at columns 70-80 of row 1, x = firstFree - 1.
void showRecordCounter(Program& p);

// True when the table has no free slot; then the capacity warning has been shown.
bool tableFull(Program& p);

}  // namespace lunaplan

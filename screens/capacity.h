// How full the book is, as the screens show it: the first free slot found again, with the
// capacity warning when at most one is left, and the record counter.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Sets and returns firstFree; at 629 records (and when the table is full) it first shows the
// capacity warning at column 5, row 12 of the current window, cursor put back.
int findFirstFree(Program& p);

// Writes [x/630] at columns 70-80 of row 1, x = firstFree - 1.
void showRecordCounter(Program& p);

// True when the table has no free slot; then the capacity warning has been shown.
bool tableFull(Program& p);

}  // namespace lunaplan

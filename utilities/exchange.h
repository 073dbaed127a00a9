// Exchanging schedules with other stations: saving the upper window's schedules to a file
// named after the call, and merging such files received from others into the book. All three
// run inside the utilities menu's box, which puts the screen back afterwards.
#pragma once

#include <string>
#include <vector>

#include "book/book.h"
#include "book/calllists.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// Menu choice 3: asks, then writes the schedules of the upper window, listed for the call, to
// the call's exchange file (see exchangeFileName).
void saveUpperWindow(Console& con, const DataDir& dir, const std::string& call,
                     const std::vector<Schedule>& schedules);
// Menu choice 4: asks, and on Y runs mergeFiles.
void confirmMerge(Console& con, DataDir& dir, Book& book, CallLists& calls);
// Lists the received schedule files and merges the chosen ones into the book, until Esc; in
// SORT mode the calls of the merged schedules join the Sort Call list.
void mergeFiles(Console& con, DataDir& dir, Book& book, CallLists& calls);

}  // namespace lunaplan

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

// Menu choice 3: asks, then writes the schedules of the upper window to the exchange file of
// their call, Stat A of each (see exchangeFileName); found is how many schedules the call has,
// to say when the window did not hold them all.
void saveUpperWindow(Console& con, DataDir& dir, const std::vector<Schedule>& schedules, int found);
// Menu choice 4: asks, and on Y runs mergeFiles.
void confirmMerge(Console& con, DataDir& dir, Book& book, CallLists& calls);
// Lists the received schedule files and merges the chosen ones into the book, until Esc; in
// SORT mode the calls of the merged schedules join the Sort Call list.
void mergeFiles(Console& con, DataDir& dir, Book& book, CallLists& calls);

}  // namespace lunaplan

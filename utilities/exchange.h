// Exchanging schedules with other stations: saving the upper window's schedules to a file
// named after the call, and merging such files received from others into the book.
#pragma once

#include "book/program.h"

namespace lunaplan {

// Menu choice 3: writes the schedules of the upper window to the call's exchange file.
void saveUpperWindow(Program& p);
// Menu choice 4: lists the received schedule files and merges the chosen ones into the book.
void mergeFiles(Program& p);

}  // namespace lunaplan

// Exchanging schedules with other stations: saving the upper window's schedules to a file
// named after the call, and merging such files received from others into the book. All three
// run inside the utilities menu's box, which puts the screen back afterwards.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Menu choice 3: asks, then writes the schedules of the upper window to the call's exchange
// file (see exchangeFileName).
void saveUpperWindow(Program& p);
// Menu choice 4: asks, and on Y runs mergeFiles.
void confirmMerge(Program& p);
// Lists the received schedule files and merges the chosen ones into the book, until Esc.
void mergeFiles(Program& p);

}  // namespace lunaplan

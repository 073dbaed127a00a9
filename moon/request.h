// The F2 elevation request and the removal of its results from the upper header.
#pragma once

#include "book/program.h"

namespace lunaplan {

// Computes the Moon's elevation at both stations of the line in hand and shows them in row 1.
void requestElevations(Program& p);
// Blanks columns 8-11 and 20-23 of row 1.
void clearElevations(Program& p);
// clearElevations, then the upper window is current again with the cursor where it was.
void dismissElevations(Program& p);

}  // namespace lunaplan

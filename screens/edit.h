// EDIT mode: the lines of the upper window highlighted one at a time and changed in place.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Runs EDIT mode on the upper window's lines, starting on the last; returns when it is left.
void runEditMode(Program& p);
// Redraws the lines of a highlight move (and remembers it as the last move).
void redrawRange(Program& p, const DrawRange& range);

}  // namespace lunaplan

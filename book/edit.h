// EDIT mode: the lines of the upper window highlighted one at a time and changed in place.
#pragma once

#include "book/program.h"

namespace lunaplan {

// Runs EDIT mode on the upper window's lines, starting on the last; returns when it is left.
void runEditMode(Program& p);
// Writes a changed highlighted line into its record and its list entry (Stat A stays), as a
// move of the highlight does, so that a utility run before the line is left keeps the change.
// Nothing happens outside EDIT mode or when the line is unchanged.
void keepEditedLine(Program& p);
// Redraws the lines of a highlight move (and remembers it as the last move).
void redrawRange(Program& p, const DrawRange& range);

}  // namespace lunaplan

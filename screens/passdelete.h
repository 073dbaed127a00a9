// Tagging every schedule of the current call as passed, and deleting the highlighted line.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Asks "Tagging P for <call> ? [Y/N]" on the call line; true on Y.
bool confirmPassAll(Program& p);
// Puts "P" in every schedule of the current call, rewrites the file and redraws.
void passAll(Program& p);
// Asks whether the highlighted line is to be deleted; true on Y.
bool confirmDelete(Program& p);
// Removes the highlighted schedule from the table, keeping it packed, and rewrites the file.
void deleteHighlighted(Program& p);

}  // namespace lunaplan

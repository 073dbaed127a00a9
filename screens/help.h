// The four help pages behind F1.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Shows page 1 and turns pages with PgUp and PgDn until ESC; leaves the full screen selected
// and cleared.
void helpPages(Program& p);
void drawHelpPage(Program& p, int page);

}  // namespace lunaplan

// The F10 utilities menu.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Runs the utilities menu and returns with the screen, window and cursor as they were.
void utilitiesMenu(Program& p);

}  // namespace lunaplan

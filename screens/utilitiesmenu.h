// The F10 utilities menu over every mode: the choice, and the utility chosen run with the
// parts of the program it uses. After the CHRON sort the window lists follow their records;
// after a purge the book is loaded anew, and ENTRY and EDIT mode end.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Runs the utilities menu and returns with the screen, window and cursor as they were.
void utilitiesMenu(Program& p);

}  // namespace lunaplan

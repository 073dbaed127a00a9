// Start-up, the main loop of ROLL/SORT mode with its keys, and the way out.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Loads SCHED.LPD into the cleared table; when it cannot be read, shows the error screen and
// ends the run (on a drive that is not ready with exit code 0, else with the I/O error).
void loadBook(Program& p);
// Resets every flag and list, empties the table and loads SCHED.LPD into it.
void resetBook(Program& p);
void startUp(Program& p);
void mainLoop(Program& p);
// The farewell left on the screen at the end.
void showFarewell(Program& p);

// The whole run: start-up, main loop, farewell. Returns the exit code.
int runLunaplan(Program& p);

}  // namespace lunaplan

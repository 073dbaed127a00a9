// Start-up, the main loop of ROLL/SORT mode with its keys, and the way out.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// Resets every flag and list, empties the table and loads SCHED.LPD into it.
void resetBook(Program& p);
void startUp(Program& p);
void mainLoop(Program& p);
// The farewell left on the screen at the end.
void showFarewell(Program& p);

// The whole run: start-up, main loop, farewell. Returns the exit code.
int runLunaplan(Program& p);

}  // namespace lunaplan

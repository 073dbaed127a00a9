// Start-up, the main loop of ROLL/SORT mode with its keys, and the way out.
#pragma once

#include <string>

#include "book/program.h"

namespace lunaplan {

// Resets every flag and list, empties the table and loads SCHED.LPD into it.
void resetBook(Program& p);
void startUp(Program& p);
void mainLoop(Program& p);
// The farewell left on the screen at the end.
void showFarewell(Program& p);

// The box that says another program changed a file (FileChanged), until a key is pressed.
void showFileChanged(Program& p, const std::string& file);

// The whole run: start-up, main loop, farewell. Returns the exit code. When another program
// changed a file this one was about to write, the user is told, everything is read again,
// and the run goes on.
int runLunaplan(Program& p);

}  // namespace lunaplan

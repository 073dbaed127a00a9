// Start-up, the main loop of ROLL/SORT mode with its keys, and the way out.
#pragma once

#include <string>

#include "console/keys.h"
#include "files/datadir.h"

namespace lunaplan {

struct Program;

// ROLL/SORT mode: the call in the Call Entry window and how the choice of it ended.
struct CallChoice {
  // The call whose schedules are listed.
  std::string currentCall;
  // The call a step or a search of the Sort Call list came to.
  std::string workCall;
  // A key was typed into the call since it was last stepped to.
  bool typingStarted = false;
  bool callChosen = false;
  // The call was stepped to: it is listed, and ENTRY mode is not entered.
  bool listOnly = false;
  // Enter in SORT mode: the work call becomes the current call.
  bool sortEnter = false;
  bool exitRequested = false;
  // The last key of the choice, empty when it was an extended key.
  Key lastKey;
};

// Loads SCHED.LPD into the cleared table; when it cannot be read, shows the error screen and
// ends the run (on a drive that is not ready with exit code 0, else with the I/O error).
void loadBook(Program& p);
// Resets every flag and list, empties the table and loads SCHED.LPD into it.
void resetBook(Program& p);
void startUp(Program& p);
void mainLoop(Program& p);
// The farewell left on the screen at the end.
void showFarewell(Program& p);

// The box that says another program changed a file (FileChanged), until a key is pressed.
void showFileChanged(Program& p, const FileChanged& e);

// The whole run: start-up, main loop, farewell. Returns the exit code. When another program
// changed a file this one was about to write, the user is told, everything is read again,
// and the run goes on.
int runLunaplan(Program& p);

}  // namespace lunaplan

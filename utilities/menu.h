// The F10 utilities menu.
#pragma once

#include "book/program.h"

namespace lunaplan {

// Runs the utilities menu and returns with the screen, window and cursor as they were.
void utilitiesMenu(Program& p);

// Menu choice 7: the personals entry for the current call, stored in its station record.
void addPersonalsForCall(Program& p);

}  // namespace lunaplan

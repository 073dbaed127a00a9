// Adding a call to the Index list of ROLL mode, right after the call shown last, and writing
// the list back to INDEX.LPD.
#pragma once

#include <string>

#include "screens/program.h"

namespace lunaplan {

// Menu choice 5: reads the call in the entry box and stores it.
void addCallToIndex(Program& p);

// Reads a call of up to 10 characters at the cursor, in capitals, shown over fill characters.
// Returns false when ESC abandoned it.
bool readIndexCall(Program& p, std::string& call);

}  // namespace lunaplan

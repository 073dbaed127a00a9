// Adding a call to the Index list of ROLL mode, right after the call shown last, and writing
// the list back to INDEX.LPD.
#pragma once

#include <string>

#include "book/calllists.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// Menu choice 5: reads the call in the entry box and stores it in the Index list, right
// after the roll position, and in INDEX.LPD.
void addCallToIndex(Console& con, DataDir& dir, CallLists& calls);

// Reads a call of up to 10 characters at the cursor, in capitals, shown over fill characters.
// Returns false when ESC abandoned it.
bool readIndexCall(Console& con, std::string& call);

}  // namespace lunaplan

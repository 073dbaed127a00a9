// Moving the view of the upper (F5/F6) and the lower (F7/F8) window one line at a time.
#pragma once

#include "screens/program.h"

namespace lunaplan {

// direction -1 towards earlier schedules (F5, F7), +1 towards later ones (F6, F8).
void scrollUpper(Program& p, int direction);
void scrollLower(Program& p, int direction);

}  // namespace lunaplan

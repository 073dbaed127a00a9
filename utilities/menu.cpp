#include "utilities/menu.h"

namespace lunaplan {

// The utilities are not built yet: F10 leaves everything as it is.
void utilitiesMenu(Program&) {}

}  // namespace lunaplan

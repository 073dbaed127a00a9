#include "utilities/exchange.h"

namespace lunaplan {

// Saving and merging are not built yet: both choices leave everything as it is.
void saveUpperWindow(Program&) {}
void mergeFiles(Program&) {}

}  // namespace lunaplan

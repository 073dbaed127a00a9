// Numbers as the subcommands print them.
#pragma once

#include <string>

namespace lunaplan {

// value with the given decimals, and with a sign of its own when sign is set; a value that
// rounds to zero is never "-0" (nor "+0").
std::string fixedText(double value, int decimals, bool sign = false);

}  // namespace lunaplan

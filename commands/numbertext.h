// Numbers as the subcommands print them.
#pragma once

#include <string>

namespace lunaplan {

// value with the given decimals, and with a sign of its own when sign is set; a value that
// rounds to zero is never "-0" (nor "+0").
std::string fixedText(double value, int decimals, bool sign = false);

// An angle of right ascension in hours and minutes of time with one decimal, "14h 23.4m"
// (0 to 24 hours; 360 degrees is 0h 00.0m).
std::string hoursMinutesText(double degrees);

}  // namespace lunaplan

// An angle of right ascension as star charts give it: hours and minutes of time.
#pragma once

#include <string>

namespace lunaplan {

// The angle in hours and minutes of time with one decimal, "14h 23.4m" (0 to 24 hours; 360
// degrees is 0h 00.0m).
std::string hoursMinutesText(double degrees);

}  // namespace lunaplan

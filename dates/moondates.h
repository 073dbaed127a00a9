// The dates the Moon is computed for: the day number of the book's Moon arithmetic counts
// calendar days right from 1900-03-01 to 2100-02-28, and no further.
#pragma once

#include <string>

#include "dates/utctime.h"

namespace lunaplan {

inline constexpr UtcTime kFirstMoonDate{1900, 3, 1, 0, 0};
inline constexpr UtcTime kLastMoonDate{2100, 2, 28, 23, 59};

bool withinMoonDates(UtcMinute m);
// "1900-03-01 to 2100-02-28", for messages.
std::string moonDatesText();

}  // namespace lunaplan

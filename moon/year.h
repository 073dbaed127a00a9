// F2's elevation of a schedule, computed in the year its month and day are taken to be in:
// schedules carry no year, so the date nearest to today is meant (dates/nearestyear.h).
#pragma once

#include <string>

#include "dates/nearestyear.h"

namespace lunaplan::moon {

// The elevation text of a station for a schedule, computed in the year of month/day nearest
// to the given day.
template <class P>
std::string elevationTextOn(const CivilDate& today, double latitude, double westLongitude,
                            int month, int day, int time);

// The same for today's date (UTC).
template <class P>
std::string elevationTextToday(double latitude, double westLongitude, int month, int day, int time);

}  // namespace lunaplan::moon

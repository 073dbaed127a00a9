// The year a schedule's month and day are taken to be in: schedules carry no year, so the
// date nearest to today is meant (on 20 December, 2 January is next January).
#pragma once

#include <optional>

#include "dates/utctime.h"

namespace lunaplan {

// The year (today's, the one before or the one after) in which month/day lies nearest to
// today; of two equally near dates the coming one is taken. A month or day past its end runs
// on as toUtcMinute lets it (29 February of a common year is 1 March).
int nearestYear(int month, int day, const CivilDate& today);

// The date and time of month/day hour:minute in the year nearest to today; nothing when it is
// not a real date and time of day in that year (no 29 February in a common year).
std::optional<UtcTime> nearestUtcTime(int month, int day, int hour, int minute,
                                      const CivilDate& today);

}  // namespace lunaplan

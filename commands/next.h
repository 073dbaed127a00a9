// "next": the schedules due from now over the next days, one line each.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/booktimes.h"
#include "plan/stationlookup.h"

namespace lunaplan {

// How long a schedule lasts: one that started less than this before now is still running.
inline constexpr int kScheduleMinutes = 30;

// The schedules of the book due at or after the minute now and before now + days, and those
// still running (started less than kScheduleMinutes before now), in date and time order; with
// a call (in capitals), only that station's, as Stat A or Stat B.
std::vector<DatedSchedule> dueSchedules(const std::vector<Schedule>& book, UtcMinute now, int days,
                                        const std::string& call = "");

// The schedules of the book due at or after the minute now and before now + days, and those
// still running, in date and time order, with both stations' elevations; aligned text or
// tab-separated values (times in ISO 8601 UTC). With a call, only that station's schedules.
template <class P>
std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv, const std::string& call = "");

}  // namespace lunaplan

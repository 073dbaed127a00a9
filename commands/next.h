// "next": the schedules due from now over the next days, one line each.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/booktimes.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// The schedules of the book due at or after the minute now and before now + days, and those
// still running, in date and time order, with both stations' elevations; aligned text or
// tab-separated values (times in ISO 8601 UTC). With a call, only that station's schedules.
// A station's Moon below its horizon, or behind its horizon mask (horizons), is marked down.
std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv, const std::string& call = "",
                        int lengthMinutes = kScheduleMinutes, const HorizonLookup& horizons = {});

}  // namespace lunaplan

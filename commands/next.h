// "next": the schedules due from now over the next days, one line each.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"
#include "commands/stationlookup.h"
#include "commands/utctime.h"

namespace lunaplan {

// The schedules of the book due at or after the minute now and before now + days, in date and
// time order, with both stations' elevations; aligned text or tab-separated values.
template <class P>
std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv);

}  // namespace lunaplan

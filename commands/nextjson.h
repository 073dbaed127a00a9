// "next --json" and "windows --json": the same answers as objects for scripts, with the Moon
// data of the precise Moon.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"
#include "commands/stationlookup.h"
#include "commands/utctime.h"

namespace lunaplan {

// The schedules due at or after now and before now + days, in date and time order, as a JSON
// array: the schedule's fields, both stations' elevation and azimuth (null for a station
// EME.PCH does not hold), the Doppler from A to B when the frequency is a number of MHz and
// both stations are known, and the path loss against perigee.
std::string nextJson(const std::vector<Schedule>& book, UtcMinute now, int days,
                     const StationLookup& stations);

}  // namespace lunaplan

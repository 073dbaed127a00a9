// "next --json" and "windows --json": the same answers as objects for scripts, with the Moon
// data of the precise Moon.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/booktimes.h"
#include "plan/moonwindows.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// The schedules that next lists (due from now over the days, and those still running; with a
// call only that station's), in date and time order, as a JSON array: the schedule's fields,
// both stations' elevation and azimuth (null for a station EME.PCH does not hold), the Doppler
// from A to B when the frequency is a number of MHz and both stations are known, the path
// loss against perigee, and whether the schedule started before now and is still running.
std::string nextJson(const std::vector<Schedule>& book, UtcMinute now, int days,
                     const StationLookup& stations, const std::string& call = "",
                     int lengthMinutes = kScheduleMinutes, const HorizonLookup& horizons = {});

// The common windows of the two calls (in capitals) as a JSON array: start and end (ISO 8601
// UTC), minutes, the highest common elevation and both stations' azimuths at start and end.
// A call the station file does not hold, or no station file, is a data error.
std::string windowsJson(const std::string& call1, const std::string& call2,
                        const WindowSearch& search, const StationLookup& stations);

}  // namespace lunaplan

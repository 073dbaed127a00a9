// The Moon's elevation at both stations of dated schedules from the precise Moon, in degrees
// with one decimal, with the station file read once for all of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plan/booktimes.h"
#include "plan/stationlookup.h"

namespace lunaplan {

// The elevation texts of Stat A and Stat B of each schedule, "-" for a station whose location
// is not known.
template <class P>
std::vector<std::pair<std::string, std::string>> scheduleElevations(
    const std::vector<DatedSchedule>& schedules, const StationLookup& stations);

}  // namespace lunaplan

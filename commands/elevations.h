// The Moon's elevation at both stations of dated schedules from the precise Moon, in degrees
// with one decimal, with the station file read once for all of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/booktimes.h"
#include "plan/stationlookup.h"

namespace lunaplan {

// The Moon counts as up at a station when its elevation, shown with one decimal, is not
// negative (so that "0.0" is never said to be below the horizon).
bool moonUp(double elevationDeg);

// The Moon's elevation in degrees at Stat A and Stat B of a schedule; none for a station whose
// location is not known.
struct PairElevations {
  std::optional<double> a, b;
  // false when the Moon is below the horizon at either station, true when it is up at both,
  // none when a station is not known and the Moon is up at the other.
  std::optional<bool> moonUp() const;
};

// An elevation with one decimal, "-" for a station whose location is not known.
std::string elevationText(const std::optional<double>& elevationDeg);

// The elevations at both stations of each schedule.
std::vector<PairElevations> scheduleElevations(const std::vector<DatedSchedule>& schedules,
                                               const StationLookup& stations);

}  // namespace lunaplan

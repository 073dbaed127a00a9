// The Moon's elevation at both stations of dated schedules from the precise Moon, in degrees
// with one decimal, with the station file read once for all of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/booktimes.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// The Moon counts as up at a station when its elevation, shown with one decimal, is not below
// its horizon (0, or the horizon mask's elevation at the Moon's azimuth) shown so: "0.0" is
// never said to be below the horizon.
bool moonUp(double elevationDeg, double horizonDeg = 0);

// The Moon's elevation in degrees at Stat A and Stat B of a schedule; none for a station whose
// location is not known. Beside each, the elevation of the station's horizon mask at the
// Moon's azimuth; none for a flat horizon.
struct PairElevations {
  std::optional<double> a, b;
  std::optional<double> horizonA = {}, horizonB = {};
  // Each station's Moon below its horizon (false for a station not known).
  bool downA() const;
  bool downB() const;
  // false when the Moon is below the horizon at either station, true when it is up at both,
  // none when a station is not known and the Moon is up at the other.
  std::optional<bool> moonUp() const;
};

// An elevation with one decimal, "-" for a station whose location is not known.
std::string elevationText(const std::optional<double>& elevationDeg);

// The elevations at both stations of each schedule, and the masks' elevations of the stations
// that horizons gives a usable mask (none: every horizon flat; a malformed record counts as
// none, as a listing goes on without it).
std::vector<PairElevations> scheduleElevations(const std::vector<DatedSchedule>& schedules,
                                               const StationLookup& stations,
                                               const HorizonLookup& horizons = {});

}  // namespace lunaplan

// The coming days as the field's monthly tables give them, one a UTC day: the Moon at 00:00
// UTC, and for a pair of stations the minutes of common window in the day and the highest
// common elevation.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"
#include "sky/moondata.h"

namespace lunaplan {

struct ForecastDay {
  UtcMinute start = 0;  // 00:00 UTC of the day
  sky::MoonSky moon;    // at that minute
  int windowMinutes = 0;
  std::optional<double> highest;  // the highest common elevation of the day's windows
};

// The days from the UTC day of now on; the window minutes and heights with a pair of
// stations (the Moon at 0 degrees or higher at both, and above each one's horizon mask), none
// without.
std::vector<ForecastDay> forecastDays(
    UtcMinute now, int days, const std::optional<std::pair<StationPosition, StationPosition>>& pair,
    const sky::HorizonMask& horizonA = {}, const sky::HorizonMask& horizonB = {});

}  // namespace lunaplan

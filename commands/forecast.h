// "forecast": the coming days as the field's monthly tables give them, one line a UTC day: the
// Moon's declination, distance and distance term at 00:00 UTC with the sky temperature behind
// it and the degradation at a frequency, its distance from the Sun, and for a pair of stations
// the minutes of common window in the day, the highest common elevation and the lowest
// degradation of their path then; the three best days marked.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"
#include "sky/pathquality.h"

namespace lunaplan {

struct ForecastRequest {
  UtcMinute now = 0;  // the first day is the UTC day of now
  int days = 30;
  std::vector<std::string> calls;       // none or two, in capitals
  sky::HorizonMask horizonA, horizonB;  // of the two calls; empty: a flat horizon
  bool json = false;
};

// The pair of stations of the request's two calls, or none without calls; a call EME.PCH does
// not hold with a usable location, or no EME.PCH when calls are given, is a data error.
std::optional<std::pair<StationPosition, StationPosition>> forecastPair(
    const ForecastRequest& request, const StationLookup& stations);

// Aligned text (weekends, Sun noise and the best days marked) or a JSON array, for the pair,
// under the sky conditions of the frequency.
std::string forecastReport(const ForecastRequest& request,
                           const std::optional<std::pair<StationPosition, StationPosition>>& pair,
                           const sky::SkyConditions& sky);

}  // namespace lunaplan

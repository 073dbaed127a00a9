// "forecast": the coming days as the field's monthly tables give them, one line a UTC day: the
// Moon's declination, distance and path loss at 00:00 UTC, its distance from the Sun, and for
// a pair of stations the minutes of common window in the day and the highest common elevation.
#pragma once

#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"

namespace lunaplan {

struct ForecastRequest {
  UtcMinute now = 0;  // the first day is the UTC day of now
  int days = 30;
  std::vector<std::string> calls;       // none or two, in capitals
  sky::HorizonMask horizonA, horizonB;  // of the two calls; empty: a flat horizon
  bool json = false;
};

// Aligned text (weekends and Sun noise marked) or a JSON array; a call EME.PCH does not hold
// with a usable location, or no EME.PCH when calls are given, is a data error.
std::string forecastReport(const ForecastRequest& request, const StationLookup& stations);

}  // namespace lunaplan

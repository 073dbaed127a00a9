// "moon": the Moon data of one or two stations at one minute, for a person (aligned text) or a
// script (one JSON object).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/pathquality.h"

namespace lunaplan {

struct MoonRequest {
  std::vector<std::string> calls;  // one or two, in capitals
  UtcMinute at = 0;
  std::optional<double> freqMhz;
  bool json = false;
};

// The report; a call EME.PCH does not hold with a usable location, or no EME.PCH, is a data
// error. With the sky conditions of the request's frequency (none: a frequency outside the sky
// map's) also the sky temperatures and the degradations.
std::string moonReport(const MoonRequest& request, const StationLookup& stations,
                       const sky::SkyConditions* sky = nullptr);

}  // namespace lunaplan

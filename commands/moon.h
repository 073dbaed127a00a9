// "moon": the Moon data of one or two stations at one minute, for a person (aligned text) or a
// script (one JSON object).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"

namespace lunaplan {

struct MoonRequest {
  std::vector<std::string> calls;  // one or two, in capitals
  // Beside the calls: each station's horizon mask (empty, or missing, for a flat horizon).
  std::vector<sky::HorizonMask> horizons;
  UtcMinute at = 0;
  std::optional<double> freqMhz;
  bool json = false;
};

// The report; a call EME.PCH does not hold with a usable location, or no EME.PCH, is a data
// error.
std::string moonReport(const MoonRequest& request, const StationLookup& stations);

}  // namespace lunaplan

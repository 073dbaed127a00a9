// "moon": the Moon data of one or two stations at one minute, for a person (aligned text) or a
// script (one JSON object).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"
#include "sky/pathquality.h"

namespace lunaplan {

struct MoonRequest {
  std::vector<std::string> calls;  // one or two, in capitals
  // Beside the calls: each station's horizon mask (empty, or missing, for a flat horizon).
  std::vector<sky::HorizonMask> horizons;
  UtcMinute at = 0;
  std::optional<double> freqMhz;
  bool json = false;
};

// The stations of the request's calls, in order; a call EME.PCH does not hold with a usable
// location, or no EME.PCH, is a data error.
std::vector<StationPosition> moonStations(const MoonRequest& request,
                                          const StationLookup& stations);

// The report for the stations. With the sky conditions of the request's frequency (none: no
// frequency, or one outside the sky map's) also the sky temperatures and the degradations.
std::string moonReport(const MoonRequest& request, const std::vector<StationPosition>& where,
                       const sky::SkyConditions* sky = nullptr);

}  // namespace lunaplan

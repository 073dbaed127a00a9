// "windows": when two stations both see the Moon over the next days.
#pragma once

#include <string>

#include "plan/moonwindows.h"
#include "plan/stationlookup.h"

namespace lunaplan {

// The windows of the two calls (already in capitals) as aligned text or tab-separated values;
// a call the station file does not hold, or a station file that cannot be read, is a data
// error.
template <class P>
std::string windowsListing(const std::string& call1, const std::string& call2,
                           const WindowSearch& search, const StationLookup& stations, bool tsv);

}  // namespace lunaplan

// How a subcommand that needs a station's location says that it has none: a call that EME.PCH
// does not hold, or holds with a record that is no location.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "commands/problemsseen.h"
#include "plan/stationlookup.h"

namespace lunaplan {

// "QX9NTH not usable: EME.PCH line 17: the latitude \"95.00 N\" is more than 90 degrees"
std::string notUsableText(const std::string& call, const std::string& problem);

// The position of the call, or a data error: "unknown call QX9ZZZ: no location in EME.PCH",
// or the call not usable with the problem of its record.
const StationPosition& requireStation(const std::optional<StationPosition>& at,
                                      const std::string& problem, const std::string& call);

// Remembers the first station found not usable through a lookup, for a listing that shows
// such a station without elevations and says why once on standard error.
class UnusableStations {
 public:
  // The lookup, noting every problem it meets.
  StationLookup watch(const StationLookup& lookup);
  // The line for standard error, "PROGRAM: QX9NTH not usable: ...\n" (with "(and 2 more
  // stations)" when there are more), or nothing.
  std::string report(const char* program) const;

 private:
  ProblemsSeen seen_;
};

}  // namespace lunaplan

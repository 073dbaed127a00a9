// Where the subcommands get the stations' locations from: a set of calls in, the coordinates
// of those the station file knows out, in one pass over the file.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace lunaplan {

// Latitude north positive, longitude west positive, in decimal degrees.
struct StationPosition {
  double latitude = 0;
  double westLongitude = 0;
};

struct StationPositions {
  bool fileRead = false;                         // false when the station file could not be opened
  std::string error;                             // the reason, when it could not
  std::map<std::string, StationPosition> found;  // by call, for the calls it holds
};

using StationLookup = std::function<StationPositions(const std::set<std::string>& calls)>;

}  // namespace lunaplan

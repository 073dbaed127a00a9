// Where the subcommands get the stations' locations from: the calls they will ask about go in,
// read from the station file in one pass, and the two stations of each schedule come out as
// the F2 request would find them.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace lunaplan {

// Latitude north positive, longitude west positive, in decimal degrees.
struct StationPosition {
  double latitude = 0;
  double westLongitude = 0;
};

// A station without a position whose record is there but is no location has its problem:
// "EME.PCH line 17: the latitude \"95.00 N\" is more than 90 degrees".
struct StationPair {
  std::optional<StationPosition> a;
  std::optional<StationPosition> b;
  std::string problemA = {}, problemB = {};
};

struct StationPositions {
  bool fileFound = false;  // false when there is no station file
  // The locations of two calls of one schedule; each unknown one is left empty.
  std::function<StationPair(const std::string& callA, const std::string& callB)> pair;
};

using StationLookup = std::function<StationPositions(const std::set<std::string>& calls)>;

}  // namespace lunaplan

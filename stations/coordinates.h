// Station coordinates read from EME.PCH for the Moon's elevation: the coordinate-line
// parser, the record rules, and the searches over the file. This is the only reader of
// coordinates in the program; every feature that needs a station's location uses it.
//
// The search skips the three heading lines and reads the records that follow, three lines
// each (a record cut short by the end of the file reads its missing lines as empty). Of a
// record it takes:
//   - the call: the first 10 characters of the call line, one leading blank dropped, cut at
//     the first blank (so the personals fall away; "" for an empty or blank line);
//   - the latitude and longitude, each from parseCoordinateLine. A record is unusable when
//     either line has 3 characters or fewer or does not parse (or gives a number beyond
//     1e30, which the Moon computation cannot hold). A latitude with hemisphere
//     character "S" is negated, a longitude with "E" is negated (west is positive).
// Calls are compared exactly: case-sensitive, blanks included.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/datadir.h"

namespace lunaplan {

// A coordinate line read as a number and the character that followed it.
struct CoordinateLine {
  double value = 0;
  char hemisphere = 0;
};

// Parses a latitude or longitude line. Blanks are deleted one position at a time (the
// character that moves into a deleted blank's place is not tested for being a blank), and the
// text is cut after the first E, N, S or W. The last character left is the hemisphere
// character, whatever it is; the text before it must be a whole number: leading blanks, an
// optional sign, digits, optionally a point and digits, optionally E or e and a whole number.
// So "40.96 N" gives 40.96 and 'N', "40.96" gives 40.9 and '6', "40.96  N" fails.
std::optional<CoordinateLine> parseCoordinateLine(std::string_view line);

// The call of a record as the coordinate search takes it (first 10 characters of the line).
std::string recordCall(std::string_view callLine);

// Latitude (north positive) and longitude (west positive) in decimal degrees.
struct StationCoordinates {
  double latitude = 0;
  double westLongitude = 0;
  bool operator==(const StationCoordinates& o) const {
    return latitude == o.latitude && westLongitude == o.westLongitude;
  }
};

// The coordinates of a record from its latitude and longitude lines; none when unusable.
std::optional<StationCoordinates> recordCoordinates(std::string_view latitudeLine,
                                                    std::string_view longitudeLine);

// The coordinates of the two stations of a schedule, as F2 finds them: records are read until
// two matches are counted (a record that matches both calls counts twice) or the file ends;
// each usable record of call A sets A, each of call B sets B, a later one replacing an earlier.
// So with two records of A before any of B the search ends after the second one and B stays
// unknown. A missing or unopenable EME.PCH gives neither; a read error is fatal (IoError).
struct PairCoordinates {
  std::optional<StationCoordinates> a;
  std::optional<StationCoordinates> b;
};
PairCoordinates findStationPair(const DataDir& dir, const std::string& callA,
                                const std::string& callB);

// The usable records of many calls, found in one pass over EME.PCH, for listings that need
// the coordinates of many schedules. pair() gives exactly what findStationPair would give
// for the two calls (both must be among the calls indexed).
class StationIndex {
 public:
  // The same result as findStationPair(dir, callA, callB).
  PairCoordinates pair(const std::string& callA, const std::string& callB) const;
  // The coordinates F2 shows for the call when the other station of the line is not stored.
  std::optional<StationCoordinates> station(const std::string& call) const;

 private:
  friend StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls);
  struct Match {
    long record;  // the record's position in the file, from 0
    StationCoordinates where;
  };
  std::unordered_map<std::string, std::vector<Match>> matches_;
};

// Reads EME.PCH once and keeps the usable records of the given calls.
StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls);

}  // namespace lunaplan

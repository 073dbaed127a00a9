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
// Calls are compared exactly: case-sensitive, blanks included. That is the book's reading,
// which F2 keeps; the subcommands and the Moon data box take the strict one (checkedLocation).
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

// The strict reading of a record's location, for the subcommands and the Moon data box, which
// steer dishes and plan by it: each line a number of degrees (digits, optionally a point and
// digits; no sign, no exponent), then its hemisphere letter (N or S for the latitude, E or W
// for the longitude, in capitals or small letters), with blanks before, between and after;
// the latitude at most 90 and the longitude at most 180 degrees. F2 keeps the book's reading
// (recordCoordinates). When the location is refused, badLine says which line (1 the
// latitude, 2 the longitude) and problem why: the latitude "95.00 N" is more than 90 degrees.
struct CheckedLocation {
  std::optional<StationCoordinates> where;
  int badLine = 0;
  std::string problem;
};
CheckedLocation checkedLocation(std::string_view latitudeLine, std::string_view longitudeLine);

// Which reading a search takes a record's location by.
enum class Reading {
  kBook,    // the book's (F2): a record it cannot read is passed over
  kStrict,  // checkedLocation: a refused record is passed over too, and gives the reason
};

// The coordinates of the two stations of a schedule, as F2 finds them: records are read until
// two matches are counted (a record that matches both calls counts twice) or the file ends;
// each usable record of call A sets A, each of call B sets B, a later one replacing an earlier.
// So with two records of A before any of B the search ends after the second one and B stays
// unknown. A missing or unopenable EME.PCH gives neither; a read error is fatal (IoError).
// With the strict reading a station for which the search finds no usable record but met a
// refused one has the reason of the first refused one, "EME.PCH line 17: the latitude ...".
struct PairCoordinates {
  std::optional<StationCoordinates> a;
  std::optional<StationCoordinates> b;
  // Why a station has no coordinates though it has a record; empty otherwise.
  std::string problemA = {}, problemB = {};
};
PairCoordinates findStationPair(const DataDir& dir, const std::string& callA,
                                const std::string& callB, Reading reading = Reading::kBook);

// The records of many calls, found in one pass over EME.PCH, for listings that need
// the coordinates of many schedules. pair() gives exactly what findStationPair would give
// for the two calls (both must be among the calls indexed).
class StationIndex {
 public:
  // A record of one of the calls, as the reading takes it.
  struct Match {
    long record;  // the record's position in the file, from 0
    std::optional<StationCoordinates> where;
    std::string problem;  // strict reading: why where is empty
  };

  // The same result as findStationPair(dir, callA, callB) with the index's reading.
  PairCoordinates pair(const std::string& callA, const std::string& callB) const;
  // The coordinates F2 shows for the call when the other station of the line is not stored.
  std::optional<StationCoordinates> station(const std::string& call) const;

 private:
  friend StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls,
                                    Reading reading);
  std::unordered_map<std::string, std::vector<Match>> matches_;
};

// Reads EME.PCH once and keeps the records of the given calls that the reading counts.
StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls,
                           Reading reading = Reading::kBook);

}  // namespace lunaplan

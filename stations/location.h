// Location entry: a new station typed as a call and a Maidenhead grid square, or a call, a
// latitude and a longitude, appended to the station file with the personals given on F9.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// Menu choice 6: the entry box, its three fields, and the station stored or the error shown.
// F9 on any field gives personals for the call of the Call Entry window.
void enterLocation(Console& con, DataDir& dir, const std::string& call);

// Signed decimal degrees, north and east positive.
struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// The two lines of a location in the station file, such as "40.96 N" and "85.58 W".
struct LocationLines {
  std::string latitude;
  std::string longitude;
  bool operator==(const LocationLines& o) const {
    return latitude == o.latitude && longitude == o.longitude;
  }
};

// True when a second field is taken for a grid square: at least two characters, the first two
// letters A to R.
bool looksLikeGridSquare(const std::string& text);
// A square of 4 or 5 characters completed to 6 with subsquare EE; other lengths unchanged.
std::string completeGridSquare(const std::string& square);
// Six characters: field letters A-R, square digits 0-9, subsquare letters A-X.
bool validGridSquare(const std::string& square);
// The south-west corner of the subsquare of a valid six-character square.
GeoPoint gridToLocation(const std::string& square);
// The lines of a grid square as typed (4, 5 or 6 characters), or nothing when it is invalid.
std::optional<LocationLines> gridSquareLines(const std::string& typed);

// The absolute value to two decimals, halves up, then " N"/" S" or " E"/" W".
std::string latitudeLine(double latitude);
std::string longitudeLine(double longitude);

// "degrees.minutes" as decimal degrees to two decimals ("43.33" gives "43.55"); an empty
// part counts as 0.
std::string degreesMinutesToDecimal(const std::string& text);

// A whole text as a number: leading blanks, a sign, digits, a point with digits, an exponent.
std::optional<double> parseLocationNumber(const std::string& text);

// The lines of a typed latitude and longitude (decimal degrees or degrees and minutes, each
// ended by its hemisphere letter), or nothing when either is refused.
std::optional<LocationLines> typedLocationLines(std::string latitude, std::string longitude);

}  // namespace lunaplan

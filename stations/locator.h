// Maidenhead locators of the field's call lists and listings. The location entry's grid
// square (stations/location.h) stands for the south-west corner of its subsquare; a locator
// here stands for the centre of its square, as a call list means it.
#pragma once

#include <string>
#include <string_view>

#include "stations/location.h"

namespace lunaplan {

// 4 or 6 characters, in capitals or small letters: field letters A-R, square digits 0-9,
// subsquare letters A-X.
bool validLocator(std::string_view locator);

// The centre of a valid locator's square (4 characters: the square of 2 by 1 degrees; 6: the
// subsquare of 5 by 2.5 minutes), north and east positive.
GeoPoint locatorCentre(std::string_view locator);

// The six-character locator of a position (north and east positive) in capitals. Positions
// are stored to two decimals, so a position up to 0.005 degree south or west of a boundary is
// taken as on it: a station stored from a grid square, whose corner was rounded down, keeps
// its square. Latitude 90 and longitude 180 count in the last square.
std::string maidenheadLocator(double latitude, double eastLongitude);

}  // namespace lunaplan

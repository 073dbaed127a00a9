// Where a station stands: geodetic latitude and longitude on the WGS84 ellipsoid and the
// height above it, and the same place as a geocentric vector for the Moon computation.
#pragma once

namespace lunaplan::sky {

struct Station {
  double latitudeDeg = 0;       // north positive
  double longitudeEastDeg = 0;  // east positive
  double heightM = 0;           // above the WGS84 ellipsoid
};

// The station prepared once for many instants: its geocentric position in the terrestrial
// frame (ITRS, polar motion neglected) from ERFA's WGS84 conversion, its zenith, and its
// angles.
struct Site {
  Station station;
  double latitudeRad = 0;
  double longitudeRad = 0;
  double itrsKm[3] = {0, 0, 0};
  double upItrs[3] = {0, 0, 1};  // the unit normal to the ellipsoid there, the local zenith
};

Site siteOf(const Station& s);

}  // namespace lunaplan::sky

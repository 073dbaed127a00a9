// The geocentric Moon over a period, for the many instants of a search: ERFA's Moon and the
// IAU 2006/2000A Earth orientation are computed at nodes and interpolated in between. The
// Moon's nodes stand every 6 hours on the UTC clock (so a leap second, always at the end of
// a UTC day, falls on a node), with its position and velocity joined by cubic Hermite
// curves; the orientation's nodes stand every 4 days, the bias-precession-nutation matrix and
// the equation of the origins joined by 4-point Lagrange curves; the Earth rotation angle is
// computed at every instant. Against geocentricMoon the result differs by less than 0.0001
// degree (0.00001 in elevation), 30 m and 0.005 m/s (tested), for about a microsecond per instant.
//
// The table is a plain value: built once, read only, nothing shared.
#pragma once

#include <vector>

#include "sky/moonposition.h"

namespace lunaplan::sky {

class MoonEphemeris {
 public:
  // Covers [from, until]; an instant outside is computed afresh by geocentricMoon.
  MoonEphemeris(UtcInstant from, UtcInstant until);

  GeocentricMoon at(UtcInstant t) const;

  // The Moon seen from the prepared station.
  MoonPosition position(UtcInstant t, const Site& site) const { return moonFromSite(at(t), site); }

  static constexpr double kMoonNodeSeconds = 6 * 3600.0;
  static constexpr double kOrientationNodeDays = 4.0;

 private:
  struct MoonNode {
    double unixSeconds;
    JulianDate tt;
    double positionKm[3];   // GCRS
    double velocityKmS[3];  // GCRS, per second of TT
  };
  struct OrientationNode {
    double ttDays;  // since the first orientation node
    double gcrsToDate[3][3];
    double equationOfOriginsRad;
  };

  std::vector<MoonNode> moon_;
  JulianDate orientationStart_;
  std::vector<OrientationNode> orientation_;
};

}  // namespace lunaplan::sky

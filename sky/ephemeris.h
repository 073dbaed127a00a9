// The geocentric Moon over a period, for the many instants of a search: ERFA's Moon and the
// Earth's orientation are computed at nodes and interpolated in between.
//
// The Moon's nodes stand at 00:00 UTC of every day (so a leap second, always at the end of a
// UTC day, falls on a node). Between two nodes its position and velocity follow the Hermite
// curve of degree 7 through the positions and velocities of four nodes, the two of the day
// and one on either side: against eraMoon98 itself it stays within metres and millimetres a
// second. The orientation's nodes (sky/orientation.h) stand 2 days apart, the
// bias-precession-nutation matrix and the equation of the origins joined by 6-point Lagrange
// curves, which follow the nutation's terms of a week and more to a few microarcseconds; the
// Earth rotation angle is ERFA's at the day's node, advanced at its rate. Against
// geocentricMoon the result differs by less than 0.0001 degree (0.00001 in elevation), 30 m
// and 0.005 m/s (tested).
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

  static constexpr double kMoonNodeSeconds = 86400.0;
  static constexpr double kOrientationNodeDays = 2.0;

 private:
  // The Moon over one day, from its node: the Newton form of the Hermite curve in days of TT
  // from the day's node (abscissae z, coefficients of the position in km).
  struct MoonDay {
    double unixSeconds;       // the day's node
    JulianDate tt;            // its TT
    double earthRotationRad;  // its Earth rotation angle
    double z[8];
    double coefficientKm[3][8];
  };
  struct OrientationNode {
    double ttDays;  // since the first orientation node
    double gcrsToDate[3][3];
    double equationOfOriginsRad;
  };

  std::vector<MoonDay> days_;
  double lastSeconds_ = 0;  // the end of the last day
  JulianDate orientationStart_;
  std::vector<OrientationNode> orientation_;
};

}  // namespace lunaplan::sky

/*
 * Turns a Moon given in the frame of date into GCRS vectors, so that it can be compared with
 * directions fixed among the stars.
 */
#include "sky/moonstate.h"

#include <erfa.h>

#include <cmath>

namespace lunaplan::sky {

namespace {

// A vector of the frame of date turned back into the GCRS by the transposed
// bias-precession-nutation matrix.
Vector3 toGcrs(const GeocentricMoon& moon, const double ofDate[3]) {
  double m[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = moon.gcrsToDate[i][j];
  }
  double v[3] = {ofDate[0], ofDate[1], ofDate[2]};
  Vector3 out;
  eraTrxp(m, v, out.data());
  return out;
}

}  // namespace

MoonState moonState(const GeocentricMoon& moon) {
  return {toGcrs(moon, moon.positionKm), toGcrs(moon, moon.velocityKmS)};
}

// The station's own motion is subtracted before the turn, so the velocity includes the Earth's
// rotation.
MoonState moonState(const GeocentricMoon& moon, const Site& site) {
  const MoonFromSiteVectors ofDate = moonFromSiteVectors(moon, site);
  return {toGcrs(moon, ofDate.positionKm), toGcrs(moon, ofDate.velocityKmS)};
}

Vector3 directionOf(const MoonState& state) {
  const Vector3& p = state.positionKm;
  const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  // A zero length, or one that is not a number, gives the zero vector instead of a division.
  if (!(r > 0)) return {0, 0, 0};
  return {p[0] / r, p[1] / r, p[2] / r};
}

}  // namespace lunaplan::sky

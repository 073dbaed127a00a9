#include "sky/moonstate.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace lunaplan::sky {

namespace {

// The Earth's rotation rate in radians per second (as ERFA's eraPvtob takes it).
constexpr double kEarthRotationRadS = 1.00273781191135448 * ERFA_D2PI / ERFA_DAYSEC;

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

MoonState moonState(const GeocentricMoon& moon, const Site& site) {
  // The station in the frame of date, turned by the sidereal time and moving with the Earth.
  const double c = std::cos(moon.siderealTimeRad), s = std::sin(moon.siderealTimeRad);
  const double* x = site.itrsKm;
  const double station[3] = {c * x[0] - s * x[1], s * x[0] + c * x[1], x[2]};
  const double stationVelocity[3] = {-kEarthRotationRadS * station[1],
                                     kEarthRotationRadS * station[0], 0};
  double rho[3], rhoRate[3];
  for (int i = 0; i < 3; ++i) {
    rho[i] = moon.positionKm[i] - station[i];
    rhoRate[i] = moon.velocityKmS[i] - stationVelocity[i];
  }
  return {toGcrs(moon, rho), toGcrs(moon, rhoRate)};
}

Vector3 directionOf(const MoonState& state) {
  const Vector3& p = state.positionKm;
  const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  if (!(r > 0)) return {0, 0, 0};
  return {p[0] / r, p[1] / r, p[2] / r};
}

}  // namespace lunaplan::sky

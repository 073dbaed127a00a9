#include "sky/sunseparation.h"

#include <erfa.h>
#include <erfam.h>

#include "sky/moonsky.h"

namespace lunaplan::sky {

namespace {

// The Moon's direction in the GCRS: its position of date turned back by the transposed
// bias-precession-nutation matrix.
std::array<double, 3> moonInGcrs(const GeocentricMoon& moon) {
  double position[3] = {moon.positionKm[0], moon.positionKm[1], moon.positionKm[2]};
  double gcrs[3];
  double toDate[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) toDate[i][j] = moon.gcrsToDate[i][j];
  }
  eraTrxp(toDate, position, gcrs);
  return {gcrs[0], gcrs[1], gcrs[2]};
}

double separationDeg(std::array<double, 3> a, std::array<double, 3> b) {
  return eraSepp(a.data(), b.data()) * ERFA_DR2D;
}

}  // namespace

double sunSeparationDeg(const GeocentricMoon& moon) {
  return separationDeg(moonInGcrs(moon), sunDirection(moon.time.tt.jd1, moon.time.tt.jd2));
}

double sunSeparationDeg(const GeocentricMoon& moon, const SunEphemeris& sun) {
  return separationDeg(moonInGcrs(moon), sun.direction(moon.time.tt));
}

}  // namespace lunaplan::sky

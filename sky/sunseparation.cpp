#include "sky/sunseparation.h"

#include <erfa.h>
#include <erfam.h>

#include "sky/moonsky.h"

namespace lunaplan::sky {

double sunSeparationDeg(const GeocentricMoon& moon) {
  // The Moon's position is of date; the transposed bias-precession-nutation matrix turns it
  // back into the GCRS, where the Sun's direction is given.
  double position[3] = {moon.positionKm[0], moon.positionKm[1], moon.positionKm[2]};
  double gcrs[3];
  double toDate[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) toDate[i][j] = moon.gcrsToDate[i][j];
  }
  eraTrxp(toDate, position, gcrs);
  std::array<double, 3> sun = sunDirection(moon.time.tt.jd1, moon.time.tt.jd2);
  return eraSepp(gcrs, sun.data()) * ERFA_DR2D;
}

}  // namespace lunaplan::sky

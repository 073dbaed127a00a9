/*
 * Builds the rotation from the GCRS to the frame of date and derives the equation of the origins
 * from it.
 */
#include "sky/orientation.h"

#include <erfa.h>
#include <erfam.h>

namespace lunaplan::sky {

void gcrsToDateMatrix(const JulianDate& tt, double gcrsToDate[3][3]) {
  double gamb = 0, phib = 0, psib = 0, epsa = 0;
  eraPfw06(tt.jd1, tt.jd2, &gamb, &phib, &psib, &epsa);
  double dpsi = 0, deps = 0;
  eraNut00b(tt.jd1, tt.jd2, &dpsi, &deps);
  // The nutation scaled to the IAU 2006 precession, as eraNut06a scales 2000A.
  const double t = ((tt.jd1 - ERFA_DJ00) + tt.jd2) / ERFA_DJC;
  const double fj2 = -2.7774e-6 * t;
  dpsi *= 1.0 + 0.4697e-6 + fj2;
  deps *= 1.0 + fj2;
  // Nutation enters as additions to the precession angles in longitude and obliquity.
  eraFw2m(gamb, phib, psib + dpsi, epsa + deps, gcrsToDate);
}

// Pass the matrix of the same date: the pole's x and y are read from it.
double equationOfOriginsRad(const JulianDate& tt, const double gcrsToDate[3][3]) {
  double m[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = gcrsToDate[i][j];
  }
  double x = 0, y = 0;
  eraBpn2xy(m, &x, &y);
  return eraEors(m, eraS06(tt.jd1, tt.jd2, x, y));
}

}  // namespace lunaplan::sky

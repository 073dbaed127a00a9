#include "sky/moonsky.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/orientation.h"
#include "sky/pathfigures.h"

namespace lunaplan::sky {

std::array<double, 3> sunDirection(double tt1, double tt2) {
  double pvh[2][3], pvb[2][3];
  eraEpv00(tt1, tt2, pvh, pvb);
  // The Sun from the Earth (AU), and the Sun's own motion about the barycentre (AU a day).
  double sun[3], sunVelocity[3];
  eraSxp(-1.0, pvh[0], sun);
  eraPmp(pvb[1], pvh[1], sunVelocity);
  // The light left the Sun some eight minutes before: where the Sun stood then.
  const double lightDays = eraPm(sun) / ERFA_DC;
  double seen[3];
  eraPpsp(sun, -lightDays, sunVelocity, seen);
  double distance = 0, natural[3];
  eraPn(seen, &distance, natural);
  // The Earth's motion about the barycentre shifts every direction by up to 20 arcseconds.
  double v[3];
  eraSxp(1.0 / ERFA_DC, pvb[1], v);
  const double bm1 = std::sqrt(1.0 - eraPdp(v, v));
  double apparent[3];
  eraAb(natural, v, distance, bm1, apparent);
  return {apparent[0], apparent[1], apparent[2]};
}

MoonSky moonSky(double tt1, double tt2) {
  return moonSky(tt1, tt2, sunDirection(tt1, tt2));
}

MoonSky moonSky(double tt1, double tt2, const std::array<double, 3>& sunGcrs) {
  double pv[2][3];
  eraMoon98(tt1, tt2, pv);
  double distanceAu = 0, moon[3];
  eraPn(pv[0], &distanceAu, moon);
  MoonSky out;
  out.distanceKm = distanceAu * ERFA_DAU / 1000.0;
  out.distanceLossDb = distanceLossDb(out.distanceKm, out.distanceKm);

  // Of date: the GCRS direction turned by bias, precession and nutation.
  double npb[3][3], ofDate[3];
  gcrsToDateMatrix(JulianDate{tt1, tt2}, npb);
  eraRxp(npb, moon, ofDate);
  double ra = 0, dec = 0;
  eraC2s(ofDate, &ra, &dec);
  out.raDeg = eraAnp(ra) * ERFA_DR2D;
  out.decDeg = dec * ERFA_DR2D;

  std::array<double, 3> sun = sunGcrs;
  out.sunSeparationDeg = eraSepp(moon, sun.data()) * ERFA_DR2D;
  double centre[3];
  eraS2c(kGalacticCentreRaDeg * ERFA_DD2R, kGalacticCentreDecDeg * ERFA_DD2R, centre);
  out.galacticCentreSeparationDeg = eraSepp(moon, centre) * ERFA_DR2D;
  return out;
}

}  // namespace lunaplan::sky

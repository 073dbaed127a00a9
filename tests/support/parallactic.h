// An independent reference for the polarisation figures: the parallactic angle by ERFA, from
// the Moon's azimuth and elevation turned into its hour angle and declination (eraAe2hd),
// then the astronomers' angle between the directions to the celestial pole and to the zenith
// (eraHd2pa, Meeus 14.1: positive when the Moon stands west of the meridian).
#pragma once

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace lunaplan::test {

inline double parallacticAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg) {
  double hourAngle = 0, declination = 0;
  eraAe2hd(azimuthDeg * ERFA_DD2R, elevationDeg * ERFA_DD2R, latitudeDeg * ERFA_DD2R, &hourAngle,
           &declination);
  return eraHd2pa(hourAngle, declination, latitudeDeg * ERFA_DD2R) * ERFA_DR2D;
}

// How far apart two angles of a linear polarisation are, which is the same turned by 180
// degrees: -90 to 90.
inline double linearDifferenceDeg(double a, double b) {
  return std::remainder(a - b, 180.0);
}

}  // namespace lunaplan::test

// The Moon from libnova's precise lunar theory (ELP 2000-82B), to check the series and the
// ERFA Moon against.
#pragma once

#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/parallax.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/transform.h>

#include <cmath>

namespace lunaplan::moon {

struct Sample {
  int year, month, day, time;
  double latitude, westLongitude;
};

// Topocentric altitude of the Moon's centre in degrees, no refraction.
inline double preciseAltitude(const Sample& s) {
  ln_date date{s.year, s.month, s.day, s.time / 100, s.time % 100, 0.0};
  double jd = ln_get_julian_day(&date);
  double jde = ln_get_jde(jd);
  ln_equ_posn j2000, ofDate;
  ln_get_lunar_equ_coords(jde, &j2000);
  ln_get_equ_prec(&j2000, jde, &ofDate);
  ln_lnlat_posn observer{-s.westLongitude, s.latitude};
  ln_equ_posn parallax;
  ln_get_parallax(&ofDate, ln_get_lunar_earth_dist(jde) / 149597870.7, &observer, 0, jd, &parallax);
  ln_equ_posn topocentric{ofDate.ra + parallax.ra, ofDate.dec + parallax.dec};
  ln_hrz_posn horizon;
  ln_get_hrz_from_equ(&topocentric, &observer, jd, &horizon);
  return horizon.alt;
}

// The Moon from a station at a UTC instant (Julian date), computed independently of ERFA:
// ELP 2000-82B for the geocentric Moon (mean ecliptic and equinox of J2000), libnova's
// precession, nutation and apparent sidereal time, WGS84 for the station, UT1 taken as UTC
// and TT as UTC + TAI-UTC + 32.184 s.
struct PreciseTopocentric {
  double azimuthDeg;  // from north through east
  double elevationDeg;
  double distanceKm;
  double rangeRateMs;
};

// TAI - UTC from 2000 on (the leap seconds of 2005, 2008, 2012, 2015 and 2016).
inline double taiMinusUtc(double jdUtc) {
  const double kSteps[][2] = {
      {2453736.5, 33}, {2454832.5, 34}, {2456109.5, 35}, {2457204.5, 36}, {2457754.5, 37}};
  double delta = 32;
  for (const auto& step : kSteps) {
    if (jdUtc >= step[0]) delta = step[1];
  }
  return delta;
}

struct PreciseVector {
  double x, y, z;
};

// The geocentric Moon in the frame of the true equator and equinox of date (km), and the
// apparent sidereal time at Greenwich (radians).
struct PreciseGeocentric {
  PreciseVector moonKm;
  double siderealRad;
};

inline PreciseGeocentric preciseGeocentric(double jdUtc) {
  constexpr double kRad = M_PI / 180;
  const double jde = jdUtc + (taiMinusUtc(jdUtc) + 32.184) / 86400;
  ln_rect_posn ecl;
  ln_get_lunar_geo_posn(jde, &ecl, 0);
  // Ecliptic of J2000 to the equator of J2000.
  const double eps0 = 23.4392911 * kRad;
  const double x = ecl.X, y = ecl.Y * std::cos(eps0) - ecl.Z * std::sin(eps0),
               z = ecl.Y * std::sin(eps0) + ecl.Z * std::cos(eps0);
  const double distance = std::sqrt(x * x + y * y + z * z);
  ln_equ_posn j2000{std::atan2(y, x) / kRad, std::asin(z / distance) / kRad}, mean;
  ln_get_equ_prec(&j2000, jde, &mean);
  // Nutation of the equatorial place, to first order.
  ln_nutation nut;
  ln_get_nutation(jde, &nut);
  const double a = mean.ra * kRad, d = mean.dec * kRad, e = (nut.ecliptic + nut.obliquity) * kRad;
  const double dpsi = nut.longitude * kRad, deps = nut.obliquity * kRad;
  const double ra = a + (std::cos(e) + std::sin(e) * std::sin(a) * std::tan(d)) * dpsi -
                    std::cos(a) * std::tan(d) * deps;
  const double dec = d + std::sin(e) * std::cos(a) * dpsi + std::sin(a) * deps;
  return {{distance * std::cos(dec) * std::cos(ra), distance * std::cos(dec) * std::sin(ra),
           distance * std::sin(dec)},
          ln_get_apparent_sidereal_time(jdUtc) * 15 * kRad};
}

// The station-to-Moon vector in the station's frame: east, north, up in km.
inline PreciseVector preciseLocal(const PreciseGeocentric& g, double latitudeDeg,
                                  double eastLongitudeDeg, double heightM) {
  constexpr double kRad = M_PI / 180;
  const double f = 1 / 298.257223563, e2 = f * (2 - f), aKm = 6378.137;
  const double lat = latitudeDeg * kRad, h = heightM / 1000;
  const double n = aKm / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  const double theta = g.siderealRad + eastLongitudeDeg * kRad;
  const double mx = g.moonKm.x - (n + h) * std::cos(lat) * std::cos(theta),
               my = g.moonKm.y - (n + h) * std::cos(lat) * std::sin(theta),
               mz = g.moonKm.z - (n * (1 - e2) + h) * std::sin(lat);
  const double east = -std::sin(theta) * mx + std::cos(theta) * my;
  const double north = -std::sin(lat) * std::cos(theta) * mx -
                       std::sin(lat) * std::sin(theta) * my + std::cos(lat) * mz;
  const double up = std::cos(lat) * std::cos(theta) * mx + std::cos(lat) * std::sin(theta) * my +
                    std::sin(lat) * mz;
  return {east, north, up};
}

// The Moon at the midpoint of two instants 10 seconds apart: the position is the mean of the
// two (off by under a metre), the range rate the difference of the distances.
inline PreciseTopocentric preciseTopocentric(const PreciseGeocentric& before,
                                             const PreciseGeocentric& after, double latitudeDeg,
                                             double eastLongitudeDeg, double heightM) {
  auto length = [](const PreciseVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  const PreciseVector b = preciseLocal(before, latitudeDeg, eastLongitudeDeg, heightM);
  const PreciseVector a = preciseLocal(after, latitudeDeg, eastLongitudeDeg, heightM);
  const PreciseVector v{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  PreciseTopocentric t;
  t.distanceKm = length(v);
  t.rangeRateMs = (length(a) - length(b)) / 10.0 * 1000;
  t.elevationDeg = std::asin(v.z / t.distanceKm) * 180 / M_PI;
  double az = std::atan2(v.x, v.y) * 180 / M_PI;
  t.azimuthDeg = az < 0 ? az + 360 : az;
  return t;
}

}  // namespace lunaplan::moon

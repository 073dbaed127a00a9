/*
 * Places the Moon for a station in two stages: geocentricMoon does the costly work that no station
 * changes, and the other functions add a site cheaply. There are two routes from there.
 * moonFromSiteVectors turns the station into the frame of date and gives rates too;
 * moonInEarthFrameKm turns the Moon into the Earth's frame instead, where stations need no
 * turning, for searches that want angles alone.
 */
#include "sky/moonposition.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/orientation.h"

namespace lunaplan::sky {

namespace {

// The Earth's rotation rate in radians per second of time (as ERFA's eraPvtob takes it).
constexpr double kEarthRotationRadS = 1.00273781191135448 * ERFA_D2PI / ERFA_DAYSEC;
// ERFA_DAU is in metres.
constexpr double kAuKm = ERFA_DAU / 1000.0;

}  // namespace

// The matrix comes first because both the sidereal time and the two rotations at the end use it.
GeocentricMoon geocentricMoon(UtcInstant t) {
  GeocentricMoon g;
  g.time = timeScales(t);
  const JulianDate& tt = g.time.tt;
  gcrsToDateMatrix(tt, g.gcrsToDate);
  // Taking the same matrix keeps the sidereal time counted from the equinox the position refers
  // to; a different one would shift the hour angles.
  g.siderealTimeRad = eraGst06(g.time.ut1.jd1, g.time.ut1.jd2, tt.jd1, tt.jd2, g.gcrsToDate);
  double pv[2][3];
  eraMoon98(tt.jd1, tt.jd2, pv);
  double p[3], v[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = pv[0][i] * kAuKm;
    // eraMoon98 gives AU per day, so the division by 86400 makes it km/s.
    v[i] = pv[1][i] * kAuKm / ERFA_DAYSEC;
  }
  eraRxp(g.gcrsToDate, p, g.positionKm);
  eraRxp(g.gcrsToDate, v, g.velocityKmS);
  return g;
}

MoonFromSiteVectors moonFromSiteVectors(const GeocentricMoon& moon, const Site& site) {
  const double c = std::cos(moon.siderealTimeRad), s = std::sin(moon.siderealTimeRad);
  const double* x = site.itrsKm;
  const double station[3] = {c * x[0] - s * x[1], s * x[0] + c * x[1], x[2]};
  // The velocity is the rotation vector along z crossed with the position: about 0.465 km/s
  // eastward at the equator, zero at the poles.
  const double stationVelocity[3] = {-kEarthRotationRadS * station[1],
                                     kEarthRotationRadS * station[0], 0};
  MoonFromSiteVectors v;
  for (int i = 0; i < 3; ++i) {
    v.positionKm[i] = moon.positionKm[i] - station[i];
    v.velocityKmS[i] = moon.velocityKmS[i] - stationVelocity[i];
  }
  return v;
}

MoonPosition moonFromSite(const GeocentricMoon& moon, const Site& site) {
  MoonFromSiteVectors vectors = moonFromSiteVectors(moon, site);
  double* rho = vectors.positionKm;
  double* rhoRate = vectors.velocityKmS;
  MoonPosition m;
  m.distanceKm = eraPm(rho);
  // The velocity's component along the line of sight, turned from km/s into m/s.
  m.rangeRateMs = eraPdp(rho, rhoRate) / m.distanceKm * 1000.0;
  double centre[3] = {moon.positionKm[0], moon.positionKm[1], moon.positionKm[2]};
  m.geocentricDistanceKm = eraPm(centre);
  double ra = 0, dec = 0;
  eraC2s(rho, &ra, &dec);
  ra = eraAnp(ra);
  m.raDeg = ra * ERFA_DR2D;
  m.decDeg = dec * ERFA_DR2D;
  double az = 0, el = 0;
  // The hour angle is sidereal time plus east longitude less right ascension; it needs no folding,
  // as eraHd2ae uses just its sine and cosine.
  eraHd2ae(moon.siderealTimeRad + site.longitudeRad - ra, dec, site.latitudeRad, &az, &el);
  m.azimuthDeg = az * ERFA_DR2D;
  m.elevationDeg = el * ERFA_DR2D;
  return m;
}

// The opposite turn to the one moonFromSiteVectors gives the station.
std::array<double, 3> moonInEarthFrameKm(const GeocentricMoon& moon) {
  const double c = std::cos(moon.siderealTimeRad), s = std::sin(moon.siderealTimeRad);
  const double* m = moon.positionKm;
  return {c * m[0] + s * m[1], c * m[1] - s * m[0], m[2]};
}

double moonElevationDeg(const std::array<double, 3>& moonInEarthFrameKm, const Site& site) {
  const double* x = site.itrsKm;
  const double* up = site.upItrs;
  const double rho[3] = {moonInEarthFrameKm[0] - x[0], moonInEarthFrameKm[1] - x[1],
                         moonInEarthFrameKm[2] - x[2]};
  // The height above the horizon plane against the distance along it.
  const double height = rho[0] * up[0] + rho[1] * up[1] + rho[2] * up[2];
  // Holds the squared length until the root below. Using atan2 rather than an arcsine keeps the
  // angle accurate near the zenith.
  double along = 0;
  for (int i = 0; i < 3; ++i) along += (rho[i] - height * up[i]) * (rho[i] - height * up[i]);
  return std::atan2(height, std::sqrt(along)) * ERFA_DR2D;
}

double moonAzimuthDeg(const std::array<double, 3>& moonInEarthFrameKm, const Site& site) {
  const double* x = site.itrsKm;
  const double rho[3] = {moonInEarthFrameKm[0] - x[0], moonInEarthFrameKm[1] - x[1],
                         moonInEarthFrameKm[2] - x[2]};
  // The horizontal components toward east and north of the station's geodetic frame.
  const double sl = std::sin(site.longitudeRad), cl = std::cos(site.longitudeRad);
  const double sp = std::sin(site.latitudeRad), cp = std::cos(site.latitudeRad);
  const double east = -sl * rho[0] + cl * rho[1];
  const double north = -sp * cl * rho[0] - sp * sl * rho[1] + cp * rho[2];
  // atan2 with east first counts from north through east; due west comes out as -90 degrees and is
  // folded to 270.
  return eraAnp(std::atan2(east, north)) * ERFA_DR2D;
}

double moonElevationDeg(const GeocentricMoon& moon, const Site& site) {
  return moonElevationDeg(moonInEarthFrameKm(moon), site);
}

MoonPosition moonPosition(UtcInstant t, const Station& station) {
  return moonFromSite(geocentricMoon(t), siteOf(station));
}

}  // namespace lunaplan::sky

// The Moon as a station sees it, from ERFA: the Moon of eraMoon98 (about 3 arcseconds in
// direction and 10 km in distance from the JPL ephemerides over 1900-2100), the Earth's
// orientation of the IAU 2006/2000B models (sky/orientation.h), UT1 taken as UTC (under a
// second, so at most about 0.004 degree in azimuth), polar motion neglected, WGS84 for the station.
// Positions are geometric: the light time of about 1.3 s and the aberration are left out (each well
// under an arcsecond for the Moon). Elevations have no refraction.
//
// Everything here is a pure function of its arguments.
#pragma once

#include <array>

#include "sky/instant.h"
#include "sky/station.h"

namespace lunaplan::sky {

// The Moon seen from one station at one instant.
struct MoonPosition {
  double azimuthDeg = 0;            // topocentric, from north through east, 0 to 360
  double elevationDeg = 0;          // topocentric, above the plane normal to the ellipsoid
  double distanceKm = 0;            // from the station to the Moon's centre
  double rangeRateMs = 0;           // rate of change of distanceKm in m/s, positive when receding
  double raDeg = 0;                 // topocentric right ascension, true equator and equinox of date
  double decDeg = 0;                // topocentric declination, of date
  double geocentricDistanceKm = 0;  // from the Earth's centre to the Moon's centre
};

// What is the same for every station at an instant: the time scales, the Earth's orientation
// and the Moon's geocentric state, the state in the frame of the true equator and equinox of
// date (the frame Greenwich apparent sidereal time turns into the terrestrial one).
struct GeocentricMoon {
  TimeScales time;
  double gcrsToDate[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // bias-precession-nutation
  double siderealTimeRad = 0;                                   // Greenwich apparent sidereal time
  double positionKm[3] = {0, 0, 0};   // Moon, true equator and equinox of date
  double velocityKmS[3] = {0, 0, 0};  // its rate, per second of TT
};

// Computes everything afresh, in some 20 microseconds.
// For many instants of one period, MoonEphemeris (sky/ephemeris.h) gives the same to far
// better than the Moon series' own accuracy, in a microsecond.
GeocentricMoon geocentricMoon(UtcInstant t);

// The Moon's centre less the station, and its rate, in the frame of date (km, km/s of TT): the
// station's terrestrial position turned by the sidereal time, moving with the Earth's rotation.
struct MoonFromSiteVectors {
  double positionKm[3] = {0, 0, 0};
  double velocityKmS[3] = {0, 0, 0};
};
MoonFromSiteVectors moonFromSiteVectors(const GeocentricMoon& moon, const Site& site);

// The Moon seen from a prepared station.
MoonPosition moonFromSite(const GeocentricMoon& moon, const Site& site);

// The Moon's elevation alone, as moonFromSite gives it (to the last few digits), for the many
// instants of a search: the height of the Moon above the station's horizon plane against its
// distance along it.
double moonElevationDeg(const GeocentricMoon& moon, const Site& site);

// The same in two steps, the first once for all stations: the Moon's position in the Earth's
// own frame (the frame of date turned by the sidereal time, in which every station stands
// still), then its elevation at a station.
std::array<double, 3> moonInEarthFrameKm(const GeocentricMoon& moon);
double moonElevationDeg(const std::array<double, 3>& moonInEarthFrameKm, const Site& site);
// The Moon's azimuth at the station from its position in the Earth's frame, degrees from north
// through east, 0 to 360, as moonFromSite gives it.
double moonAzimuthDeg(const std::array<double, 3>& moonInEarthFrameKm, const Site& site);

// The Moon seen from the station at the instant.
MoonPosition moonPosition(UtcInstant t, const Station& station);

}  // namespace lunaplan::sky

// The Moon's elevation at a station from a schedule's month, day and time: day counts, the
// low-precision series for the Moon's position and distance, the conversion to the station's
// horizon with parallax and a low-altitude correction. Pure arithmetic, nothing stored.
// Every function takes the year of the computation; Policy is one of numeric.h.
#pragma once

#include <cstdint>
#include <string>

#include "moon/numeric.h"

namespace lunaplan::moon {

// Julian date of 0h UT minus 2397547.5 (1991 January 1 is 50710); valid 1900-03-01 to
// 2100-02-28; month and day are not checked.
std::int32_t dayNumber(std::int32_t year, std::int32_t month, std::int32_t day);

template <class P>
typename P::Real dayFraction(std::int16_t time);

template <class P>
typename P::Real revToRad(typename P::Wide revolutions);

template <class P>
struct Ecliptic {
  typename P::Real lambda;  // longitude, radians, not reduced
  typename P::Real beta;    // latitude, radians
};

template <class P>
Ecliptic<P> moonEcliptic(std::int32_t n, typename P::Real f);

// Distance from the Earth's centre in kilometres, for 0h UT of day n - 1.
template <class P>
typename P::Real moonDistance(std::int32_t n);

int signOf(long double x);

// ArcTan(y / x) put into the quadrant of (x, y); 0 for y = 0 and x < 0. For x = 0 it gives
// the limiting angle, +-pi/2 (0 when y is 0 too).
template <class P>
typename P::Real quadrantArcTan(typename P::Wide y, typename P::Wide x);

template <class P>
struct Equatorial {
  typename P::Real alpha;  // right ascension, radians
  typename P::Real delta;  // declination, radians
};

template <class P>
Equatorial<P> moonEquatorial(typename P::Real lambda, typename P::Real beta);

// Apparent Greenwich sidereal time in hours, 0..24.
template <class P>
typename P::Real siderealHours(std::int32_t n, typename P::Real f);

// The steps of one elevation, for checking them one by one.
template <class P>
struct ElevationSteps {
  typename P::Real delta = 0, alpha = 0, sidereal = 0, greenwichHourAngle = 0;
  typename P::Real altitude = 0;  // before parallax
  typename P::Real parallax = 0;
  typename P::Real afterParallax = 0;
  typename P::Real correction = 0;  // the low-altitude correction subtracted, 0 outside it
  bool corrected = false;
};

// The low-altitude correction R for an altitude h (radians) in 0..0.27925, else 0.
template <class P>
typename P::Real lowAltitudeCorrection(typename P::Real h, bool* applies = nullptr);

// The elevation in radians for latitude (north positive) and longitude (west positive) in
// degrees at a month, day and time (HHMM, UT) of the given year.
template <class P>
typename P::Real moonElevation(int year, typename P::Real latitude, typename P::Real westLongitude,
                               std::int16_t month, std::int16_t day, std::int16_t time,
                               ElevationSteps<P>* steps = nullptr);

// Where the Moon stands for day number n and day fraction f, the same for every station.
template <class P>
struct MoonPlace {
  typename P::Real distance = 0;  // km
  typename P::Real delta = 0;     // declination
  typename P::Real alpha = 0;     // right ascension, 0..2 pi
  typename P::Real sidereal = 0;  // apparent Greenwich sidereal time, hours
  typename P::Real greenwichHourAngle = 0;
};

template <class P>
MoonPlace<P> moonPlace(std::int32_t n, typename P::Real f);

// The elevation in radians at a station for a place of the Moon: the altitude, less the
// parallax and, near the horizon, the low-altitude correction.
template <class P>
typename P::Real stationElevation(const MoonPlace<P>& place, typename P::Real latitude,
                                  typename P::Real westLongitude,
                                  ElevationSteps<P>* steps = nullptr);

// The same for day number n (dayNumber) and a fraction f of that day, which may fall between
// whole minutes.
template <class P>
typename P::Real moonElevationAt(std::int32_t n, typename P::Real f, typename P::Real latitude,
                                 typename P::Real westLongitude,
                                 ElevationSteps<P>* steps = nullptr);

// Whole degrees: the elevation in degrees plus 0.05, rounded.
template <class P>
std::int16_t elevationDegrees(typename P::Real h);

template <class P>
std::string stationElevationText(int year, double latitude, double westLongitude, int month,
                                 int day, int time);

}  // namespace lunaplan::moon

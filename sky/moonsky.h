// The Moon in the sky for everyone at once, seen from the centre of the Earth: its right
// ascension and declination of date, its distance and the distance term against a close
// perigee (sky/pathfigures.h), and how far it stands from the Sun (whose noise swamps an echo
// near new Moon) and from the galactic centre (the strongest patch of sky noise). Pure arithmetic
// on ERFA: the Moon from eraMoon98, the Sun from the Earth ephemeris eraEpv00 corrected for light
// time and annual aberration.
#pragma once

#include <array>

namespace lunaplan::sky {

// The galactic centre, J2000 right ascension and declination in degrees.
inline constexpr double kGalacticCentreRaDeg = 266.4;
inline constexpr double kGalacticCentreDecDeg = -29.0;

struct MoonSky {
  double raDeg = 0;   // right ascension of date, geocentric, 0 to 360
  double decDeg = 0;  // declination of date, geocentric
  double distanceKm = 0;
  double distanceLossDb = 0;  // 40 * log10(distance / 356,400 km), negative when closer
  // How far the Sun and the galactic centre stand from the Moon; whether either is close
  // enough to be warned of depends on the beam (NoiseSources, sky/pathquality.h).
  double sunSeparationDeg = 0;
  double galacticCentreSeparationDeg = 0;
};

// The Moon at an instant of Terrestrial Time, a two-part Julian date (ERFA's convention).
MoonSky moonSky(double tt1, double tt2);
// The same with the Sun's direction at that instant already known (sunDirection).
MoonSky moonSky(double tt1, double tt2, const std::array<double, 3>& sunGcrs);

// The Sun's apparent direction from the centre of the Earth at TT, a unit vector in the GCRS.
std::array<double, 3> sunDirection(double tt1, double tt2);

}  // namespace lunaplan::sky

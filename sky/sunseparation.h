// How far the Moon stands from the Sun, seen from the centre of the Earth, for a Moon already
// computed (of the ephemeris or afresh): near new Moon the Sun's noise enters the beam.
#pragma once

#include "sky/moonposition.h"
#include "sky/sunephemeris.h"

namespace lunaplan::sky {

// The angle between the Moon's geometric direction and the Sun's apparent direction, both in
// the GCRS, in degrees (0 to 180).
double sunSeparationDeg(const GeocentricMoon& moon);
// The same with the Sun of a table made for the period.
double sunSeparationDeg(const GeocentricMoon& moon, const SunEphemeris& sun);

}  // namespace lunaplan::sky

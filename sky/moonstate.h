// The Moon's geometric position and velocity in the GCRS (J2000-aligned), from the Earth's
// centre or from a station turning with the Earth: what the sky temperature's direction and
// the libration's apparent rotation are computed from. Pure arithmetic on a Moon already
// computed (sky/moonposition.h or sky/ephemeris.h).
#pragma once

#include "sky/moonposition.h"
#include "sky/station.h"
#include "sky/vector.h"

namespace lunaplan::sky {

struct MoonState {
  Vector3 positionKm{};   // the Moon's centre less the observer, GCRS
  Vector3 velocityKmS{};  // its rate, per second
};

// From the Earth's centre.
MoonState moonState(const GeocentricMoon& moon);
// From the station.
MoonState moonState(const GeocentricMoon& moon, const Site& site);

// The unit vector of the position.
Vector3 directionOf(const MoonState& state);

}  // namespace lunaplan::sky

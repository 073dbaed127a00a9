// The Sun's apparent direction from the centre of the Earth over a period, for the many
// instants of a listing: sunDirection (sky/moonsky.h) at nodes 2 days of TT apart, joined by
// 6-point Lagrange curves and made a unit vector again. The curves follow the Earth's year
// and its monthly swing about the Earth-Moon barycentre to a few thousandths of an arcsecond.
//
// The table is a plain value: built once, read only, nothing shared.
#pragma once

#include <array>
#include <vector>

#include "sky/instant.h"

namespace lunaplan::sky {

class SunEphemeris {
 public:
  // Covers [from, until]; an instant outside is computed afresh.
  SunEphemeris(UtcInstant from, UtcInstant until);

  // The Sun's apparent direction at the TT date, a unit vector in the GCRS.
  std::array<double, 3> direction(const JulianDate& tt) const;

  static constexpr double kNodeDays = 2.0;

 private:
  JulianDate start_;  // TT of the first node
  std::vector<std::array<double, 3>> nodes_;
};

}  // namespace lunaplan::sky

// The Moon data of a schedule at one instant: for each station where to point and what the
// Moon's motion does to the frequency and the polarisation, for the pair the Doppler of the
// path and how far their polarisations are apart, and the Moon's place in the sky. Pure
// arithmetic on the precise Moon (sky/moonposition.h) and the radio-path formulas.
#pragma once

#include <optional>

#include "sky/instant.h"
#include "sky/moonposition.h"
#include "sky/moonsky.h"
#include "sky/station.h"

namespace lunaplan::sky {

struct StationMoonData {
  MoonPosition moon;           // azimuth, elevation, topocentric distance and range rate, ...
  double polarisationDeg = 0;  // the parallactic angle folded, -90 to 90 (polarisationAngleDeg)
  std::optional<double> selfEchoDopplerHz;  // with a frequency only
};

struct PairMoonData {
  std::optional<double> dopplerAToBHz;  // with a frequency only
  std::optional<double> dopplerBToAHz;
  double polarisationOffsetDeg = 0;  // A's angle less B's, -90 to 90
  double mismatchLossDb = 0;
};

struct MoonData {
  MoonSky moon;
  std::optional<StationMoonData> a;
  std::optional<StationMoonData> b;
  std::optional<PairMoonData> pair;  // when both stations are given
};

// The Moon data at the instant for up to two stations (either may be missing) and a
// frequency in MHz (none: no Doppler in Hz).
MoonData moonData(UtcInstant t, std::optional<double> freqMhz, const std::optional<Station>& a,
                  const std::optional<Station>& b);

// The Moon's place seen from the Earth's centre at a UTC instant.
MoonSky moonSky(UtcInstant t);

}  // namespace lunaplan::sky

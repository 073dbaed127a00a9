// The Moon data of a schedule at one instant: for each station where to point, what the Moon's
// motion does to the frequency and the polarisation and how good its own echo is; for the pair
// the Doppler of the path, how far their polarisations are apart and how good the path is; and
// the Moon's place in the sky with the noise sources near it. Pure arithmetic on the precise
// Moon (sky/moonposition.h), the radio-path formulas and, with the sky conditions of a
// frequency, the sky map.
#pragma once

#include <optional>

#include "sky/instant.h"
#include "sky/moonposition.h"
#include "sky/moonsky.h"
#include "sky/pathquality.h"
#include "sky/station.h"

namespace lunaplan::sky {

struct StationMoonData {
  MoonPosition moon;           // azimuth, elevation, topocentric distance and range rate, ...
  double polarisationDeg = 0;  // the parallactic angle folded, -90 to 90 (polarisationAngleDeg)
  std::optional<double> selfEchoDopplerHz;  // with a frequency only
  EchoFigures echo;                         // the station's own echo
  NoiseSources noise;                       // the Sun and the galactic centre seen from it
};

struct PairMoonData {
  std::optional<double> dopplerAToBHz;  // with a frequency only
  std::optional<double> dopplerBToAHz;
  double polarisationOffsetDeg = 0;  // A's angle less B's, -90 to 90
  double mismatchLossDb = 0;
  EchoFigures path;  // from A to B (the same both ways), under the mean of both skies
};

struct MoonData {
  MoonSky moon;
  std::optional<StationMoonData> a;
  std::optional<StationMoonData> b;
  std::optional<PairMoonData> pair;  // when both stations are given
  // The warnings: a noise source within reach (two beam widths, or 10 degrees without a
  // frequency) of the Moon as a station given sees it, or, without a station, as the Earth's
  // centre sees it.
  double noiseWarningDeg = kNoiseWarningNoBeamDeg;
  bool sunNoise = false;
  bool galacticCentreNoise = false;
};

// The Moon data at the instant for up to two stations (either may be missing) and a
// frequency in MHz (none: no Doppler in Hz, no path loss or spread). With the sky conditions
// (made for that frequency) also the sky temperature and the degradation; the noise warnings
// reach two widths of their beam, or of the frequency's default beam without them.
MoonData moonData(UtcInstant t, std::optional<double> freqMhz, const std::optional<Station>& a,
                  const std::optional<Station>& b, const SkyConditions* sky = nullptr);

// The Moon's place seen from the Earth's centre at a UTC instant.
MoonSky moonSky(UtcInstant t);

}  // namespace lunaplan::sky

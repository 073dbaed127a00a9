// How good an EME path is at an instant, for one station's own echo, for the path between two
// stations, or seen from the Earth's centre: the figures of sky/pathfigures.h on the Moon of
// the instant and, with the sky map, the sky temperature behind the Moon and the degradation.
// What `moon`, `forecast`, `propose` and the Moon data box show.
//
// SkyConditions holds what one frequency and beam need, prepared once (the reference sky is
// the costly part); the figures are pure functions of the Moon, the stations and it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "sky/moonposition.h"
#include "sky/pathfigures.h"
#include "sky/skymap.h"
#include "sky/skytemperature.h"
#include "sky/station.h"

namespace lunaplan::sky {

class SkyConditions {
 public:
  // The conditions at a frequency through a beam (its default width when none) with a
  // receiver; none when the frequency lies outside the map's. The map must outlive them.
  static std::optional<SkyConditions> make(const SkyMap& map, double freqMhz,
                                           std::optional<double> beamDeg = std::nullopt,
                                           double receiverK = kDefaultReceiverK);

  const SkyMap& map() const { return *map_; }
  const SkyBeam& beam() const { return beam_; }
  double freqMhz() const { return freqMhz_; }
  double beamDeg() const { return beam_.fwhmDeg(); }
  double receiverK() const { return receiverK_; }
  double referenceSkyK() const { return referenceSkyK_; }

  // The sky temperature (K) through the beam towards a J2000 (ICRS) direction.
  double skyTemperatureK(const Vector3& icrs) const;

 private:
  SkyConditions(const SkyMap& map, const SkySpectrum& spectrum, double freqMhz, double beamDeg,
                double receiverK);
  const SkyMap* map_;
  SkySpectrum spectrum_;
  SkyBeam beam_;
  double freqMhz_;
  double receiverK_;
  double referenceSkyK_ = 0;
  std::vector<double> brightnessK_;  // of every pixel at the frequency
};

// The figures of one echo path. Distances and the delay need nothing; the path loss and the
// spread need a frequency; the sky temperature and the degradation the sky conditions.
struct EchoFigures {
  double distanceLossDb = 0;  // over 356,400 km, negative when the Moon is closer
  double echoDelayS = 0;
  std::optional<double> pathLossDb;
  std::optional<double> spreadHz;  // limb to limb
  std::optional<double> skyTempK;  // for a pair the mean of both stations' skies
  std::optional<double> degradationDb;
};

// A station's own echo.
EchoFigures ownEchoFigures(const GeocentricMoon& moon, const Site& site,
                           std::optional<double> freqMhz);
EchoFigures ownEchoFigures(const GeocentricMoon& moon, const Site& site, const SkyConditions& sky);

// The path from A to B (the same both ways): the loss over both distances, the spread about
// the mean line of sight, and the degradation under the mean of both stations' skies.
EchoFigures pathFigures(const GeocentricMoon& moon, const Site& a, const Site& b,
                        std::optional<double> freqMhz);
EchoFigures pathFigures(const GeocentricMoon& moon, const Site& a, const Site& b,
                        const SkyConditions& sky);

// An echo seen from the Earth's centre: the day's figure for everyone.
EchoFigures geocentricFigures(const GeocentricMoon& moon, std::optional<double> freqMhz);
EchoFigures geocentricFigures(const GeocentricMoon& moon, const SkyConditions& sky);

// How close the Sun and the galactic centre stand to the Moon, seen from a station (or from
// the Earth's centre), and from how close on they are warned of (two beam widths, or 10
// degrees without a beam).
struct NoiseSources {
  double sunSeparationDeg = 0;
  double galacticCentreSeparationDeg = 0;
  double warningDeg = kNoiseWarningNoBeamDeg;
  bool sunClose() const { return sunSeparationDeg < warningDeg; }
  bool galacticCentreClose() const { return galacticCentreSeparationDeg < warningDeg; }
};

NoiseSources noiseSources(const GeocentricMoon& moon, const Site* site,
                          std::optional<double> beamDeg);
// The same with the Sun's direction at the instant already known (sunDirection, sky/moonsky.h).
NoiseSources noiseSources(const GeocentricMoon& moon, const Site* site,
                          std::optional<double> beamDeg, const std::array<double, 3>& sunGcrs);

}  // namespace lunaplan::sky

// The sky temperature an antenna sees behind the Moon, and the coldest sky the Moon's path
// offers (the reference of the degradation), from the sky map (sky/skymap.h) with HEALPix's
// pixel arithmetic:
// - A beam of full width at half maximum B of 2 degrees or more averages the pixels whose
//   centres lie within 2B of the direction, each weighted by exp(-4 ln 2 (s / B)^2), s its
//   angle from the direction; a narrower beam takes HEALPix's interpolation between the four
//   pixels around the direction.
// - The sky temperature is the map's brightness at the frequency plus the cosmic microwave
//   background, 2.725 K.
// - The reference sky is the lowest sky temperature over the Moon's possible path: ecliptic
//   (J2000) longitude 0 to 359 and latitude -5 to +5 degrees in 1-degree steps.
//
// Pure functions and plain values; a caller that needs the reference sky more than once keeps
// its band (the costly part, per beam) or the value itself (per frequency and beam).
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "sky/skymap.h"

namespace lunaplan::sky {

inline constexpr double kCosmicBackgroundK = 2.725;
// From this width on a beam is averaged with Gaussian weights; below it, interpolated.
inline constexpr double kGaussianBeamFromDeg = 2.0;
// The widths a beam may be given (--beam).
inline constexpr double kNarrowestBeamDeg = 0.5;
inline constexpr double kWidestBeamDeg = 60.0;

// The beam width (FWHM, degrees) of a typical EME antenna at the frequency: up to 70 MHz 30,
// up to 150 MHz 15, up to 250 MHz 10, up to 500 MHz 6, up to 1500 MHz 3, up to 3500 MHz 1.5,
// above 1.
double defaultBeamDeg(double freqMhz);

// A beam prepared for many directions: its width, and for a Gaussian one its weight as a
// function of the cosine of the angle, tabulated (the weight is smooth in the cosine, so the
// table's linear interpolation is good to a millionth).
class SkyBeam {
 public:
  explicit SkyBeam(double fwhmDeg);
  double fwhmDeg() const { return fwhmDeg_; }
  bool gaussian() const { return fwhmDeg_ >= kGaussianBeamFromDeg; }
  // The radius of the averaged disc, 2B, in radians.
  double radiusRad() const { return radiusRad_; }
  // The weight of a pixel whose centre's direction has this cosine with the beam's.
  double weight(double cosAngle) const {
    double u = (cosAngle - cosRadius_) * perStep_;
    u = std::max(0.0, std::min(u, static_cast<double>(kSteps)));
    const int i = static_cast<int>(u);
    const double f = u - i;
    const double a = table_[static_cast<std::size_t>(i)];
    return a + f * (table_[static_cast<std::size_t>(i) + 1] - a);
  }

 private:
  static constexpr int kSteps = 4096;  // of the weight table over the disc's cosines
  double fwhmDeg_;
  double radiusRad_;
  double cosRadius_;
  double perStep_;  // table steps per unit of the cosine
  std::vector<double> table_;
};

// A J2000 (ICRS) unit vector turned into galactic coordinates (ERFA's eraIcrs2g).
Vector3 galacticFromIcrs(const Vector3& icrs);

// The components seen through the beam towards a galactic direction (unit vector).
SkyComponents beamComponents(const SkyMap& map, const SkyBeam& beam, const Vector3& galactic);

// The brightness (K, without the cosmic background) of every pixel of the map under a
// spectrum, for a beam averaged towards many directions at one frequency.
std::vector<double> pixelBrightnessK(const SkyMap& map, const SkySpectrum& spectrum);

// The beam's average of values given pixel by pixel (pixelBrightnessK) towards a galactic
// direction: the brightness of beamComponents under the same spectrum, to the last digits.
double beamAverage(const SkyMap& map, const SkyBeam& beam, const std::vector<double>& values,
                   const Vector3& galactic);

// The sky temperature (K, cosmic background included) through the beam towards a J2000 (ICRS)
// direction, at a frequency; none outside the map's frequencies.
std::optional<double> skyTemperatureK(const SkyMap& map, const SkyBeam& beam, double freqMhz,
                                      const Vector3& icrs);

// The Moon's possible path seen through one beam: the components at every band point.
struct SkyBand {
  double beamDeg = 0;
  std::vector<SkyComponents> points;  // latitude by latitude, longitude within it
};

// The band through the beam: the map's own when it holds this width, else computed.
SkyBand skyBand(const SkyMap& map, const SkyBeam& beam);
// The band computed from the pixels (tens of milliseconds for a wide beam).
SkyBand computeSkyBand(const SkyMap& map, const SkyBeam& beam);

// The reference sky (K, cosmic background included): the lowest sky temperature over the
// band at the frequency; none outside the map's frequencies or for an empty band.
std::optional<double> referenceSkyK(const SkyMap& map, const SkyBand& band, double freqMhz);

}  // namespace lunaplan::sky

// The radio sky as the program ships it (data/skymap.bin, made by scripts/make-skymap): the
// three principal components of the Global Sky Model per HEALPix pixel (RING order, galactic
// coordinates), the cubic splines that give their weights and overall scale at any frequency
// of the model's range, and the components already averaged over the default beam widths
// along the Moon's possible path (the band of the reference sky).
//
// The brightness temperature of a pixel at f MHz, without the cosmic background, is
//   T = exp(S(ln f)) * sum over k of C_k(ln f) * m_k.
//
// parseSkyMap reads the file's bytes and nothing else: every count, size, number and the
// check sum is verified, so damaged or truncated bytes give an error text, never a map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/vector.h"

namespace lunaplan::sky {

inline constexpr int kSkyComponents = 3;
using SkyComponents = std::array<double, kSkyComponents>;

// The model at one frequency: a pixel's temperature is scale * sum of weights[k] * m_k.
struct SkySpectrum {
  double scale = 0;
  SkyComponents weights{};
};

// The temperature (K, without the cosmic background) of components under a spectrum.
double brightnessK(const SkySpectrum& spectrum, const SkyComponents& components);

class SkyMap {
 public:
  int nside() const { return nside_; }
  std::size_t pixelCount() const { return pixels_.size() / kSkyComponents; }
  // The components of a pixel (RING order).
  SkyComponents pixel(std::size_t i) const {
    const float* p = &pixels_[i * kSkyComponents];
    return {p[0], p[1], p[2]};
  }
  // The centre of a pixel, a unit vector in galactic coordinates.
  Vector3 centre(std::size_t i) const { return {centreX_[i], centreY_[i], centreZ_[i]}; }
  // The centres' coordinates, each in its own array (pixel by pixel), for loops over many.
  const double* centresX() const { return centreX_.data(); }
  const double* centresY() const { return centreY_.data(); }
  const double* centresZ() const { return centreZ_.data(); }
  // The text at the start of the file: what it holds and where it comes from.
  const std::string& description() const { return description_; }

  // The frequencies the model covers, MHz.
  double lowestMhz() const;
  double highestMhz() const;
  // The model at a frequency of its range; none outside it.
  std::optional<SkySpectrum> spectrum(double freqMhz) const;

  // The band of the Moon's path: ecliptic (J2000) latitudes and longitudes, degrees.
  int bandLatitudes() const { return bandLatitudes_; }
  int bandLongitudes() const { return bandLongitudes_; }
  double bandLatitudeDeg(int p) const { return bandLatitudeFirst_ + p * bandLatitudeStep_; }
  double bandLongitudeDeg(int q) const { return bandLongitudeFirst_ + q * bandLongitudeStep_; }
  // The beam widths (FWHM, degrees) whose band averages the file holds.
  const std::vector<double>& bandBeamsDeg() const { return bandBeams_; }
  // The band averaged over a beam the file holds (index into bandBeamsDeg), point by point,
  // latitude by latitude and longitude within it.
  SkyComponents bandPoint(std::size_t beam, int latitude, int longitude) const;

 private:
  friend struct SkyMapParser;
  int nside_ = 0;
  std::string description_;
  std::vector<double> knots_;                        // ln f
  std::vector<double> coefficients_;                 // [1 + K][knots - 1][4]: S, then C_0 .. C_K-1
  std::vector<float> pixels_;                        // [pixel][K]
  std::vector<double> centreX_, centreY_, centreZ_;  // [pixel]
  int bandLatitudes_ = 0;
  int bandLongitudes_ = 0;
  double bandLatitudeFirst_ = 0, bandLatitudeStep_ = 0;
  double bandLongitudeFirst_ = 0, bandLongitudeStep_ = 0;
  std::vector<double> bandBeams_;
  std::vector<float> band_;  // [beam][latitude][longitude][K]
};

// A map, or why the bytes are none: "truncated: 1000 of 925278 bytes", "not a sky map", ...
struct SkyMapParse {
  std::optional<SkyMap> map;
  std::string error;
};

SkyMapParse parseSkyMap(std::string_view bytes);

// The check sum that closes the file, of the bytes before it: FNV-1a over 8-byte
// little-endian words, then over the bytes left.
std::uint64_t skyMapCheckSum(std::string_view bytes);

// What the file starts with.
inline constexpr std::string_view kSkyMapMagic = "LPSKYMAP";
inline constexpr std::uint32_t kSkyMapVersion = 1;
// The name of the file in the data directory.
inline constexpr const char* kSkyMapFileName = "skymap.bin";

}  // namespace lunaplan::sky

#include "sky/skytemperature.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "sky/healpix.h"

namespace lunaplan::sky {

namespace {

// The band of the reference sky: ecliptic latitudes -5..5 and longitudes 0..359, 1 degree apart.
constexpr int kBandLatitudes = 11;
constexpr int kBandLongitudes = 360;
constexpr double kBandFirstLatitudeDeg = -5;
constexpr double kBandFirstLongitudeDeg = 0;
constexpr double kBandStepDeg = 1;
// Steps of the weight table over the cosines of the disc.
constexpr int kWeightSteps = 4096;

pointing pointingOf(const Vector3& v) {
  return pointing(vec3(v[0], v[1], v[2]));
}

SkyComponents interpolated(const SkyMap& map, const T_Healpix_Base<int>& base,
                           const Vector3& galactic) {
  fix_arr<int, 4> pixels;
  fix_arr<double, 4> weights;
  base.get_interpol(pointingOf(galactic), pixels, weights);
  SkyComponents sum{};
  for (int n = 0; n < 4; ++n) {
    const SkyComponents m = map.pixel(static_cast<std::size_t>(pixels[n]));
    for (int k = 0; k < kSkyComponents; ++k) sum[k] += weights[n] * m[k];
  }
  return sum;
}

bool standardBand(const SkyMap& map) {
  return map.bandLatitudes() == kBandLatitudes && map.bandLongitudes() == kBandLongitudes &&
         map.bandLatitudeDeg(0) == kBandFirstLatitudeDeg &&
         map.bandLatitudeDeg(1) - map.bandLatitudeDeg(0) == kBandStepDeg &&
         map.bandLongitudeDeg(0) == kBandFirstLongitudeDeg &&
         map.bandLongitudeDeg(1) - map.bandLongitudeDeg(0) == kBandStepDeg;
}

}  // namespace

double defaultBeamDeg(double freqMhz) {
  if (freqMhz <= 70) return 30;
  if (freqMhz <= 150) return 15;
  if (freqMhz <= 250) return 10;
  if (freqMhz <= 500) return 6;
  if (freqMhz <= 1500) return 3;
  if (freqMhz <= 3500) return 1.5;
  return 1;
}

SkyBeam::SkyBeam(double fwhmDeg)
    : fwhmDeg_(fwhmDeg),
      radiusRad_(2 * fwhmDeg * ERFA_DD2R),
      cosRadius_(std::cos(std::min(radiusRad_, ERFA_DPI))),
      perStep_(0) {
  if (!gaussian()) return;
  const double span = 1 - cosRadius_;
  perStep_ = kWeightSteps / span;
  const double b = fwhmDeg * ERFA_DD2R;
  const double k = 4 * std::log(2.0) / (b * b);
  table_.resize(kWeightSteps + 2);
  for (int i = 0; i <= kWeightSteps + 1; ++i) {
    const double c = std::min(1.0, cosRadius_ + span * i / kWeightSteps);
    const double s = std::acos(c);
    table_[static_cast<std::size_t>(i)] = std::exp(-k * s * s);
  }
}

double SkyBeam::weight(double cosAngle) const {
  double u = (cosAngle - cosRadius_) * perStep_;
  u = std::clamp(u, 0.0, static_cast<double>(kWeightSteps));
  const int i = static_cast<int>(u);
  const double f = u - i;
  const double a = table_[static_cast<std::size_t>(i)];
  return a + f * (table_[static_cast<std::size_t>(i) + 1] - a);
}

Vector3 galacticFromIcrs(const Vector3& icrs) {
  double ra = 0, dec = 0, l = 0, b = 0;
  double v[3] = {icrs[0], icrs[1], icrs[2]};
  eraC2s(v, &ra, &dec);
  eraIcrs2g(ra, dec, &l, &b);
  Vector3 out;
  eraS2c(l, b, out.data());
  return out;
}

SkyComponents beamComponents(const SkyMap& map, const SkyBeam& beam, const Vector3& galactic) {
  const T_Healpix_Base<int> base = ringBase(map.nside());
  if (!beam.gaussian()) return interpolated(map, base, galactic);
  rangeset<int> disc;
  base.query_disc(pointingOf(galactic), beam.radiusRad(), disc);
  SkyComponents sum{};
  double weights = 0;
  for (std::size_t r = 0; r < disc.nranges(); ++r) {
    for (int i = disc.ivbegin(r); i < disc.ivend(r); ++i) {
      const std::size_t pixel = static_cast<std::size_t>(i);
      const Vector3 c = map.centre(pixel);
      const double w = beam.weight(galactic[0] * c[0] + galactic[1] * c[1] + galactic[2] * c[2]);
      const SkyComponents m = map.pixel(pixel);
      for (int k = 0; k < kSkyComponents; ++k) sum[k] += w * m[k];
      weights += w;
    }
  }
  // A coarse map may hold no pixel centre within the disc: the direction's own neighbours
  // stand in for it.
  if (!(weights > 0)) return interpolated(map, base, galactic);
  for (double& s : sum) s /= weights;
  return sum;
}

std::optional<double> skyTemperatureK(const SkyMap& map, const SkyBeam& beam, double freqMhz,
                                      const Vector3& icrs) {
  const std::optional<SkySpectrum> spectrum = map.spectrum(freqMhz);
  if (!spectrum) return std::nullopt;
  return brightnessK(*spectrum, beamComponents(map, beam, galacticFromIcrs(icrs))) +
         kCosmicBackgroundK;
}

SkyBand computeSkyBand(const SkyMap& map, const SkyBeam& beam) {
  SkyBand band;
  band.beamDeg = beam.fwhmDeg();
  band.points.reserve(kBandLatitudes * kBandLongitudes);
  // The J2000 ecliptic in the ICRS: ERFA's IAU 2006 ecliptic at the epoch J2000.0.
  double icrsToEcliptic[3][3];
  eraEcm06(ERFA_DJ00, 0.0, icrsToEcliptic);
  for (int p = 0; p < kBandLatitudes; ++p) {
    for (int q = 0; q < kBandLongitudes; ++q) {
      const double latitude = (kBandFirstLatitudeDeg + p * kBandStepDeg) * ERFA_DD2R;
      const double longitude = (kBandFirstLongitudeDeg + q * kBandStepDeg) * ERFA_DD2R;
      double ecliptic[3];
      Vector3 icrs;
      eraS2c(longitude, latitude, ecliptic);
      eraTrxp(icrsToEcliptic, ecliptic, icrs.data());
      band.points.push_back(beamComponents(map, beam, galacticFromIcrs(icrs)));
    }
  }
  return band;
}

SkyBand skyBand(const SkyMap& map, const SkyBeam& beam) {
  const std::vector<double>& held = map.bandBeamsDeg();
  for (std::size_t b = 0; b < held.size(); ++b) {
    if (held[b] != beam.fwhmDeg() || !standardBand(map)) continue;
    SkyBand band;
    band.beamDeg = beam.fwhmDeg();
    band.points.reserve(kBandLatitudes * kBandLongitudes);
    for (int p = 0; p < kBandLatitudes; ++p) {
      for (int q = 0; q < kBandLongitudes; ++q) band.points.push_back(map.bandPoint(b, p, q));
    }
    return band;
  }
  return computeSkyBand(map, beam);
}

std::optional<double> referenceSkyK(const SkyMap& map, const SkyBand& band, double freqMhz) {
  const std::optional<SkySpectrum> spectrum = map.spectrum(freqMhz);
  if (!spectrum || band.points.empty()) return std::nullopt;
  double lowest = std::numeric_limits<double>::infinity();
  for (const SkyComponents& point : band.points) {
    lowest = std::min(lowest, brightnessK(*spectrum, point));
  }
  return lowest + kCosmicBackgroundK;
}

}  // namespace lunaplan::sky

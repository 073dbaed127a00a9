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

pointing pointingOf(const Vector3& v) {
  return pointing(vec3(v[0], v[1], v[2]));
}

// The values of the four pixels around the direction, interpolated as HEALPix does; add(w, i)
// takes pixel i at weight w.
template <class Add>
void interpolated(const T_Healpix_Base<int>& base, const Vector3& galactic, Add add) {
  fix_arr<int, 4> pixels;
  fix_arr<double, 4> weights;
  base.get_interpol(pointingOf(galactic), pixels, weights);
  for (int n = 0; n < 4; ++n) add(weights[n], static_cast<std::size_t>(pixels[n]));
}

// The beam over the pixels around the direction: add(w, i) takes pixel i at weight w, and the
// sum of the weights is returned (1 for an interpolation). The pixels whose centres lie within
// the disc, each weighted by the Gaussian; a narrow beam, or a coarse map with no centre in
// the disc, the direction's interpolation.
template <class Add>
double overBeam(const SkyMap& map, const SkyBeam& beam, const Vector3& galactic, Add add) {
  const T_Healpix_Base<int> base = ringBase(map.nside());
  if (beam.gaussian()) {
    rangeset<int> disc;
    base.query_disc(pointingOf(galactic), beam.radiusRad(), disc);
    const double* x = map.centresX();
    const double* y = map.centresY();
    const double* z = map.centresZ();
    const double gx = galactic[0], gy = galactic[1], gz = galactic[2];
    double weights = 0;
    for (std::size_t r = 0; r < disc.nranges(); ++r) {
      const auto end = static_cast<std::size_t>(disc.ivend(r));
      for (auto i = static_cast<std::size_t>(disc.ivbegin(r)); i < end; ++i) {
        const double w = beam.weight(gx * x[i] + gy * y[i] + gz * z[i]);
        add(w, i);
        weights += w;
      }
    }
    if (weights > 0) return weights;
  }
  interpolated(base, galactic, add);
  return 1;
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
  perStep_ = kSteps / span;
  const double b = fwhmDeg * ERFA_DD2R;
  const double k = 4 * std::log(2.0) / (b * b);
  table_.resize(kSteps + 2);
  for (int i = 0; i <= kSteps + 1; ++i) {
    const double c = std::min(1.0, cosRadius_ + span * i / kSteps);
    const double s = std::acos(c);
    table_[static_cast<std::size_t>(i)] = std::exp(-k * s * s);
  }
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
  SkyComponents sum{};
  const double weights = overBeam(map, beam, galactic, [&](double w, std::size_t i) {
    const SkyComponents m = map.pixel(i);
    for (int k = 0; k < kSkyComponents; ++k) sum[k] += w * m[k];
  });
  for (double& s : sum) s /= weights;
  return sum;
}

std::vector<double> pixelBrightnessK(const SkyMap& map, const SkySpectrum& spectrum) {
  std::vector<double> out(map.pixelCount());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = brightnessK(spectrum, map.pixel(i));
  return out;
}

double beamAverage(const SkyMap& map, const SkyBeam& beam, const std::vector<double>& values,
                   const Vector3& galactic) {
  const double* v = values.data();
  if (beam.gaussian()) {
    // The loop of overBeam in four lanes, whose sums are added at the end: the additions no
    // longer wait for one another. The order of the sum moves the result in its last digits.
    const T_Healpix_Base<int> base = ringBase(map.nside());
    rangeset<int> disc;
    base.query_disc(pointingOf(galactic), beam.radiusRad(), disc);
    const double* x = map.centresX();
    const double* y = map.centresY();
    const double* z = map.centresZ();
    const double gx = galactic[0], gy = galactic[1], gz = galactic[2];
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    auto add = [&](std::size_t p, double& sum, double& weights) {
      const double w = beam.weight(gx * x[p] + gy * y[p] + gz * z[p]);
      sum += w * v[p];
      weights += w;
    };
    for (std::size_t r = 0; r < disc.nranges(); ++r) {
      const auto end = static_cast<std::size_t>(disc.ivend(r));
      auto i = static_cast<std::size_t>(disc.ivbegin(r));
      for (; i + 4 <= end; i += 4) {
        add(i, s0, w0);
        add(i + 1, s1, w1);
        add(i + 2, s2, w2);
        add(i + 3, s3, w3);
      }
      for (; i < end; ++i) add(i, s0, w0);
    }
    const double total = (w0 + w1) + (w2 + w3);
    if (total > 0) return ((s0 + s1) + (s2 + s3)) / total;
  }
  // A narrow beam, or a coarse map with no centre in the disc: as overBeam.
  double sum = 0;
  interpolated(ringBase(map.nside()), galactic, [&](double w, std::size_t i) { sum += w * v[i]; });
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

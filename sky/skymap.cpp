/*
 * Decodes the bytes of a sky map into a SkyMap and evaluates its spectral model and its band.
 * Parsing goes from the header's counts to the exact file size, then the check sum, then the
 * numbers in file order, so each later read rests on the checks before it. The map is handed out
 * only once all of that has passed. Evaluation relies on what parsing proved, such as at least two
 * ascending knots, and does not test it again.
 */
#include "sky/skymap.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "sky/healpix.h"

namespace lunaplan::sky {

namespace {

constexpr std::uint64_t kCheckSumStart = 14695981039346656037ull;
constexpr std::uint64_t kCheckSumPrime = 1099511628211ull;
// Bounds that keep a damaged header from asking for absurd sizes; the real map is far inside.
constexpr std::uint32_t kMaxNside = 256;
constexpr std::uint32_t kMaxKnots = 64;
constexpr std::uint32_t kMaxBeams = 32;
constexpr std::uint32_t kMaxBandSide = 3600;
constexpr std::uint32_t kMaxDescription = 1 << 16;
// The model's frequencies (ln f, f in MHz) lie within 1 kHz and 1 PHz, each at least a
// millionth of its value above the one before, so that they stay apart as frequencies.
constexpr double kLowestKnot = -6.9078;   // ln 0.001
constexpr double kHighestKnot = 20.7233;  // ln 1e9
constexpr double kLeastKnotStep = 1e-6;

// Reads little-endian numbers from the front of the bytes; a read past the end sets short_.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}
  std::size_t offset() const { return at_; }
  // Subtracting from the size rather than adding to the offset cannot overflow, as long as the
  // offset has not passed the end.
  bool enough(std::size_t n) const { return n <= bytes_.size() - at_; }
  std::string_view take(std::size_t n) {
    std::string_view out = bytes_.substr(at_, n);
    at_ += n;
    return out;
  }
  // The bytes must be known to be there, as nothing is checked here. The cast through unsigned
  // char stops a byte of 128 or more from being sign-extended over the higher ones; the bytes 2, 1
  // read as 2 + 256 = 258.
  std::uint64_t unsignedValue(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += static_cast<std::size_t>(bytes);
    return v;
  }
  std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedValue(4)); }
  double f64() {
    const std::uint64_t bits = unsignedValue(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  float f32() {
    const std::uint32_t bits = static_cast<std::uint32_t>(unsignedValue(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// n float32 values from the front of the bytes, little-endian.
void readFloats(ByteCursor& in, std::vector<float>& out) {
  if (kLittleEndian) {
    const std::string_view raw = in.take(out.size() * 4);
    if (!out.empty()) std::memcpy(out.data(), raw.data(), raw.size());
    return;
  }
  for (float& v : out) v = in.f32();
}

bool allFinite(const std::vector<float>& values) {
  bool finite = true;
  for (float v : values) finite &= std::isfinite(v);
  return finite;
}

bool isPowerOfTwo(std::uint32_t n) {
  // Clearing the lowest set bit leaves nothing only for a power of two: 8 & 7 is 0, 12 & 11 is 8.
  // Zero would pass that test, so it is excluded first.
  return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

struct SkyMapParser {
  static SkyMapParse parse(std::string_view bytes);
};

double brightnessK(const SkySpectrum& spectrum, const SkyComponents& components) {
  double sum = 0;
  for (int k = 0; k < kSkyComponents; ++k) sum += spectrum.weights[k] * components[k];
  return spectrum.scale * sum;
}

double SkyMap::lowestMhz() const {
  return std::exp(knots_.front());
}
double SkyMap::highestMhz() const {
  return std::exp(knots_.back());
}

std::optional<SkySpectrum> SkyMap::spectrum(double freqMhz) const {
  // Written as a negation so that NaN is refused along with zero and negatives, before the
  // logarithm.
  if (!(freqMhz > 0)) return std::nullopt;
  const double x = std::log(freqMhz);
  // A frequency a rounding away from an end of the range still counts as inside it.
  const double slack = 1e-12;
  if (!(x >= knots_.front() - slack && x <= knots_.back() + slack)) return std::nullopt;
  // The search stops at the last interval, so the top frequency uses its polynomial instead of
  // running past the end: with three knots, i is at most 1.
  std::size_t i = 0;
  while (i + 2 < knots_.size() && x >= knots_[i + 1]) ++i;
  const double t = x - knots_[i];
  const std::size_t intervals = knots_.size() - 1;
  auto curve = [&](int function) {
    // Each function's intervals lie together, four coefficients each in rising powers of t. With 5
    // knots there are 4 intervals, so function 1 in interval 2 starts at (1 * 4 + 2) * 4 = 24.
    const double* a = &coefficients_[(function * intervals + i) * 4];
    return a[0] + t * (a[1] + t * (a[2] + t * a[3]));
  };
  SkySpectrum s;
  // Curve 0 is the logarithm of the scale; the weights that follow are used as they are and may be
  // negative.
  s.scale = std::exp(curve(0));
  bool finite = std::isfinite(s.scale);
  for (int k = 0; k < kSkyComponents; ++k) {
    s.weights[k] = curve(1 + k);
    finite = finite && std::isfinite(s.weights[k]);
  }
  // Coefficients too large for a number give no spectrum rather than an infinite sky.
  if (!finite) return std::nullopt;
  return s;
}

SkyComponents SkyMap::bandPoint(std::size_t beam, int latitude, int longitude) const {
  // The indices are not checked. With 11 latitudes and 360 longitudes, beam 1, latitude 2,
  // longitude 3 is point (11 + 2) * 360 + 3 = 4683, whose values start at float 14049.
  const std::size_t point =
      (beam * static_cast<std::size_t>(bandLatitudes_) + static_cast<std::size_t>(latitude)) *
          static_cast<std::size_t>(bandLongitudes_) +
      static_cast<std::size_t>(longitude);
  const float* p = &band_[point * kSkyComponents];
  return {p[0], p[1], p[2]};
}

std::uint64_t skyMapCheckSum(std::string_view bytes) {
  std::uint64_t h = kCheckSumStart;
  // Of 20 bytes, 16 are taken as two words and the last 4 singly.
  const std::size_t whole = bytes.size() - bytes.size() % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t w = 0;
    if (kLittleEndian) {
      std::memcpy(&w, bytes.data() + i, 8);
    } else {
      for (int b = 0; b < 8; ++b) {
        w |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
      }
    }
    // The product wraps modulo 2^64, which is well defined for unsigned numbers. Both byte orders
    // must build the same word, or a file would pass on one machine and fail on another.
    h = (h ^ w) * kCheckSumPrime;
  }
  for (std::size_t i = whole; i < bytes.size(); ++i) {
    h = (h ^ static_cast<unsigned char>(bytes[i])) * kCheckSumPrime;
  }
  return h;
}

SkyMapParse parseSkyMap(std::string_view bytes) {
  return SkyMapParser::parse(bytes);
}

SkyMapParse SkyMapParser::parse(std::string_view bytes) {
  SkyMapParse out;
  // Failures return through here before out.map is set, so an error never comes with a map.
  auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  auto truncated = [&](std::size_t wanted) {
    return fail("truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(wanted) +
                " bytes");
  };
  ByteCursor in(bytes);
  // The length test must come first: taking more than is left would push the offset past the end.
  // The extra 8 bytes cover the version and the text length.
  if (!in.enough(kSkyMapMagic.size() + 8) || in.take(kSkyMapMagic.size()) != kSkyMapMagic) {
    return fail("not a sky map");
  }
  const std::uint32_t version = in.u32();
  if (version != kSkyMapVersion) return fail("format " + std::to_string(version) + " unknown");
  const std::uint32_t textBytes = in.u32();
  if (textBytes > kMaxDescription) return fail("header out of range");
  // Six counts of 4 bytes and four doubles follow the text. The cap on its length above keeps this
  // sum from wrapping.
  if (!in.enough(textBytes + 6 * 4 + 4 * 8)) return fail("header truncated");
  SkyMap map;
  map.description_ = std::string(in.take(textBytes));

  const std::uint32_t nside = in.u32();
  const std::uint32_t components = in.u32();
  const std::uint32_t knots = in.u32();
  const std::uint32_t beams = in.u32();
  const std::uint32_t latitudes = in.u32();
  const std::uint32_t longitudes = in.u32();
  // Two knots are the least that make an interval. No beams at all is allowed and leaves the band
  // empty.
  if (!isPowerOfTwo(nside) || nside > kMaxNside || components != kSkyComponents || knots < 2 ||
      knots > kMaxKnots || beams > kMaxBeams || latitudes > kMaxBandSide ||
      longitudes > kMaxBandSide || (beams > 0 && (latitudes == 0 || longitudes == 0))) {
    return fail("header out of range");
  }
  map.nside_ = static_cast<int>(nside);
  map.bandLatitudes_ = static_cast<int>(latitudes);
  map.bandLongitudes_ = static_cast<int>(longitudes);
  map.bandLatitudeFirst_ = in.f64();
  map.bandLatitudeStep_ = in.f64();
  map.bandLongitudeFirst_ = in.f64();
  map.bandLongitudeStep_ = in.f64();

  // Every size below is bounded by the limits above, far from overflowing.
  const std::size_t pixels = 12u * std::size_t{nside} * nside;
  const std::size_t coefficients = std::size_t{1 + components} * (knots - 1) * 4;
  const std::size_t bandValues = std::size_t{beams} * latitudes * longitudes * components;
  // The offset now stands at the end of the header, and the last 8 bytes are the check sum. With
  // nside 1, 2 knots and no beams, 8 * (2 + 16) + 4 * 36 + 8 = 296 bytes follow the header.
  const std::size_t total =
      in.offset() + 8 * (knots + coefficients + beams) + 4 * (pixels * components + bandValues) + 8;
  if (bytes.size() < total) return truncated(total);
  if (bytes.size() > total)
    return fail(std::to_string(bytes.size() - total) + " bytes past the end");
  // The size must be exact by now, since it tells where the check sum lies. The numbers after it
  // are then read without further length checks.
  if (skyMapCheckSum(bytes.substr(0, total - 8)) !=
      ByteCursor(bytes.substr(total - 8)).unsignedValue(8)) {
    return fail("check sum does not match");
  }

  auto finite = [](double v) { return std::isfinite(v); };
  if (!finite(map.bandLatitudeFirst_) || !finite(map.bandLatitudeStep_) ||
      !finite(map.bandLongitudeFirst_) || !finite(map.bandLongitudeStep_)) {
    return fail("band out of range");
  }
  for (std::uint32_t i = 0; i < knots; ++i) {
    const double x = in.f64();
    if (!(x >= kLowestKnot && x <= kHighestKnot)) return fail("frequencies out of range");
    // The least step gives every interval a width and makes the first and last knots the ends of
    // the range.
    if (i > 0 && !(x >= map.knots_.back() + kLeastKnotStep)) {
      return fail("frequencies out of order");
    }
    map.knots_.push_back(x);
  }
  map.coefficients_.resize(coefficients);
  for (double& c : map.coefficients_) {
    c = in.f64();
    if (!finite(c)) return fail("spectrum out of range");
  }
  for (std::uint32_t i = 0; i < beams; ++i) {
    const double beam = in.f64();
    // Strictly rising widths exclude duplicates, and the negated comparisons also refuse NaN.
    if (!(beam > 0 && beam <= 180) || (i > 0 && !(beam > map.bandBeams_.back()))) {
      return fail("beams out of order");
    }
    map.bandBeams_.push_back(beam);
  }
  // The resize sets how many values readFloats takes, so it must come before the call.
  map.pixels_.resize(pixels * components);
  readFloats(in, map.pixels_);
  if (!allFinite(map.pixels_)) return fail("pixel out of range");
  map.band_.resize(bandValues);
  readFloats(in, map.band_);
  if (!allFinite(map.band_)) return fail("band out of range");

  // The centres are computed once, under the same RING index as the pixels, so that index i means
  // the same pixel in all the arrays.
  const T_Healpix_Base<int> base = ringBase(static_cast<int>(nside));
  map.centreX_.resize(pixels);
  map.centreY_.resize(pixels);
  map.centreZ_.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const vec3 c = base.pix2vec(static_cast<int>(i));
    map.centreX_[i] = c.x;
    map.centreY_[i] = c.y;
    map.centreZ_[i] = c.z;
  }
  out.map = std::move(map);
  return out;
}

}  // namespace lunaplan::sky

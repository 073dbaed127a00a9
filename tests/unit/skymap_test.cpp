// The sky map file: the shipped map against the figures its source documents, and damaged or
// truncated bytes refused with a reason.
#include "sky/skymap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/skymapbytes.h"

namespace lunaplan::sky {
namespace {

// The map is parsed on the first call and kept in a static, so later calls reuse it and the
// reference stays valid until the program ends.
const SkyMap& shippedMap() {
  static const SkyMapParse parsed = parseSkyMap(test::shippedSkyMapBytes());
  if (!parsed.map) ADD_FAILURE() << "data/skymap.bin: " << parsed.error;
  return *parsed.map;
}

// The pixel whose centre is nearest a galactic direction.
std::size_t pixelNearest(const SkyMap& map, double lDeg, double bDeg) {
  // Degrees become a unit vector with x towards l = 0, b = 0 and z towards b = 90. For unit
  // vectors the dot product is the cosine of the angle between them, so the largest product marks
  // the nearest centre without an arc cosine.
  const double l = lDeg * M_PI / 180, b = bDeg * M_PI / 180;
  const Vector3 d{std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
  std::size_t best = 0;
  // A product of unit vectors is never below -1, so -2 lets the first pixel be taken in every
  // case.
  double bestDot = -2;
  for (std::size_t i = 0; i < map.pixelCount(); ++i) {
    const Vector3 c = map.centre(i);
    const double dot = c[0] * d[0] + c[1] * d[1] + c[2] * d[2];
    // The comparison is strict: of two equally near centres the lower index wins.
    if (dot > bestDot) bestDot = dot, best = i;
  }
  return best;
}

TEST(SkyMapFile, ShippedMapHoldsTheModel) {
  const SkyMap& map = shippedMap();
  EXPECT_EQ(map.nside(), 64);
  // Twelve times the square of nside: 12 * 64 * 64 = 49152.
  EXPECT_EQ(map.pixelCount(), 49152u);
  EXPECT_NE(map.description().find("Global Sky Model"), std::string::npos);
  EXPECT_NEAR(map.lowestMhz(), 10, 1e-9);
  EXPECT_NEAR(map.highestMhz(), 94000, 1e-6);
  EXPECT_EQ(map.bandBeamsDeg(), (std::vector<double>{1, 1.5, 3, 6, 10, 15, 30}));
  EXPECT_EQ(map.bandLatitudes(), 11);
  // With 11 latitudes this makes 11 * 360 = 3960 band points for a beam width.
  EXPECT_EQ(map.bandLongitudes(), 360);
}

// At one of its frequencies the spline gives the model's own weights and scale (the numbers
// of the model's file at 408 MHz).
TEST(SkyMapFile, SpectrumAtAKnotIsTheModels) {
  const std::optional<SkySpectrum> s = shippedMap().spectrum(408);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->scale, 25.4148312, 1e-6);
  EXPECT_NEAR(s->weights[0], 0.31474391, 1e-8);
  EXPECT_NEAR(s->weights[1], -0.25086066, 1e-8);
  EXPECT_NEAR(s->weights[2], 0.01988587, 1e-8);
  // Both ends of the range belong to it; the loop below steps just outside each. NaN is among the
  // refused values because it compares false with every bound, so a check for "too low or too
  // high" alone would let it through.
  EXPECT_TRUE(shippedMap().spectrum(10));
  EXPECT_TRUE(shippedMap().spectrum(94000));
  for (double f : {9.99, 94001.0, 0.0, -144.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(shippedMap().spectrum(f)) << f;
  }
}

// The per-pixel figures at 408 MHz that the model's distribution documents.
TEST(SkyMapFile, PixelsAt408MhzMatchTheDocumentedFigures) {
  const SkyMap& map = shippedMap();
  const SkySpectrum s = *map.spectrum(408);
  // The spectrum is taken once, and each call only looks up a pixel and weighs its components with
  // it.
  auto at = [&](double l, double b) { return brightnessK(s, map.pixel(pixelNearest(map, l, b))); };
  const double centre = at(0, 0);
  EXPECT_GE(centre, 900.5);
  EXPECT_LE(centre, 1035.5);
  EXPECT_NEAR(at(150, 60), 15.0, 0.06);
  EXPECT_NEAR(at(0, 90), 16.0, 0.06);
  // Starts far above the sky's brightness, so the first pixel replaces it.
  double coldest = 1e9;
  for (std::size_t i = 0; i < map.pixelCount(); ++i) {
    coldest = std::min(coldest, brightnessK(s, map.pixel(i)));
  }
  EXPECT_NEAR(coldest, 9.0, 0.06);
}

TEST(SkyMapFile, SmallMapReadsAsWritten) {
  test::SkyMapContents c;
  // Four groups of four, with only the leading number of a group set: the logarithm of the scale,
  // then the three weights. So the scale is exp(log 2) = 2 and the weights are 1, 0.5 and 0.
  c.coefficients = {std::log(2.0), 0, 0, 0, 1, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0};
  const SkyMapParse parsed = parseSkyMap(test::skyMapBytes(c));
  ASSERT_TRUE(parsed.map) << parsed.error;
  EXPECT_EQ(parsed.map->pixelCount(), 12u);
  EXPECT_EQ(parsed.map->description(), "test sky map");
  EXPECT_DOUBLE_EQ(parsed.map->pixel(7)[0], 7);
  // T = 2 * (1 * 7 + 0.5 * 0 + 0 * 0)
  EXPECT_NEAR(brightnessK(*parsed.map->spectrum(100), parsed.map->pixel(7)), 14, 1e-12);
  // A scale too large for a number: no spectrum rather than an infinite sky.
  c.coefficients[0] = 1e6;
  // exp(1e6) overflows a double, yet the bytes still parse: the refusal comes from spectrum(), not
  // from the reader.
  EXPECT_FALSE(parseSkyMap(test::skyMapBytes(c)).map->spectrum(100));
  // Centres have unit length, which pixelNearest relies on when it compares dot products.
  const Vector3 c0 = parsed.map->centre(0);
  EXPECT_NEAR(c0[0] * c0[0] + c0[1] * c0[1] + c0[2] * c0[2], 1, 1e-12);
}

// Every damage gives no map and says what is wrong.
TEST(SkyMapFile, DamagedBytesAreRefused) {
  const std::string good = test::skyMapBytes({});
  ASSERT_TRUE(parseSkyMap(good).map);
  // Alters one byte in a copy and leaves the check sum as it was. The cases that expect a format
  // or header error this way therefore also hold the reader to checking those fields before the
  // sum.
  auto changed = [&](std::size_t at, char byte) {
    std::string s = good;
    s[at] = byte;
    return s;
  };
  // Changes the contents before they are written out, so the bytes agree with themselves and the
  // reader gets as far as the faulty value instead of stopping at the check sum.
  auto with = [](auto change) {
    test::SkyMapContents c;
    change(c);
    return test::skyMapBytes(c);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The error is only a part of the expected message, so a case need not spell out sizes.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a sky map"},
      {"another file", "SCHED.LPD,QX1AAA,", "not a sky map"},
      {"magic only", "LPSKYMAP", "not a sky map"},
      {"cut in the header", good.substr(0, 40), "header truncated"},
      {"cut in the pixels", good.substr(0, good.size() - 30), "truncated: "},
      {"last byte missing", good.substr(0, good.size() - 1), "truncated: "},
      {"a byte too many", good + "x", "1 bytes past the end"},
      {"a pixel's byte flipped", changed(good.size() - 20, good[good.size() - 20] ^ 4),
       "check sum does not match"},
      {"another format", changed(8, 2), "format 2 unknown"},
      {"nside not a power of two", with([](auto& c) { c.nside = 3; }), "header out of range"},
      {"nside too large", changed(8 + 8 + 12, 0x7f), "header out of range"},
      {"a pixel not a number", with([&](auto& c) { c.pixels.assign(36, 1), c.pixels[5] = nan; }),
       "pixel out of range"},
      {"frequencies out of order", with([](auto& c) {
         // The knots must rise; 5 followed by 1 falls.
         c.knots = {5, 1};
       }),
       "frequencies out of order"},
      {"a beam of no width",
       with([](auto& c) { c.beams = {0}, c.latitudes = c.longitudes = 1, c.band.assign(3, 0); }),
       "beams out of order"},
      {"beams but no band", with([](auto& c) { c.beams = {3}; }), "header out of range"},
  };
  for (const auto& c : cases) {
    const SkyMapParse parsed = parseSkyMap(c.bytes);
    EXPECT_FALSE(parsed.map) << c.what;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.what << ": " << parsed.error;
  }
}

TEST(SkyMapFile, TruncatedShippedMapNamesBothSizes) {
  // The parser is handed only the first 5000 bytes, so the full size in its message has to come
  // from the header.
  const std::string bytes = test::shippedSkyMapBytes();
  const SkyMapParse parsed = parseSkyMap(bytes.substr(0, 5000));
  EXPECT_EQ(parsed.error, "truncated: 5000 of " + std::to_string(bytes.size()) + " bytes");
}

}  // namespace
}  // namespace lunaplan::sky

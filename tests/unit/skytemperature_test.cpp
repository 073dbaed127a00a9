// The sky temperature and the reference sky against figures computed independently from the
// model's own file (healpy, SciPy's spline: tests/skyref/make_reference.py), and the beam.
#include "sky/skytemperature.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "sky/pathquality.h"
#include "support/skymapbytes.h"

namespace lunaplan::sky {
namespace {

const SkyMap& shippedMap() {
  static const SkyMapParse parsed = parseSkyMap(test::shippedSkyMapBytes());
  if (!parsed.map) ADD_FAILURE() << "data/skymap.bin: " << parsed.error;
  return *parsed.map;
}

std::vector<std::vector<double>> referenceRows(const char* name) {
  std::ifstream in(std::string(LUNAPLAN_SOURCE_DIR) + "/tests/skyref/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

Vector3 icrs(double raDeg, double decDeg) {
  Vector3 v;
  eraS2c(raDeg * ERFA_DD2R, decDeg * ERFA_DD2R, v.data());
  return v;
}

// Within 2 % or 0.3 K, whichever is larger.
double tolerance(double kelvin) {
  return std::max(0.02 * kelvin, 0.3);
}

TEST(SkyTemperature, DefaultBeamByFrequency) {
  const struct {
    double mhz, beam;
  } cases[] = {{50, 30},    {70, 30},    {70.1, 15}, {144, 15}, {150, 15}, {222, 10},
               {250, 10},   {432, 6},    {500, 6},   {1296, 3}, {1500, 3}, {2304, 1.5},
               {3500, 1.5}, {3500.1, 1}, {10368, 1}, {24048, 1}};
  for (const auto& c : cases) EXPECT_EQ(defaultBeamDeg(c.mhz), c.beam) << c.mhz;
}

// The tabulated weight is the Gaussian's: 1 on the axis, a half at half the width, 2^-16 at
// two widths.
TEST(SkyTemperature, BeamWeightIsTheGaussian) {
  for (double b : {2.0, 6.0, 15.0, 60.0}) {
    const SkyBeam beam(b);
    ASSERT_TRUE(beam.gaussian());
    EXPECT_NEAR(beam.radiusRad(), 2 * b * ERFA_DD2R, 1e-15);
    auto at = [&](double sDeg) { return beam.weight(std::cos(sDeg * ERFA_DD2R)); };
    EXPECT_NEAR(at(0), 1, 1e-6) << b;
    EXPECT_NEAR(at(b / 2), 0.5, 1e-6) << b;
    EXPECT_NEAR(at(b), 1.0 / 16, 1e-6) << b;
    EXPECT_NEAR(at(2 * b), 1.0 / 65536, 1e-7) << b;
  }
  EXPECT_FALSE(SkyBeam(1.99).gaussian());
}

// 50 directions x 6 frequencies x 3 beam widths (interpolated and Gaussian).
TEST(SkyTemperature, MatchesTheIndependentReference) {
  const std::vector<std::vector<double>> rows = referenceRows("tsky.tsv");
  ASSERT_EQ(rows.size(), 900u);
  int compared = 0;
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 5u);
    const SkyBeam beam(r[3]);
    const std::optional<double> t = skyTemperatureK(shippedMap(), beam, r[2], icrs(r[0], r[1]));
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, r[4], tolerance(r[4]))
        << "RA " << r[0] << " Dec " << r[1] << " at " << r[2] << " MHz, beam " << r[3];
    ++compared;
  }
  EXPECT_EQ(compared, 900);
}

TEST(SkyTemperature, ReferenceSkyPerBandMatchesTheIndependentReference) {
  const std::vector<std::vector<double>> rows = referenceRows("tref.tsv");
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& r : rows) {
    const SkyBeam beam(r[1]);
    const std::optional<double> t = referenceSkyK(shippedMap(), skyBand(shippedMap(), beam), r[0]);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, r[2], tolerance(r[2])) << r[0] << " MHz, beam " << r[1];
  }
}

// The band the map brings for its beam widths is the one computed from its pixels.
TEST(SkyTemperature, ShippedBandIsTheComputedOne) {
  for (double b : {1.0, 3.0, 15.0}) {
    const SkyBeam beam(b);
    const SkyBand held = skyBand(shippedMap(), beam);
    const SkyBand computed = computeSkyBand(shippedMap(), beam);
    ASSERT_EQ(held.points.size(), 3960u);
    ASSERT_EQ(computed.points.size(), 3960u);
    double worst = 0;
    for (std::size_t i = 0; i < held.points.size(); ++i) {
      for (int k = 0; k < kSkyComponents; ++k) {
        worst = std::max(worst, std::abs(held.points[i][k] - computed.points[i][k]) /
                                    std::max(1e-3, std::abs(computed.points[i][k])));
      }
    }
    EXPECT_LT(worst, 1e-4) << b;
    for (double f : {50.0, 144.0, 1296.0}) {
      EXPECT_NEAR(*referenceSkyK(shippedMap(), held, f), *referenceSkyK(shippedMap(), computed, f),
                  1e-3 * *referenceSkyK(shippedMap(), computed, f));
    }
  }
}

// The figures the model's distribution quotes: the galactic centre through a 5-degree beam at
// 408 MHz (404 K without the background), and the coldest sky of the Moon's path at 144 MHz
// (about 174 K through 5 degrees, near RA 9.2 h, Dec +11). The quoted 404 K comes from another
// way of smoothing; the disc average of the definition (and of healpy) gives 411.7 K.
TEST(SkyTemperature, DocumentedFiguresThroughABeam) {
  const SkyBeam five(5);
  const double centre =
      *skyTemperatureK(shippedMap(), five, 408, icrs(266.405, -28.936)) - kCosmicBackgroundK;
  EXPECT_NEAR(centre, 404, tolerance(404));
  const double reference = *referenceSkyK(shippedMap(), skyBand(shippedMap(), five), 144);
  EXPECT_NEAR(reference, 174, 3);
  EXPECT_NEAR(*skyTemperatureK(shippedMap(), five, 144, icrs(9.2 * 15, 11)), reference, 5);
}

TEST(SkyTemperature, NoneOutsideTheModelsFrequencies) {
  const SkyBeam beam(15);
  EXPECT_FALSE(skyTemperatureK(shippedMap(), beam, 5, icrs(0, 0)));
  EXPECT_FALSE(referenceSkyK(shippedMap(), skyBand(shippedMap(), beam), 1e6));
  EXPECT_FALSE(referenceSkyK(shippedMap(), SkyBand{}, 144));
}

// A wide beam over a coarse map of a sky of one temperature sees that temperature; a beam
// narrower than the coarse pixels still finds one.
TEST(SkyTemperature, UniformSkyThroughAnyBeam) {
  test::SkyMapContents c;
  c.pixels.assign(36, 0);
  for (std::size_t i = 0; i < 12; ++i) c.pixels[3 * i] = 100;
  const SkyMapParse parsed = parseSkyMap(test::skyMapBytes(c));
  ASSERT_TRUE(parsed.map) << parsed.error;
  for (double b : {0.5, 1.0, 2.0, 10.0, 60.0}) {
    for (const Vector3& d : {icrs(0, 0), icrs(123, -45), icrs(300, 89)}) {
      EXPECT_NEAR(*skyTemperatureK(*parsed.map, SkyBeam(b), 100, d), 100 + kCosmicBackgroundK, 1e-4)
          << b;
    }
  }
}

// The conditions of a frequency average each pixel's brightness (taken once for the run)
// rather than the three components, in another order of the sum: the same temperature to a
// billionth, for wide, narrow and borderline beams, and on a coarse map whose disc holds no
// pixel centre.
TEST(SkyTemperature, ConditionsGiveTheTemperatureOfTheComponents) {
  test::SkyMapContents c;
  c.pixels.assign(36, 0);
  for (std::size_t i = 0; i < 36; ++i) c.pixels[i] = static_cast<float>(10 + 7 * (i % 5) + i);
  const SkyMapParse coarse = parseSkyMap(test::skyMapBytes(c));
  ASSERT_TRUE(coarse.map) << coarse.error;
  const struct {
    const SkyMap* map;
    double mhz, beam;
  } cases[] = {{&shippedMap(), 144, 15}, {&shippedMap(), 50, 30},   {&shippedMap(), 1296, 3},
               {&shippedMap(), 432, 2},  {&shippedMap(), 432, 1.9}, {&shippedMap(), 10368, 1},
               {&shippedMap(), 144, 60}, {&*coarse.map, 100, 2},    {&*coarse.map, 100, 60}};
  for (const auto& k : cases) {
    const std::optional<SkyConditions> sky = SkyConditions::make(*k.map, k.mhz, k.beam);
    ASSERT_TRUE(sky);
    for (double ra = 0; ra < 360; ra += 23.7) {
      for (double dec : {-80.0, -23.0, 0.0, 11.0, 45.0, 89.5}) {
        const double direct = *skyTemperatureK(*k.map, SkyBeam(k.beam), k.mhz, icrs(ra, dec));
        EXPECT_NEAR(sky->skyTemperatureK(icrs(ra, dec)), direct, 1e-9 * direct)
            << k.mhz << " MHz, beam " << k.beam << ", RA " << ra << " Dec " << dec;
      }
    }
  }
}

}  // namespace
}  // namespace lunaplan::sky

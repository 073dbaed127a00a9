// The figures of an EME path: the radar equation's path loss against its check value, the
// distance term, the degradation from its parts, the echo delay, the noise warning's reach,
// and the figures of a station and a pair composed from them.
#include "sky/pathfigures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sky/pathquality.h"
#include "sky/radiopath.h"
#include "sky/sunseparation.h"
#include "support/skymapbytes.h"

namespace lunaplan::sky {
namespace {

TEST(PathFigures, PathLossOfTheRadarEquation) {
  EXPECT_NEAR(pathLossDb(1296, 384400, 384400), 271.2, 0.05);
  // Twice the frequency: 6 dB more; each distance counts squared.
  EXPECT_NEAR(pathLossDb(2592, 384400, 384400) - pathLossDb(1296, 384400, 384400),
              20 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(pathLossDb(144, 2 * 384400, 384400) - pathLossDb(144, 384400, 384400),
              20 * std::log10(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(pathLossDb(432, 360000, 400000), pathLossDb(432, 400000, 360000));
}

TEST(PathFigures, DistanceTermCountsFromACloserPerigee) {
  EXPECT_NEAR(distanceLossDb(356400, 356400), 0, 1e-12);
  EXPECT_LT(distanceLossDb(356000, 356000), 0);  // closer still: negative
  EXPECT_NEAR(distanceLossDb(406700, 406700), 40 * std::log10(406700 / 356400.0), 1e-12);
  EXPECT_NEAR(distanceLossDb(356400, 406700), 20 * std::log10(406700 / 356400.0), 1e-12);
}

TEST(PathFigures, DegradationFromItsParts) {
  const struct {
    double sky, reference, receiver, distance, expected;
  } cases[] = {
      {200, 200, 80, 0, 0},                               // the best case
      {200, 200, 80, 1.17, 1.17},                         // only farther
      {480, 200, 80, 0, 10 * std::log10(560.0 / 280.0)},  // a hotter sky
      {480, 200, 80, 0.5, 10 * std::log10(2.0) + 0.5},    // both
      {30, 10, 0, 0, 10 * std::log10(3.0)},               // a receiver without noise
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(degradationDb(c.sky, c.reference, c.receiver, c.distance), c.expected, 1e-12);
  }
}

TEST(PathFigures, EchoDelayAndNoiseWarning) {
  EXPECT_NEAR(echoDelayS(384400, 384400), 2 * 384400e3 / 299792458.0, 1e-12);
  EXPECT_NEAR(echoDelayS(384400, 384400), 2.5645, 1e-4);
  EXPECT_EQ(noiseWarningDeg(std::nullopt), 10);
  EXPECT_EQ(noiseWarningDeg(15.0), 30);
  EXPECT_EQ(noiseWarningDeg(1.5), 3);
}

// A Moon state with no motion across the line of sight turns only with the Moon itself; the
// spread is then the Moon's own rotation seen from the side.
TEST(PathFigures, SpreadOfTheMoonsOwnRotation) {
  MoonState still;
  still.positionKm = {384400, 0, 0};
  const Vector3 own = moonRotationRadS();
  EXPECT_NEAR(std::hypot(own[0], own[1], own[2]), 2 * M_PI / (27.321661 * 86400), 1e-15);
  const Vector3 across = perpendicularTo(own, {1, 0, 0});
  const double expected =
      4 * 1737.4e3 * 144e6 * std::hypot(across[0], across[1], across[2]) / 299792458.0;
  EXPECT_NEAR(ownEchoSpreadHz(144, still), expected, 1e-9);
  // One station's own echo is the path from it to itself; the spread grows with f.
  EXPECT_NEAR(pathSpreadHz(144, still, still), expected, 1e-9);
  EXPECT_NEAR(ownEchoSpreadHz(1296, still), 9 * expected, 1e-9);
}

// A sky of one temperature everywhere: the degradation is the distance term alone, and the
// pair's figures of one station with itself are its own echo's.
TEST(PathQuality, FiguresComposeOnTheMoonOfAnInstant) {
  test::SkyMapContents c;
  c.pixels.assign(36, 0);
  for (std::size_t i = 0; i < 12; ++i) c.pixels[3 * i] = 150;
  c.knots = {std::log(10.0), std::log(100000.0)};
  const SkyMapParse parsed = parseSkyMap(test::skyMapBytes(c));
  ASSERT_TRUE(parsed.map) << parsed.error;
  const std::optional<SkyConditions> sky = SkyConditions::make(*parsed.map, 144, 6.0, 50);
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->beamDeg(), 6);
  EXPECT_NEAR(sky->referenceSkyK(), 150 + kCosmicBackgroundK, 1e-4);
  EXPECT_EQ(SkyConditions::make(*parsed.map, 144)->beamDeg(), 15);
  EXPECT_FALSE(SkyConditions::make(*parsed.map, 5));

  const GeocentricMoon moon = geocentricMoon(UtcInstant{1798070400});  // 2026-12-24 00:00
  const Site w1 = siteOf({41.71, -72.73, 0});
  const Site vk = siteOf({-33.87, 151.21, 0});
  const MoonPosition seen = moonFromSite(moon, w1);
  const EchoFigures own = ownEchoFigures(moon, w1, *sky);
  EXPECT_NEAR(own.distanceLossDb, distanceLossDb(seen.distanceKm, seen.distanceKm), 1e-6);
  EXPECT_NEAR(*own.pathLossDb, pathLossDb(144, seen.distanceKm, seen.distanceKm), 1e-6);
  EXPECT_NEAR(own.echoDelayS, echoDelayS(seen.distanceKm, seen.distanceKm), 1e-9);
  EXPECT_NEAR(*own.skyTempK, 150 + kCosmicBackgroundK, 1e-4);
  EXPECT_NEAR(*own.degradationDb, own.distanceLossDb, 1e-5);
  ASSERT_TRUE(own.spreadHz);
  EXPECT_GT(*own.spreadHz, 0);

  const EchoFigures self = pathFigures(moon, w1, w1, *sky);
  EXPECT_NEAR(*self.spreadHz, *own.spreadHz, 1e-9);
  EXPECT_NEAR(*self.degradationDb, *own.degradationDb, 1e-9);

  const EchoFigures pair = pathFigures(moon, w1, vk, 144.0);
  const double dB = moonFromSite(moon, vk).distanceKm;
  EXPECT_NEAR(pair.echoDelayS, echoDelayS(seen.distanceKm, dB), 1e-9);
  EXPECT_NEAR(*pair.pathLossDb, pathLossDb(144, seen.distanceKm, dB), 1e-6);
  EXPECT_FALSE(pair.skyTempK);
  EXPECT_FALSE(pair.degradationDb);
  // Without a frequency only the distances count.
  const EchoFigures bare = ownEchoFigures(moon, w1, std::nullopt);
  EXPECT_FALSE(bare.pathLossDb);
  EXPECT_FALSE(bare.spreadHz);
  EXPECT_NEAR(bare.distanceLossDb, own.distanceLossDb, 1e-12);
  // Seen from the Earth's centre: the geocentric distance.
  const EchoFigures centre = geocentricFigures(moon, std::nullopt);
  EXPECT_NEAR(centre.distanceLossDb,
              distanceLossDb(seen.geocentricDistanceKm, seen.geocentricDistanceKm), 1e-6);
}

// The Sun's and the galactic centre's separation from the Moon as the station sees it (the
// Moon's parallax moves it by up to a degree) and the warning's reach.
TEST(PathQuality, NoiseSourcesSeenFromTheStation) {
  const GeocentricMoon moon = geocentricMoon(UtcInstant{1798070400});
  const Site w1 = siteOf({41.71, -72.73, 0});
  const NoiseSources centre = noiseSources(moon, nullptr, std::nullopt);
  const NoiseSources station = noiseSources(moon, &w1, 15.0);
  EXPECT_NEAR(centre.sunSeparationDeg, sunSeparationDeg(moon), 1e-6);
  EXPECT_EQ(centre.warningDeg, 10);
  EXPECT_EQ(station.warningDeg, 30);
  EXPECT_LT(std::abs(station.sunSeparationDeg - centre.sunSeparationDeg), 1.1);
  EXPECT_GT(std::abs(station.sunSeparationDeg - centre.sunSeparationDeg), 1e-4);
  EXPECT_EQ(station.sunClose(), station.sunSeparationDeg < 30);
  EXPECT_EQ(station.galacticCentreClose(), station.galacticCentreSeparationDeg < 30);
}

}  // namespace
}  // namespace lunaplan::sky

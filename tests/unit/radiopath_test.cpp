#include "sky/radiopath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/parallactic.h"

namespace lunaplan::sky {
namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

TEST(RadioPath, DopplerIsMinusFrequencyTimesRangeRateOverC) {
  // A Moon coming closer at 340 m/s raises the echo at 1296 MHz by about 3 kHz.
  EXPECT_NEAR(oneWayDopplerHz(1296e6, -340), 1296e6 * 340 / 299792458.0, 1e-9);
  EXPECT_NEAR(echoDopplerHz(1296e6, -340), 2939.63, 0.005);
  EXPECT_NEAR(echoDopplerHz(10368e6, 340), -23517.07, 0.005);
  EXPECT_EQ(echoDopplerHz(144e6, 0), 0.0);
  // From A to B: A's one-way shift plus B's.
  EXPECT_NEAR(pathDopplerHz(432e6, -200, 150),
              oneWayDopplerHz(432e6, -200) + oneWayDopplerHz(432e6, 150), 1e-9);
  EXPECT_NEAR(pathDopplerHz(432e6, -200, 150), 72.05, 0.01);
}

// The angle found by geometry instead of the formula: in east-north-up coordinates the
// directions to the zenith and to the celestial pole are projected onto the plane across the
// line of sight, and the angle from the pole's to the zenith's is measured about the line of
// sight, looking out along it (so the astronomers' parallactic angle is its negative).
double geometricAngle(double latDeg, double azDeg, double elDeg) {
  using V = std::array<double, 3>;
  auto dot = [](const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  auto cross = [](const V& a, const V& b) {
    return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto across = [&](const V& v, const V& s) {
    double d = dot(v, s);
    return V{v[0] - d * s[0], v[1] - d * s[1], v[2] - d * s[2]};
  };
  const double az = azDeg * kRad, el = elDeg * kRad, lat = latDeg * kRad;
  const V sight{std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el)};
  const V zenith = across(V{0, 0, 1}, sight);
  const V pole = across(V{0, std::cos(lat), std::sin(lat)}, sight);
  return std::atan2(dot(cross(pole, zenith), sight), dot(pole, zenith)) / kRad;
}

TEST(RadioPath, PolarisationIsTheAstronomersParallacticAngleFolded) {
  int cases = 0;
  for (double lat : {-89.0, -60.0, -33.9, 0.0, 0.5, 41.7, 52.5, 70.0, 89.0}) {
    for (double az = 0; az < 360; az += 22.5) {
      for (double el : {-5.0, 0.0, 10.0, 35.0, 60.0, 85.0}) {
        SCOPED_TRACE(::testing::Message() << "lat " << lat << " az " << az << " el " << el);
        const double angle = polarisationAngleDeg(lat, az, el);
        // A linear polarisation: -90 (included) to 90 (excluded).
        EXPECT_GE(angle, -90.0);
        EXPECT_LT(angle, 90.0);
        // The whole angle too, but at a celestial pole (on the equator's horizon, due north or
        // south), where it has no direction and any answer is right.
        const bool atAPole = lat == 0 && el == 0 && std::fmod(az, 180.0) == 0;
        if (!atAPole) {
          EXPECT_NEAR(
              std::remainder(
                  parallacticAngleDeg(lat, az, el) - test::parallacticAngleDeg(lat, az, el), 360.0),
              0.0, 1e-8);
        }
        // The astronomers' angle, by ERFA and by the geometry, up to a half turn.
        EXPECT_NEAR(test::linearDifferenceDeg(angle, test::parallacticAngleDeg(lat, az, el)), 0.0,
                    1e-8);
        EXPECT_NEAR(test::linearDifferenceDeg(angle, -geometricAngle(lat, az, el)), 0.0, 1e-9);
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 9 * 16 * 6);
  // On the meridian the angle is 0 (above or below the pole); east of it, where the Moon
  // rises, the astronomers' angle is negative, west of it positive, in both hemispheres.
  EXPECT_NEAR(polarisationAngleDeg(41.7, 180, 30), 0.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(41.7, 0, 30), 0.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(41.7, 0, 60), 0.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(45, 90, 0), -45.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(45, 270, 0), 45.0, 1e-12);
  EXPECT_LT(parallacticAngleDeg(41.7, 100, 20), 0.0);
  EXPECT_GT(parallacticAngleDeg(41.7, 260, 20), 0.0);
  EXPECT_LT(parallacticAngleDeg(-33.9, 100, 20), 0.0);
  EXPECT_GT(parallacticAngleDeg(-33.9, 260, 20), 0.0);
  // An angle of the astronomers past 90 degrees is shown turned by half a turn: the Moon
  // north-west of a station in the south stands at 151.7 as the astronomers count, the same
  // linear polarisation as -28.3.
  EXPECT_NEAR(test::parallacticAngleDeg(-33.92, 330, 20), 151.7, 0.05);
  EXPECT_NEAR(polarisationAngleDeg(-33.92, 330, 20), -28.3, 0.05);
}

TEST(RadioPath, ThePairsOffsetAgainstTheReference) {
  // Two stations, one in each hemisphere, for a Moon in their common sky: A's angle less B's.
  struct Case {
    double latA, azA, elA, latB, azB, elB;
  };
  const Case cases[] = {
      {41.71, 120, 25, 52.52, 210, 14}, {41.71, 250, 40, -33.92, 300, 20},
      {-33.92, 45, 30, 52.52, 140, 10}, {0.5, 80, 60, -0.5, 280, 70},
      {70, 190, 5, -60, 20, 8},
  };
  for (const Case& c : cases) {
    const double offset = polarisationOffsetDeg(polarisationAngleDeg(c.latA, c.azA, c.elA),
                                                polarisationAngleDeg(c.latB, c.azB, c.elB));
    const double reference =
        test::linearDifferenceDeg(test::parallacticAngleDeg(c.latA, c.azA, c.elA),
                                  test::parallacticAngleDeg(c.latB, c.azB, c.elB));
    EXPECT_NEAR(test::linearDifferenceDeg(offset, reference), 0.0, 1e-8) << c.latA << " " << c.azA;
    EXPECT_GE(offset, -90.0);
    EXPECT_LT(offset, 90.0);
  }
}

TEST(RadioPath, OffsetIsFoldedIntoMinus90To90) {
  struct Case {
    double a, b, offset;
  };
  const Case cases[] = {
      {10, 20, -10},  {20, 10, 10}, {170, -170, -20},      {-170, 170, 20},
      {90, 0, -90},   {0, 90, -90}, {45, -45, -90},        {100, -100, 20},
      {-179, 179, 2}, {0, 0, 0},    {135, -135, 90 - 180}, {89.5, 0, 89.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(polarisationOffsetDeg(c.a, c.b), c.offset, 1e-9) << c.a << " - " << c.b;
  }
}

TEST(RadioPath, MismatchLossOfTurnedLinearPolarisation) {
  struct Case {
    double offset, lossDb;
  };
  const Case cases[] = {
      {0, 0},       {30, 1.249},    {-30, 1.249}, {45, 3.010},   {60, 6.021},
      {80, 15.206}, {86.8, 25.005}, {90, 25.005}, {-90, 25.005},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mismatchLossDb(c.offset), c.lossDb, 0.001) << c.offset;
  }
}

}  // namespace
}  // namespace lunaplan::sky

#include "sky/radiopath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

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

TEST(RadioPath, PathLossAgainstPerigee) {
  EXPECT_NEAR(pathLossDb(356903), 0.0, 1e-12);
  EXPECT_NEAR(pathLossDb(406700), 2.27, 0.005);  // a far apogee
  EXPECT_NEAR(pathLossDb(384400), 1.29, 0.005);  // the mean distance
  EXPECT_LT(pathLossDb(356400), 0.0);            // a perigee closer than the reference
}

// The polarisation angle found by geometry instead of the formula: in east-north-up
// coordinates the directions to the zenith and to the celestial pole are projected onto the
// plane across the line of sight, and the angle from the pole's to the zenith's is measured
// about the line of sight.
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

TEST(RadioPath, PolarisationAngleAgreesWithTheGeometry) {
  int cases = 0;
  for (double lat : {-89.0, -60.0, -33.9, 0.0, 0.5, 41.7, 52.5, 70.0, 89.0}) {
    for (double az = 0; az < 360; az += 22.5) {
      for (double el : {-5.0, 0.0, 10.0, 35.0, 60.0, 85.0}) {
        // Compared round the circle: 180 and -180 are the same angle.
        double diff =
            std::remainder(polarisationAngleDeg(lat, az, el) - geometricAngle(lat, az, el), 360.0);
        EXPECT_NEAR(diff, 0.0, 1e-9) << "lat " << lat << " az " << az << " el " << el;
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 9 * 16 * 6);
  // On the meridian the angle is 0, or 180 between the zenith and the pole; in the east it is
  // positive.
  EXPECT_NEAR(polarisationAngleDeg(41.7, 180, 30), 0.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(41.7, 0, 30), 0.0, 1e-12);  // below the pole
  EXPECT_NEAR(std::fabs(polarisationAngleDeg(41.7, 0, 60)), 180.0, 1e-12);
  EXPECT_NEAR(polarisationAngleDeg(45, 90, 0), 45.0, 1e-12);
  EXPECT_GT(polarisationAngleDeg(-33.9, 100, 20), 0.0);
  EXPECT_LT(polarisationAngleDeg(-33.9, 260, 20), 0.0);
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

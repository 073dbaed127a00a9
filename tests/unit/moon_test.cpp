/*
 * Checks the Moon calculation from the calendar date and clock time, through the ecliptic position
 * and distance, to a station's elevation and its text in whole degrees. Most numeric tests run
 * once with DoublePolicy and once with CoprocessorPolicy, with a wider bound for the second where
 * its precision calls for one. Two worked examples for 1991 January 30 are followed step by step,
 * so a wrong elevation can be traced to the first step that is off. The last tests pin down where
 * the rounding of the two policies may differ. The tests share only constants and the tolerance
 * helper and can run in any order.
 */
#include "moon/moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "moon/year.h"

namespace lunaplan::moon {
namespace {

// Degrees in a radian. Cut after six decimals, it shifts even 90 degrees by less than 1e-6, far
// below the tightest bound used here.
constexpr double kDeg = 57.295779;

template <class P>
class MoonTest : public ::testing::Test {};
using Policies = ::testing::Types<DoublePolicy, CoprocessorPolicy>;
TYPED_TEST_SUITE(MoonTest, Policies);

// The single-precision variables of the coprocessor build hold about seven digits: a day
// count near 33000 keeps only about 0.004 day, which moves the Moon by some 0.05 degree. Its
// intermediate values are therefore checked more loosely; whole-degree results exactly.
template <class P>
double tolerance(double tight, double loose) {
  return std::is_same<P, DoublePolicy>::value ? tight : loose;
}

TEST(DayNumber, CalendarDays) {
  struct Case {
    int year, month, day;
    std::int32_t n;
  };
  // Days and months past the end run on: 1991 February 29 has the number of March 1, and month 13
  // is the next January, 51074 + 1 = 51075. In the leap year 2024 the two days stay apart.
  const Case cases[] = {
      {1991, 1, 1, 50710},   {1991, 3, 15, 50783}, {1991, 12, 31, 51074}, {1991, 1, 30, 50739},
      {1991, 2, 29, 50769},  {1991, 3, 1, 50769},  {1991, 13, 1, 51075},  {1991, 0, 0, 50679},
      {2026, 12, 20, 63847}, {2024, 2, 29, 62822}, {2024, 3, 1, 62823},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.n) << c.year << "-" << c.month << "-" << c.day;
  }
  // The day counts derived from 1991 January 1.
  std::int32_t n = dayNumber(1991, 1, 1);
  EXPECT_DOUBLE_EQ(n - 17472.5, 33237.5);
  EXPECT_EQ(n - 35735, 14975);
  EXPECT_EQ(n - 54001, -3291);
}

TYPED_TEST(MoonTest, DayFraction) {
  using P = TypeParam;
  const double eps = tolerance<P>(1e-12, 1e-7);
  // The time is a single number, hours times 100 plus minutes: 1430 is 14 hours and 30 minutes,
  // 0.60417 of a day. 2400 gives a full day and does not wrap to 0.
  EXPECT_NEAR(dayFraction<P>(1430), 14.0 / 24 + 30.0 / 1440, eps);
  EXPECT_NEAR(dayFraction<P>(0), 0.0, eps);
  EXPECT_NEAR(dayFraction<P>(2359), 23.0 / 24 + 59.0 / 1440, eps);
  EXPECT_NEAR(dayFraction<P>(2400), 1.0, eps);
  EXPECT_NEAR(dayFraction<P>(610), 6.0 / 24 + 10.0 / 1440, eps);
  EXPECT_NEAR(dayFraction<P>(99), 0.06875, eps) << "minutes above 59 are added as they are";
  EXPECT_NEAR(dayFraction<P>(-30), -30.0 / 1440, eps) << "the hour part of -0.3 is 0";
}

// Whole turns are dropped, so 1.25 turns give the angle of 0.25. The expected figures take a turn
// as 6.2831853; with a full double pi the first would be off by 1.8e-9 and miss the tight bound of
// 1e-9.
TYPED_TEST(MoonTest, RevolutionsToRadians) {
  using P = TypeParam;
  const double eps = tolerance<P>(1e-9, 1e-6);
  EXPECT_NEAR(revToRad<P>(1.25), 1.570796325, eps);
  EXPECT_NEAR(revToRad<P>(0.75), 4.712388975, eps);
  EXPECT_NEAR(revToRad<P>(-0.25), -1.570796325, eps) << "a negative turn stays negative";
}

TYPED_TEST(MoonTest, PositionAndDistanceOfTheWorkedExample) {
  using P = TypeParam;
  std::int32_t n = dayNumber(1991, 1, 30);
  auto f = dayFraction<P>(610);
  Ecliptic<P> e = moonEcliptic<P>(n, f);
  // The tight bounds are mostly half a unit of the last digit given, here 5e-6 for 2.26686.
  EXPECT_NEAR(e.lambda, 2.26686, tolerance<P>(5e-6, 3e-4));
  EXPECT_NEAR(e.lambda * kDeg, 129.882, tolerance<P>(5e-4, 2e-2));
  EXPECT_NEAR(e.beta, -0.018466, tolerance<P>(5e-7, 3e-5));
  EXPECT_NEAR(e.beta * kDeg, -1.0580, tolerance<P>(5e-5, 2e-3));
  // Both distance checks describe one value: 57.1353 * 6378.16 = 364418.1.
  EXPECT_NEAR(moonDistance<P>(n) / 6378.16, 57.1353, tolerance<P>(5e-5, 1e-3));
  EXPECT_NEAR(moonDistance<P>(n), 364418, tolerance<P>(1.0, 10.0));
  // The distance has no time of day.
  EXPECT_EQ(moonDistance<P>(dayNumber(1991, 1, 30)), moonDistance<P>(n));
}

TYPED_TEST(MoonTest, QuadrantArcTan) {
  using P = TypeParam;
  const double eps = tolerance<P>(1e-6, 1e-6);
  EXPECT_NEAR(quadrantArcTan<P>(1, 1), 0.785398, eps);
  EXPECT_NEAR(quadrantArcTan<P>(1, -1), 2.356194, eps);
  EXPECT_NEAR(quadrantArcTan<P>(-1, -1), -2.356194, eps);
  EXPECT_NEAR(quadrantArcTan<P>(-1, 1), -0.785398, eps);
  // Here the function departs from std::atan2, which gives pi for (0, -1): a zero first argument
  // gives 0 whichever sign the second has.
  EXPECT_EQ(quadrantArcTan<P>(0, -1), 0);
  EXPECT_EQ(quadrantArcTan<P>(0, 1), 0);
  // x = 0: the limiting angle.
  EXPECT_NEAR(quadrantArcTan<P>(1, 0), 3.141592656 / 2, eps);
  EXPECT_NEAR(quadrantArcTan<P>(-2, 0), -3.141592656 / 2, eps);
  EXPECT_EQ(signOf(-0.5), -1);
  EXPECT_EQ(signOf(0), 0);
  EXPECT_EQ(signOf(3), 1);
}

TYPED_TEST(MoonTest, TheWorkedExampleStepByStep) {
  using P = TypeParam;
  ElevationSteps<P> s;
  // Longitude counts positive to the west. The Greenwich hour angle of 1.56116 is 89.45 degrees,
  // so at 88 west the Moon is 1.45 degrees past the meridian, and its altitude of 64.725 lies just
  // under the highest possible, 90 - 42 + 16.755 = 64.755.
  auto h = moonElevation<P>(1991, 42.0f, 88.0f, 1, 30, 610, &s);
  EXPECT_NEAR(s.delta, 0.29243, tolerance<P>(5e-6, 1e-4));
  EXPECT_NEAR(s.delta * kDeg, 16.755, tolerance<P>(5e-4, 6e-3));
  EXPECT_NEAR(s.alpha, 2.30436, tolerance<P>(5e-6, 3e-4));
  EXPECT_NEAR(s.sidereal, 14.7652, tolerance<P>(5e-5, 1e-4));
  EXPECT_NEAR(s.greenwichHourAngle, 1.56116, tolerance<P>(5e-6, 3e-4));
  EXPECT_NEAR(s.altitude * kDeg, 64.725, tolerance<P>(5e-4, 6e-3));
  EXPECT_NEAR(s.parallax * kDeg, 0.435, tolerance<P>(5e-4, 5e-4));
  // The parallax is taken off the altitude: 64.725 - 0.435 = 64.290. This is far above the
  // low-altitude band, so no correction follows.
  EXPECT_NEAR(h * kDeg, 64.290, tolerance<P>(5e-4, 6e-3));
  EXPECT_FALSE(s.corrected);
  EXPECT_EQ(elevationDegrees<P>(h), 64);
  EXPECT_EQ(stationElevationText<P>(1991, 42.0, 88.0, 1, 30, 610), "64");
}

TYPED_TEST(MoonTest, TheWorkedExampleNearTheHorizon) {
  using P = TypeParam;
  ElevationSteps<P> s;
  auto h = moonElevation<P>(1991, 42.0f, 88.0f, 1, 30, 1300, &s);
  // Printed as 2.814: the arithmetic gives 2.8135, which agrees with the printed h of 1.811.
  EXPECT_NEAR(s.altitude * kDeg, 2.814, tolerance<P>(6e-4, 1e-2));
  EXPECT_NEAR(s.parallax * kDeg, 1.002, tolerance<P>(5e-4, 5e-4));
  EXPECT_NEAR(s.afterParallax * kDeg, 1.811, tolerance<P>(5e-4, 1e-2));
  EXPECT_NEAR(s.afterParallax, 0.031610, tolerance<P>(5e-6, 2e-4));
  EXPECT_TRUE(s.corrected);
  EXPECT_NEAR(s.correction * kDeg, 0.3247, tolerance<P>(5e-5, 1e-3));
  EXPECT_NEAR(s.correction, 0.005668, tolerance<P>(5e-7, 2e-5));
  // The correction is subtracted after the parallax: 1.811 - 0.325 = 1.486.
  EXPECT_NEAR(h * kDeg, 1.486, tolerance<P>(5e-4, 1e-2));
  // 1.486 alone would round to 1; the 0.05 added before rounding makes it 1.536, hence 2.
  EXPECT_EQ(stationElevationText<P>(1991, 42.0, 88.0, 1, 30, 1300), "2");
  EXPECT_EQ(stationElevationText<P>(1991, 42.0, 88.0, 1, 30, 1400), "-8");
  // s still has corrected set from the 1300 call, so the check below also shows that the call
  // clears it.
  moonElevation<P>(1991, 42.0f, 88.0f, 1, 30, 1400, &s);
  EXPECT_FALSE(s.corrected) << "below the horizon there is no correction";
}

TYPED_TEST(MoonTest, TheLowAltitudeBandIncludesBothEnds) {
  using P = TypeParam;
  using R = typename P::Real;
  bool applies = false;
  R r0 = lowAltitudeCorrection<P>(R(0), &applies);
  EXPECT_TRUE(applies);
  EXPECT_NEAR(r0, 0.0098, 1e-4) << "about 0.56 degree at the horizon";
  // The upper end is 0.27925 radian, close to 16 degrees, and itself belongs to the band.
  lowAltitudeCorrection<P>(R(0.27925), &applies);
  EXPECT_TRUE(applies);
  // The flag is true from the call before, so a function that left it alone outside the band would
  // fail here.
  lowAltitudeCorrection<P>(R(0.27926), &applies);
  EXPECT_FALSE(applies);
  lowAltitudeCorrection<P>(R(-0.0001), &applies);
  EXPECT_FALSE(applies);
  // Printed as "about 0.0016": the arithmetic gives 0.00154.
  EXPECT_NEAR(lowAltitudeCorrection<P>(R(10 * 0.01745329)), 0.0016, 1e-4);
  EXPECT_GT(lowAltitudeCorrection<P>(R(0.1)), 0) << "the correction lowers the elevation";
}

TYPED_TEST(MoonTest, WholeDegrees) {
  using P = TypeParam;
  using R = typename P::Real;
  // Takes degrees for readability. With 0.05 added, 10.44 becomes 10.49 and gives 10, while 10.46
  // becomes 10.51 and gives 11. Below zero, -0.44 becomes -0.39 and gives 0, and -0.56 becomes
  // -0.51 and gives -1.
  auto deg = [](double d) { return elevationDegrees<P>(R(d / kDeg)); };
  EXPECT_EQ(deg(10.44), 10);
  EXPECT_EQ(deg(10.46), 11);
  EXPECT_EQ(deg(-0.44), 0);
  EXPECT_EQ(deg(-0.56), -1);
  EXPECT_EQ(deg(90), 90);
  EXPECT_EQ(deg(-90), -90);
}

TEST(Rounding, HalvesAwayFromZeroOrToEven) {
  EXPECT_EQ(DoublePolicy::nearest(2.5), 3);
  EXPECT_EQ(DoublePolicy::nearest(-2.5), -3);
  EXPECT_EQ(DoublePolicy::nearest(3.5), 4);
  EXPECT_EQ(CoprocessorPolicy::nearest(2.5L), 2);
  EXPECT_EQ(CoprocessorPolicy::nearest(-2.5L), -2);
  EXPECT_EQ(CoprocessorPolicy::nearest(3.5L), 4);
  EXPECT_EQ(CoprocessorPolicy::nearest(2.4999L), 2);
  EXPECT_EQ(CoprocessorPolicy::nearest(-0.6L), -1);
}

TEST(Rounding, TheBuildsDifferOnlyCloseToABoundary) {
  // Schedules whose elevation lies within a few hundredths of a degree of a rounding
  // boundary (x.45 degrees, since 0.05 is added before rounding).
  struct Case {
    double lat, lon;
    int month, day, time;
    const char* plain;
    const char* coprocessor;
  };
  const Case cases[] = {
      {-53, 152, 1, 10, 1040, "7", "6"},
      {-46, -55, 4, 10, 2340, "8", "9"},
      {-46, -124, 10, 10, 1300, "-1", "0"},
  };
  for (const Case& c : cases) {
    double h = moonElevation<DoublePolicy>(1991, c.lat, c.lon, c.month, c.day, c.time) * kDeg;
    // Distance of the shifted elevation from the nearest half. floor keeps the fraction between 0
    // and 1 for negative values too: -0.56 becomes -0.51, fraction 0.49, distance 0.01.
    double fromBoundary = std::fabs(h + 0.05 - std::floor(h + 0.05) - 0.5);
    EXPECT_LT(fromBoundary, 0.02) << h;
    EXPECT_EQ(stationElevationText<DoublePolicy>(1991, c.lat, c.lon, c.month, c.day, c.time),
              c.plain);
    EXPECT_EQ(stationElevationText<CoprocessorPolicy>(1991, c.lat, c.lon, c.month, c.day, c.time),
              c.coprocessor);
  }
  // Away from a boundary the two always agree.
  int compared = 0;
  for (int lat = -60; lat <= 60; lat += 15) {
    for (int lon = -170; lon <= 170; lon += 40) {
      for (int time = 0; time < 2400; time += 300) {
        double h = moonElevation<DoublePolicy>(1991, lat, lon, 5, 17, time) * kDeg;
        // Points within 0.1 degree of a boundary are left out, since there the policies may
        // rightly differ.
        if (std::fabs(h + 0.05 - std::floor(h + 0.05) - 0.5) < 0.1) continue;
        ++compared;
        EXPECT_EQ(stationElevationText<DoublePolicy>(1991, lat, lon, 5, 17, time),
                  stationElevationText<CoprocessorPolicy>(1991, lat, lon, 5, 17, time));
      }
    }
  }
  // The grid has 9 * 9 * 8 = 648 points, and the skipped band covers a fifth of each degree. This
  // guards against a loop that skips nearly everything and so proves nothing.
  EXPECT_GT(compared, 400);
}

TEST(ElevationText, Format) {
  // No plus sign, no leading blank, a minus for negative values.
  std::string t = stationElevationText<DoublePolicy>(1991, 42.0, 88.0, 1, 30, 1400);
  EXPECT_EQ(t, "-8");
  EXPECT_EQ(stationElevationText<DoublePolicy>(1991, 0, 0, 6, 1, 0).find(' '), std::string::npos);
}

}  // namespace
}  // namespace lunaplan::moon

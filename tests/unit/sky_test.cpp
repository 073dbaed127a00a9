// The precise Moon's own pieces: the time scales around a leap second, the interpolating
// ephemeris against the Moon computed afresh, and the station conversion. The Moon itself is
// checked against an independent lunar theory in tests/ephemeris.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sky/ephemeris.h"
#include "sky/moondata.h"
#include "sky/moonposition.h"
#include "sky/sunephemeris.h"
#include "sky/sunseparation.h"

namespace lunaplan::sky {
namespace {

// 2017-01-01 00:00 UTC, just after the last leap second.
constexpr double kLeap2017 = 1483228800;

double ttMinusUtcSeconds(UtcInstant t) {
  TimeScales s = timeScales(t);
  return ((s.tt.jd1 - s.ut1.jd1) + (s.tt.jd2 - s.ut1.jd2)) * 86400;
}

TEST(SkyTime, TerrestrialTimeStepsAtTheLeapSecond) {
  EXPECT_NEAR(ttMinusUtcSeconds(UtcInstant{kLeap2017 - 1}), 68.184, 1e-4);
  EXPECT_NEAR(ttMinusUtcSeconds(UtcInstant{kLeap2017}), 69.184, 1e-4);
  EXPECT_NEAR(ttMinusUtcSeconds(UtcInstant{kLeap2017 + 10 * 365.25 * 86400}), 69.184, 1e-4);
  EXPECT_DOUBLE_EQ(leapSeconds(UtcInstant{kLeap2017}), 37);
  EXPECT_DOUBLE_EQ(leapSeconds(UtcInstant{-20.0 * 365.25 * 86400}), 0);  // before 1960
  JulianDate ut1 = ut1Of(utcFromMinutes(0));
  EXPECT_DOUBLE_EQ(ut1.jd1 + ut1.jd2, 2440587.5);
}

double angle(double a, double b) {
  double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}

TEST(SkyEphemeris, AgreesWithTheMoonComputedAfresh) {
  const Station stations[] = {{52.5, 13.4, 34}, {-33.9, 151.2, 0}, {0, -78.5, 2800}, {89.9, 0, 0}};
  // Periods of a few days around the leap second of 2016, in 2026 and near 2099.
  const double starts[] = {kLeap2017 - 2 * 86400, 1797724800, 4078080000};
  for (double from : starts) {
    const double until = from + 5 * 86400;
    MoonEphemeris table(UtcInstant{from}, UtcInstant{until});
    for (double t = from; t <= until; t += 86400 / 7.3) {
      GeocentricMoon direct = geocentricMoon(UtcInstant{t});
      GeocentricMoon near = table.at(UtcInstant{t});
      for (const Station& s : stations) {
        MoonPosition a = moonFromSite(direct, siteOf(s));
        MoonPosition b = moonFromSite(near, siteOf(s));
        EXPECT_LT(std::fabs(a.elevationDeg - b.elevationDeg), 1e-5) << t;
        if (a.elevationDeg < 85) {
          EXPECT_LT(angle(a.azimuthDeg, b.azimuthDeg), 1e-4) << t;
        }
        EXPECT_LT(angle(a.raDeg, b.raDeg) * std::cos(a.decDeg * M_PI / 180), 1e-4) << t;
        EXPECT_LT(std::fabs(a.decDeg - b.decDeg), 1e-4) << t;
        EXPECT_LT(std::fabs(a.distanceKm - b.distanceKm), 0.03) << t;
        EXPECT_LT(std::fabs(a.rangeRateMs - b.rangeRateMs), 0.005) << t;
      }
    }
    // Outside its period the table computes afresh.
    GeocentricMoon outside = table.at(UtcInstant{until + 30 * 86400});
    GeocentricMoon direct = geocentricMoon(UtcInstant{until + 30 * 86400});
    EXPECT_DOUBLE_EQ(outside.positionKm[0], direct.positionKm[0]);
  }
}

// The Sun of the table and the Moon's place in the sky from the ephemeris, against both
// computed afresh, over a year and near the end of the dates.
TEST(SkyEphemeris, TheSunAndTheSkyAgreeWithThoseComputedAfresh) {
  for (double from : {1797724800.0, 4078080000.0 - 200 * 86400}) {
    const double until = from + 366 * 86400;
    const SunEphemeris sun(UtcInstant{from}, UtcInstant{until});
    const MoonEphemeris moon(UtcInstant{from}, UtcInstant{until});
    for (double t = from; t <= until; t += 86400 / 3.7) {
      const JulianDate tt = timeScales(UtcInstant{t}).tt;
      std::array<double, 3> near = sun.direction(tt), direct = sunDirection(tt.jd1, tt.jd2);
      EXPECT_LT(eraSepp(near.data(), direct.data()) * ERFA_DR2D, 1e-6) << t;
      const MoonSky a = moonSky(moon.at(UtcInstant{t}), sun), b = moonSky(UtcInstant{t});
      EXPECT_LT(angle(a.raDeg, b.raDeg) * std::cos(b.decDeg * M_PI / 180), 1e-5) << t;
      EXPECT_NEAR(a.decDeg, b.decDeg, 1e-5) << t;
      EXPECT_NEAR(a.distanceKm, b.distanceKm, 0.03) << t;
      EXPECT_NEAR(a.sunSeparationDeg, b.sunSeparationDeg, 1e-5) << t;
      EXPECT_NEAR(a.galacticCentreSeparationDeg, b.galacticCentreSeparationDeg, 1e-5) << t;
      EXPECT_NEAR(sunSeparationDeg(moon.at(UtcInstant{t}), sun), b.sunSeparationDeg, 1e-5) << t;
    }
  }
}

TEST(SkyMoon, RangeRateIsTheRateOfTheDistance) {
  const Station s{41.7, -72.7, 100};
  for (double t = 1797724800; t < 1797724800 + 3 * 86400; t += 20000) {
    MoonPosition before = moonPosition(UtcInstant{t - 1}, s);
    MoonPosition at = moonPosition(UtcInstant{t}, s);
    MoonPosition after = moonPosition(UtcInstant{t + 1}, s);
    EXPECT_NEAR(at.rangeRateMs, (after.distanceKm - before.distanceKm) / 2 * 1000, 0.01);
    EXPECT_GT(at.geocentricDistanceKm, 350000);
    EXPECT_LT(at.geocentricDistanceKm, 410000);
    // The station is never farther from the Moon than the Earth's centre plus its radius.
    EXPECT_LT(std::fabs(at.distanceKm - at.geocentricDistanceKm), 6400);
  }
}

TEST(SkyStation, TheEllipsoidGivesTheStationsPlace) {
  // WGS84: the equator at the prime meridian, the pole, and a height.
  Site equator = siteOf(Station{0, 0, 0});
  EXPECT_NEAR(equator.itrsKm[0], 6378.137, 1e-6);
  Site pole = siteOf(Station{90, 0, 1000});
  EXPECT_NEAR(pole.itrsKm[2], 6356.752314 + 1, 1e-5);
  Site east = siteOf(Station{0, 90, 0});
  EXPECT_NEAR(east.itrsKm[1], 6378.137, 1e-6);
}

// At the zenith of a station the Moon stands at 90 degrees: the station is placed under the
// Moon's geocentric direction, corrected for the distance, and the elevation checked.
TEST(SkyMoon, TheMoonOverheadStandsAtTheZenith) {
  const UtcInstant t{1797724800};
  GeocentricMoon g = geocentricMoon(t);
  const double* p = g.positionKm;
  const double ra = std::atan2(p[1], p[0]);
  const double dec = std::asin(p[2] / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  // Where the vertical points at the Moon, the geodetic latitude is the declination (to
  // within the flattening times the Earth's radius over the distance, a few thousandths of a
  // degree).
  double lon = (ra - g.siderealTimeRad) * 180 / M_PI;
  Station under{dec * 180 / M_PI, std::remainder(lon, 360.0), 0};
  MoonPosition m = moonFromSite(g, siteOf(under));
  EXPECT_GT(m.elevationDeg, 89.99);
  EXPECT_NEAR(m.distanceKm, m.geocentricDistanceKm - 6378, 25);
  EXPECT_NEAR(m.decDeg, dec * 180 / M_PI, 0.01);
}

}  // namespace
}  // namespace lunaplan::sky

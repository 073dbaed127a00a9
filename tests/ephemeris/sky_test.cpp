// The precise Moon of the subcommands (ERFA) against libnova's ELP 2000-82B with libnova's own
// precession, nutation and sidereal time, over 2000-2100, for stations in both hemispheres, on
// the equator and beyond 80 degrees latitude. ERFA's Moon is within about 3 arcseconds and
// 10 km of the JPL ephemerides, ELP 2000-82B within a few arcseconds: the bounds (0.01 degree
// at worst and 0.003 at the median in direction, 15 km, 0.1 m/s) leave room for both and
// catch any wrong frame, time scale, sign or station conversion, each of which costs far more.
// An azimuth difference grows as 1 / cos(elevation) for the same angle on the sky (the two
// theories' 10 arcseconds are 0.036 degree of azimuth at 85 degrees elevation), so the worst
// azimuth is bounded as an angle on the sky up to 89 degrees and as it stands within 60
// degrees of the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "precise.h"
#include "sky/ephemeris.h"
#include "sky/moonposition.h"

namespace lunaplan::sky {
namespace {

constexpr double kJdUnixEpoch = 2440587.5;

const Station kStations[] = {
    {41.71, -72.73, 50},     // mid latitude, north-west
    {52.52, 13.40, 34},      // north-east
    {-37.81, 144.96, 31},    // south-east
    {-22.91, -43.17, 10},    // south-west
    {0.0, -78.45, 2800},     // on the equator, high
    {0.3, 32.58, 1190},      // near the equator
    {82.50, -62.35, 30},     // beyond 80 north
    {-89.99, 139.27, 2835},  // the South Pole
};

struct Errors {
  std::vector<double> azimuthDeg;         // elevation below 89 degrees
  std::vector<double> azimuthOnSkyDeg;    // the same as an angle on the sky (times cos el)
  std::vector<double> azimuthBelow60Deg;  // elevation between -60 and 60 degrees
  std::vector<double> elevationDeg, distanceKm, rangeRateMs;
};

double angleBetween(double a, double b) {
  double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double worst(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

// Instants spread over 2000-01-01 to 2100-01-01 (a fixed pseudo-random sequence, each on a
// whole minute), each seen from every station.
Errors measure(int count) {
  Errors e;
  unsigned state = 20261220u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / double(1u << 24);
  };
  const double fromMinute = (2451544.5 - kJdUnixEpoch) * 1440, minutes = 36525.0 * 1440;
  for (int i = 0; i < count; ++i) {
    const UtcInstant t{std::floor(fromMinute + next() * minutes) * 60};
    const double jd = kJdUnixEpoch + t.unixSeconds / 86400;
    const moon::PreciseGeocentric before = moon::preciseGeocentric(jd - 5.0 / 86400);
    const moon::PreciseGeocentric after = moon::preciseGeocentric(jd + 5.0 / 86400);
    const GeocentricMoon g = geocentricMoon(t);
    for (const Station& s : kStations) {
      MoonPosition m = moonFromSite(g, siteOf(s));
      moon::PreciseTopocentric ref =
          moon::preciseTopocentric(before, after, s.latitudeDeg, s.longitudeEastDeg, s.heightM);
      const double azimuth = angleBetween(m.azimuthDeg, ref.azimuthDeg);
      if (ref.elevationDeg < 89) {
        e.azimuthDeg.push_back(azimuth);
        e.azimuthOnSkyDeg.push_back(azimuth * std::cos(ref.elevationDeg * M_PI / 180));
      }
      if (std::fabs(ref.elevationDeg) < 60) e.azimuthBelow60Deg.push_back(azimuth);
      e.elevationDeg.push_back(std::fabs(m.elevationDeg - ref.elevationDeg));
      e.distanceKm.push_back(std::fabs(m.distanceKm - ref.distanceKm));
      e.rangeRateMs.push_back(std::fabs(m.rangeRateMs - ref.rangeRateMs));
    }
  }
  return e;
}

TEST(PreciseMoon, AgreesWithTheLunarTheoryOverTheCentury) {
  Errors e = measure(1000);
  std::printf("azimuth below 89 deg: worst %.5f, median %.5f deg; on the sky worst %.5f deg\n",
              worst(e.azimuthDeg), median(e.azimuthDeg), worst(e.azimuthOnSkyDeg));
  std::printf("azimuth within 60 deg of the horizon: worst %.5f deg\n", worst(e.azimuthBelow60Deg));
  std::printf("elevation: worst %.5f, median %.5f deg\n", worst(e.elevationDeg),
              median(e.elevationDeg));
  std::printf("distance: worst %.2f, median %.2f km\n", worst(e.distanceKm), median(e.distanceKm));
  std::printf("range rate: worst %.4f, median %.4f m/s\n", worst(e.rangeRateMs),
              median(e.rangeRateMs));
  EXPECT_LT(worst(e.azimuthBelow60Deg), 0.01);
  EXPECT_LT(worst(e.azimuthOnSkyDeg), 0.01);
  EXPECT_LT(median(e.azimuthDeg), 0.003);
  EXPECT_LT(worst(e.elevationDeg), 0.01);
  EXPECT_LT(median(e.elevationDeg), 0.003);
  EXPECT_LT(worst(e.distanceKm), 15);
  EXPECT_LT(worst(e.rangeRateMs), 0.1);
}

}  // namespace
}  // namespace lunaplan::sky

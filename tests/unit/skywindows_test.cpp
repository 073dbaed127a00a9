// The window search against a brute-force scan of every second with the same Moon: edges
// within a minute, the same windows for every step, the stations' own limits, stations near
// the equator where the Moon climbs fastest, a pair that never shares the Moon and a station
// near the pole where the Moon grazes the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sky/windows.h"

namespace lunaplan::sky {
namespace {

constexpr double k2026Dec20 = 1797724800;  // 2026-12-20 00:00 UTC
constexpr double kDay = 86400;

const Station kConnecticut{41.71, -72.73, 0};
const Station kBerlin{52.52, 13.40, 0};
const Station kSydney{-33.87, 151.21, 0};

struct Interval {
  double start, end, highest;
};

bool insideLimits(const MoonPosition& p, const ElevationLimits& l) {
  return p.elevationDeg >= l.lowestAt(p.azimuthDeg) && p.elevationDeg <= l.maxElevationDeg;
}

// Every second of the period, from the same ephemeris.
std::vector<Interval> bruteForce(const MoonEphemeris& eph, const WindowStation& a,
                                 const WindowStation& b, double from, double until) {
  const Site sa = siteOf(a.station), sb = siteOf(b.station);
  std::vector<Interval> out;
  bool open = false;
  for (double t = from; t < until; t += 1) {
    GeocentricMoon g = eph.at(UtcInstant{t});
    MoonPosition pa = moonFromSite(g, sa), pb = moonFromSite(g, sb);
    bool in = insideLimits(pa, a.limits) && insideLimits(pb, b.limits);
    if (in && !open) out.push_back({t, until, -90});
    if (!in && open) out.back().end = t;
    if (in)
      out.back().highest = std::max(out.back().highest, std::min(pa.elevationDeg, pb.elevationDeg));
    open = in;
  }
  return out;
}

// The search's windows are those of the scan, each edge on the first whole minute at or
// after the scan's second (so within a minute), the highest the same to 0.01 degree.
void expectSameAsBruteForce(const WindowStation& a, const WindowStation& b, double from,
                            double days, double stepSeconds = 300) {
  const double until = from + days * kDay;
  MoonEphemeris eph(UtcInstant{from}, UtcInstant{until});
  std::vector<Interval> expected = bruteForce(eph, a, b, from, until);
  std::vector<CommonWindow> found = findCommonWindows(
      eph, a, b, WindowPeriod{UtcInstant{from}, UtcInstant{until}, stepSeconds, 60});
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    const double start = found[i].start.unixSeconds, end = found[i].end.unixSeconds;
    EXPECT_EQ(std::fmod(start - from, 60.0), 0.0);
    EXPECT_GE(start, expected[i].start);
    EXPECT_LT(start - expected[i].start, 60);
    if (expected[i].end < until) {
      EXPECT_GE(end, expected[i].end);
      EXPECT_LT(end - expected[i].end, 60);
    } else {
      EXPECT_EQ(end, until);
    }
    EXPECT_NEAR(found[i].highestDeg, expected[i].highest, 0.01);
    EXPECT_GE(found[i].highestAt.unixSeconds, start - 60);
    EXPECT_LE(found[i].highestAt.unixSeconds, end);
    // The positions at the edges are the Moon's there.
    EXPECT_NEAR(found[i].startA.elevationDeg,
                eph.position(found[i].start, siteOf(a.station)).elevationDeg, 1e-9);
    EXPECT_NEAR(found[i].endB.azimuthDeg, eph.position(found[i].end, siteOf(b.station)).azimuthDeg,
                1e-9);
  }
}

TEST(SkyWindows, EdgesLieWithinAMinuteOfEverySecondScanned) {
  expectSameAsBruteForce({kConnecticut, {}}, {kBerlin, {}}, k2026Dec20, 3);
  expectSameAsBruteForce({kSydney, {}}, {kConnecticut, {5, 90}}, k2026Dec20 + 7 * kDay + 1234, 2);
}

TEST(SkyWindows, EachStationKeepsItsOwnLimits) {
  // A dish that cannot look above 40 degrees and a horizon 10 degrees up.
  expectSameAsBruteForce({kConnecticut, {5, 40}}, {kBerlin, {10, 90}}, k2026Dec20, 3);
  // Only a band of elevations: each pass gives two windows, rising and setting.
  expectSameAsBruteForce({kBerlin, {20, 30}}, {kBerlin, {-90, 90}}, k2026Dec20, 2);
}

TEST(SkyWindows, EveryStepFindsTheSameWindows) {
  const WindowStation a{kConnecticut, {0, 90}}, b{kBerlin, {0, 90}};
  const double from = k2026Dec20, until = from + 4 * kDay;
  MoonEphemeris eph(UtcInstant{from}, UtcInstant{until});
  std::vector<CommonWindow> reference =
      findCommonWindows(eph, a, b, WindowPeriod{UtcInstant{from}, UtcInstant{until}, 60, 60});
  ASSERT_GE(reference.size(), 3u);
  for (int step = 1; step <= 60; ++step) {
    SCOPED_TRACE(step);
    std::vector<CommonWindow> found = findCommonWindows(
        eph, a, b, WindowPeriod{UtcInstant{from}, UtcInstant{until}, step * 60.0, 60});
    ASSERT_EQ(found.size(), reference.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].start.unixSeconds, reference[i].start.unixSeconds);
      EXPECT_EQ(found[i].end.unixSeconds, reference[i].end.unixSeconds);
      EXPECT_NEAR(found[i].highestDeg, reference[i].highestDeg, 0.005);
    }
  }
}

TEST(SkyWindows, NearTheEquatorTheMoonClimbsFastest) {
  // Under the Moon's path its elevation changes at nearly the bound, so a sample may skip only
  // as far as the bound allows: a band of 20 to 30 degrees is crossed in some 40 minutes.
  const Station north{0.5, 0, 0}, south{-0.5, 8, 0};
  {
    SCOPED_TRACE("a band of 20 to 30 degrees at A, every 5 minutes");
    expectSameAsBruteForce({north, {20, 30}}, {south, {}}, k2026Dec20, 4);
  }
  {
    SCOPED_TRACE("the same band every 30 minutes, shorter than its windows");
    expectSameAsBruteForce({north, {20, 30}}, {south, {}}, k2026Dec20, 4, 1800);
  }
  {
    SCOPED_TRACE("a band of 45 to 60 degrees at B, every 30 minutes");
    expectSameAsBruteForce({north, {}}, {south, {45, 60}}, k2026Dec20 + 9 * kDay, 4, 1800);
  }
  {
    SCOPED_TRACE("the whole sky at both, every hour");
    expectSameAsBruteForce({north, {0, 90}}, {south, {0, 90}}, k2026Dec20, 4, 3600);
  }
}

TEST(SkyWindows, StationsOnOppositeSidesNeverShareTheMoon) {
  // The parallax keeps the Moon below the horizon of one or the other.
  const WindowStation a{{0, 0, 0}, {0, 90}}, b{{0, 180, 0}, {0, 90}};
  EXPECT_TRUE(findCommonWindows(
                  a, b, WindowPeriod{UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20 + 30 * kDay}})
                  .empty());
  // Nor do limits that cannot be met.
  const WindowStation c{kBerlin, {50, 40}};
  EXPECT_TRUE(findCommonWindows(
                  c, c, WindowPeriod{UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20 + 3 * kDay}})
                  .empty());
}

TEST(SkyWindows, NearThePoleTheMoonGrazesTheHorizon) {
  // At 88 degrees north the Moon stands about as high as its declination, rising and falling
  // a little each day: when the declination crosses zero it shows for short spells.
  const Station pole{88, 30, 0};
  double crossing = k2026Dec20;
  double dec = moonPosition(UtcInstant{crossing}, pole).decDeg;
  for (double t = k2026Dec20; t < k2026Dec20 + 30 * kDay; t += 3600) {
    double d = moonPosition(UtcInstant{t}, pole).decDeg;
    if ((d > 0) != (dec > 0)) {
      crossing = t;
      break;
    }
    dec = d;
  }
  ASSERT_GT(crossing, k2026Dec20);
  expectSameAsBruteForce({pole, {}}, {pole, {}}, crossing - 1.5 * kDay, 3);
}

// Trees to the east, a house to the south-west: steep steps of 25 degrees over half a degree
// of azimuth, a gentle slope between, and a point at 360 that wraps to the first.
HorizonMask steepMask() {
  return HorizonMask({{0, 2},
                      {80, 2},
                      {80.5, 27},
                      {120, 27},
                      {120.5, 4},
                      {200, 9},
                      {220, 9},
                      {220.5, 35},
                      {250, 35},
                      {250.5, -3},
                      {360, 2}});
}

TEST(SkyWindows, AHorizonMaskIsTheLimitAtTheMoonsAzimuth) {
  // Both stations behind masks, on days the Moon rises behind the trees and sets behind the
  // house; against the scan of every second, every 5 and every 30 minutes.
  const ElevationLimits masked{0, 90, steepMask()};
  expectSameAsBruteForce({kConnecticut, masked}, {kBerlin, masked}, k2026Dec20, 3);
  expectSameAsBruteForce({kConnecticut, masked}, {kBerlin, {}}, k2026Dec20 + 9 * kDay, 3, 1800);
  // Near the equator the Moon climbs fastest and passes near the zenith, where its azimuth
  // turns fastest.
  const Station north{0.5, 0, 0}, south{-0.5, 8, 0};
  expectSameAsBruteForce({north, masked}, {south, {-90, 90, steepMask()}}, k2026Dec20, 4);
}

TEST(SkyWindows, TheSamplesDoNotSkipPastANarrowTree) {
  // Tall, narrow trees: the Moon high above the mask where it stands may still pass behind
  // one a few degrees of azimuth on, for ten minutes or so; the skip ahead must not jump over
  // that gap, however far the Moon is above the mask at the sample.
  std::vector<HorizonPoint> trees{{0, 0}};
  for (double az = 100; az < 260; az += 40) {
    trees.insert(trees.end(), {{az - 1, 0}, {az, 80}, {az + 3, 80}, {az + 4, 0}});
  }
  const ElevationLimits masked{0, 90, HorizonMask(trees)};
  expectSameAsBruteForce({kConnecticut, masked}, {kBerlin, {-90, 90}}, k2026Dec20, 3);
  const Station north{0.5, 0, 0};
  expectSameAsBruteForce({north, masked}, {north, {-90, 90}}, k2026Dec20, 3);
}

TEST(SkyWindows, TheFixedMinimumHoldsWhereItIsAboveTheMask) {
  // --min 15 over the mask: the mask rules only behind the trees and the house.
  const ElevationLimits both{15, 90, steepMask()};
  expectSameAsBruteForce({kConnecticut, both}, {kBerlin, {}}, k2026Dec20, 3);
  // A mask wholly below the minimum changes nothing.
  const ElevationLimits low{10, 90, HorizonMask({{0, -2}, {180, 8}})};
  const double until = k2026Dec20 + 3 * kDay;
  const WindowPeriod period{UtcInstant{k2026Dec20}, UtcInstant{until}};
  const std::vector<CommonWindow> plain =
      findCommonWindows({kConnecticut, {10, 90}}, {kBerlin, {}}, period);
  const std::vector<CommonWindow> masked =
      findCommonWindows({kConnecticut, low}, {kBerlin, {}}, period);
  ASSERT_EQ(masked.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(masked[i].start.unixSeconds, plain[i].start.unixSeconds);
    EXPECT_EQ(masked[i].end.unixSeconds, plain[i].end.unixSeconds);
  }
}

TEST(SkyWindows, AMaskThatHidesAWholePassLeavesNoWindow) {
  // A wall of 80 degrees all round but for a slot to the north the Moon never passes through.
  const ElevationLimits walled{0, 90, HorizonMask({{0, 0}, {10, 80}, {350, 80}, {360, 0}})};
  const WindowPeriod period{UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20 + 3 * kDay}};
  ASSERT_FALSE(findCommonWindows({kBerlin, {}}, {kConnecticut, {}}, period).empty());
  EXPECT_TRUE(findCommonWindows({kBerlin, walled}, {kConnecticut, {}}, period).empty());
}

TEST(SkyWindows, AWindowOpenAtEitherEndOfThePeriodIsCutThere) {
  const WindowStation a{kConnecticut, {-90, 90}}, b{kBerlin, {-90, 90}};
  std::vector<CommonWindow> all = findCommonWindows(
      a, b, WindowPeriod{UtcInstant{k2026Dec20 + 30}, UtcInstant{k2026Dec20 + 3600}});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].start.unixSeconds, k2026Dec20 + 30);
  EXPECT_EQ(all[0].end.unixSeconds, k2026Dec20 + 3600);
  EXPECT_TRUE(findCommonWindows(a, b, WindowPeriod{UtcInstant{k2026Dec20}, UtcInstant{k2026Dec20}})
                  .empty());
}

}  // namespace
}  // namespace lunaplan::sky

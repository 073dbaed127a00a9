#include "plan/moonwindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "dates/utctext.h"
#include "sky/ephemeris.h"

namespace lunaplan {
namespace {

const StationPosition kHartford{41.71, 72.73};
const StationPosition kBerlin{52.52, -13.40};
const StationPosition kCapeTown{-33.92, -18.42};
const StationPosition kTokyo{35.68, -139.69};
const StationPosition kSeoul{37.57, -126.98};

UtcMinute at(const char* text) {
  return toUtcMinute(*parseUtcTime(text));
}

WindowSearch search(UtcMinute from, int days, double minElevation, int step) {
  WindowSearch s;
  s.from = from;
  s.days = days;
  s.stepMinutes = step;
  s.limitsA.minElevationDeg = s.limitsB.minElevationDeg = minElevation;
  return s;
}

// A window in seconds, as the scan below finds it.
struct SecondsWindow {
  std::int64_t start, end;  // end: the first second it no longer holds
  double highestDegrees;
};

// Every second of the period, with the same precise Moon as the search.
std::vector<SecondsWindow> bruteForce(const StationPosition& a, const StationPosition& b,
                                      const WindowSearch& s) {
  std::vector<SecondsWindow> out;
  bool open = false;
  const std::int64_t from = s.from * 60, to = (s.from + s.days * kMinutesPerDay) * 60;
  const sky::MoonEphemeris eph(sky::UtcInstant{double(from)}, sky::UtcInstant{double(to)});
  const sky::Site sa = sky::siteOf(skyStation(a)), sb = sky::siteOf(skyStation(b));
  for (std::int64_t sec = from; sec < to; ++sec) {
    sky::GeocentricMoon g = eph.at(sky::UtcInstant{double(sec)});
    double ea = sky::moonFromSite(g, sa).elevationDeg, eb = sky::moonFromSite(g, sb).elevationDeg;
    bool high = ea >= s.limitsA.minElevationDeg && eb >= s.limitsB.minElevationDeg &&
                ea <= s.limitsA.maxElevationDeg && eb <= s.limitsB.maxElevationDeg;
    double deg = std::min(ea, eb);
    if (high && !open) out.push_back({sec, sec, deg});
    if (high) {
      out.back().end = sec + 1;
      out.back().highestDegrees = std::max(out.back().highestDegrees, deg);
    }
    open = high;
  }
  return out;
}

// Each edge is the first whole minute at or after the second the scan finds.
void expectMatchesBruteForce(const StationPosition& a, const StationPosition& b,
                             const WindowSearch& s) {
  std::vector<MoonWindow> found = findMoonWindows(a, b, s);
  std::vector<SecondsWindow> truth = bruteForce(a, b, s);
  ASSERT_EQ(found.size(), truth.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("window " + std::to_string(i));
    EXPECT_EQ(found[i].start, (truth[i].start + 59) / 60);
    EXPECT_EQ(found[i].end, (truth[i].end + 59) / 60);
    EXPECT_NEAR(found[i].highest, truth[i].highestDegrees, 0.01);
  }
}

bool crosses(const std::vector<MoonWindow>& windows, UtcMinute instant) {
  return std::any_of(windows.begin(), windows.end(),
                     [&](const MoonWindow& w) { return w.start < instant && w.end > instant; });
}

TEST(MoonWindows, EdgesWithinAMinuteOfASecondBySecondScan) {
  struct Case {
    const char* name;
    StationPosition a, b;
    const char* from;
    int days;
    double minElevation;
    int step;
  };
  const Case cases[] = {
      {"cut at the start, across midnight", kHartford, kBerlin, "2026-12-20T00:00", 2, 0, 5},
      {"across the year's end", kTokyo, kSeoul, "2026-12-31T12:00", 1, 10, 7},
      {"high elevation, coarse step", kBerlin, kCapeTown, "2027-03-10T00:00", 2, 12.5, 30},
      {"one station twice, fine step", kCapeTown, kCapeTown, "2027-06-15T09:41", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectMatchesBruteForce(c.a, c.b, search(at(c.from), c.days, c.minElevation, c.step));
  }
}

TEST(MoonWindows, EachStationKeepsItsOwnLimits) {
  WindowSearch s = search(at("2026-12-20T00:00"), 2, 0, 5);
  s.limitsA = {10, 35};
  s.limitsB = {-0.5, 90};
  expectMatchesBruteForce(kHartford, kBerlin, s);
  std::vector<MoonWindow> w = findMoonWindows(kHartford, kBerlin, s);
  ASSERT_FALSE(w.empty());
  for (const MoonWindow& x : w) EXPECT_LE(x.highest, 35);
}

TEST(MoonWindows, WindowsRunAcrossMidnightAndTheYearsEnd) {
  // In Tokyo the Moon is up from the afternoon of New Year's Eve into the new year.
  const UtcMinute newYear = at("2027-01-01T00:00");
  std::vector<MoonWindow> w =
      findMoonWindows(kTokyo, kTokyo, search(at("2026-12-31T00:00"), 2, 0, 5));
  ASSERT_EQ(w.size(), 3u);
  EXPECT_TRUE(crosses(w, newYear));
  // The first window is cut at the period's start, the last at its end.
  EXPECT_EQ(w[0].start, at("2026-12-31T00:00"));
  EXPECT_EQ(w[2].end, at("2027-01-02T00:00"));
  // Started elsewhere, the search finds the same edges for the windows it does not cut.
  std::vector<MoonWindow> later = findMoonWindows(kTokyo, kTokyo, search(w[1].start - 17, 1, 0, 3));
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0].start, w[1].start);
  EXPECT_EQ(later[0].end, w[1].end);
  EXPECT_NEAR(later[0].highest, w[1].highest, 0.005);
  std::vector<MoonWindow> inside = findMoonWindows(kTokyo, kTokyo, search(newYear, 1, 0, 5));
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside[0].start, newYear);
  EXPECT_EQ(inside[0].end, w[1].end);
}

TEST(MoonWindows, NoFragmentsJustBelowTheHorizon) {
  // Each pass gives one window whatever the minimum just below zero and whatever the step.
  for (double min : {0.0, -0.3, -0.56}) {
    for (int step : {1, 5, 60}) {
      SCOPED_TRACE(std::to_string(min) + " " + std::to_string(step));
      std::vector<MoonWindow> w =
          findMoonWindows(kHartford, kBerlin, search(at("2026-12-20T00:00"), 7, min, step));
      ASSERT_EQ(w.size(), 7u);
      for (const MoonWindow& x : w) EXPECT_GT(x.end - x.start, 120);
    }
  }
}

TEST(MoonWindows, NoneWhenTheStationsNeverShareTheMoon) {
  // Antipodes: the Moon up at one is down at the other, and parallax lowers both.
  const StationPosition north{10.0, 20.0}, south{-10.0, -160.0};
  EXPECT_TRUE(findMoonWindows(north, south, search(at("2026-12-20T00:00"), 3, 0, 1)).empty());
  EXPECT_TRUE(findMoonWindows(north, south, search(at("2026-12-20T00:00"), 3, 0, 5)).empty());
}

TEST(MoonWindows, NoneWhenTheMinimumIsAboveTheMoonsCulmination) {
  // At 70 degrees north the Moon culminates at most some 49 degrees high.
  const StationPosition arctic{70.0, -20.0};
  EXPECT_FALSE(findMoonWindows(arctic, arctic, search(at("2026-12-01T00:00"), 30, 45, 5)).empty());
  EXPECT_TRUE(findMoonWindows(arctic, arctic, search(at("2026-12-01T00:00"), 30, 50, 5)).empty());
}

}  // namespace
}  // namespace lunaplan

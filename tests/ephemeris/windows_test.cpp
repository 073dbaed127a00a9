// The Moon windows of the subcommand against libnova's precise altitude, on days after the
// 16-bit count of days since 1950 would have overflowed (2039-09-19) and up to the end of the
// dates the day number counts right.
#include <gtest/gtest.h>

#include <algorithm>

#include "dates/utctext.h"
#include "moon/numeric.h"
#include "plan/moonwindows.h"
#include "precise.h"

namespace lunaplan::moon {
namespace {

const StationPosition kHartford{41.71, 72.73};
const StationPosition kBerlin{52.52, -13.40};

double preciseCommon(UtcMinute m) {
  UtcTime t = fromUtcMinute(m);
  const int hhmm = t.hour * 100 + t.minute;
  return std::min(preciseAltitude(Sample{t.year, t.month, t.day, hhmm, kHartford.latitude,
                                         kHartford.westLongitude}),
                  preciseAltitude(Sample{t.year, t.month, t.day, hhmm, kBerlin.latitude,
                                         kBerlin.westLongitude}));
}

TEST(WindowsEphemeris, OpenWhereThePreciseMoonStandsHigh) {
  for (const char* from : {"2039-09-19T00:00", "2071-03-02T00:00", "2100-02-26T00:00"}) {
    const UtcMinute start = toUtcMinute(*parseUtcTime(from));
    WindowSearch search;
    search.from = start;
    search.days = 3;
    std::vector<MoonWindow> windows = findMoonWindows(kHartford, kBerlin, search);
    ASSERT_FALSE(windows.empty()) << from;
    // Every 20 minutes of the period, away from the edges: inside a window the Moon stands
    // above the horizon at both stations, outside it below at one of them.
    for (UtcMinute m = start; m < start + 3 * kMinutesPerDay; m += 20) {
      bool inside = false, nearEdge = false;
      for (const MoonWindow& w : windows) {
        inside = inside || (m >= w.start && m < w.end);
        nearEdge = nearEdge || std::abs(m - w.start) < 10 || std::abs(m - w.end) < 10;
      }
      if (nearEdge) continue;
      double precise = preciseCommon(m);
      if (inside) {
        EXPECT_GT(precise, -1.0) << isoDate(fromUtcMinute(m)) << " " << clockTime(fromUtcMinute(m));
      } else {
        EXPECT_LT(precise, 1.0) << isoDate(fromUtcMinute(m)) << " " << clockTime(fromUtcMinute(m));
      }
    }
  }
}

}  // namespace
}  // namespace lunaplan::moon

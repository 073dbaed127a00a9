// F2 from the station file to the text in row 1, against libnova for a fixed today: the
// hemisphere letters, the west-positive longitude, the year of the schedule's date nearest to
// today and the cut to three characters all show in the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "moon/numeric.h"
#include "moon/year.h"
#include "precise.h"
#include "stations/elevations.h"
#include "support/tempdir.h"

namespace lunaplan::moon {
namespace {

constexpr CivilDate kToday{2026, 12, 20};

template <class P>
std::string onFixedDay(double lat, double westLon, int month, int day, int time) {
  return elevationTextOn<P>(kToday, lat, westLon, month, day, time);
}

// Days after a 16-bit count of days since 1950 would have overflowed (2039-09-19).
constexpr CivilDate kLateToday{2039, 9, 15};
constexpr CivilDate kLastToday{2099, 10, 1};

template <class P>
std::string onLateDay(double lat, double westLon, int month, int day, int time) {
  return elevationTextOn<P>(kLateToday, lat, westLon, month, day, time);
}
template <class P>
std::string onLastDay(double lat, double westLon, int month, int day, int time) {
  return elevationTextOn<P>(kLastToday, lat, westLon, month, day, time);
}

struct StationCase {
  const char* call;
  double latitude;       // north positive
  double westLongitude;  // west positive
};

// Stations in all four quarters, stored as location entry writes them.
const StationCase kStations[] = {
    {"QX1AAA", 41.71, 72.73},     // 41.71 N, 72.73 W
    {"QX2BBB", 52.52, -13.40},    // 52.52 N, 13.40 E
    {"QX5EEE", -37.81, -144.96},  // 37.81 S, 144.96 E
    {"QX6FFF", -22.91, 43.17},    // 22.91 S, 43.17 W
};

std::string stationFile() {
  std::string text = "HEAD\r\nHEAD\r\nHEAD\r\n";
  char buf[64];
  for (const StationCase& s : kStations) {
    text += std::string(s.call) + "\r\n";
    std::snprintf(buf, sizeof buf, "%.2f %c\r\n", std::fabs(s.latitude),
                  s.latitude < 0 ? 'S' : 'N');
    text += buf;
    std::snprintf(buf, sizeof buf, "%.2f %c\r\n", std::fabs(s.westLongitude),
                  s.westLongitude < 0 ? 'E' : 'W');
    text += buf;
  }
  return text + "\x1a";
}

struct Schedule {
  int month, day, time;
  int year;  // the year the date is nearest to kToday in
};

const Schedule kSchedules[] = {
    {12, 10, 300, 2026}, {12, 28, 1815, 2026}, {1, 2, 600, 2027},
    {1, 9, 2230, 2027},  {6, 15, 1200, 2027},  {3, 1, 45, 2027},
};
const Schedule kLateSchedules[] = {
    {9, 18, 1200, 2039}, {9, 20, 600, 2039},   {9, 20, 1930, 2039},
    {11, 2, 45, 2039},   {12, 31, 2300, 2039}, {2, 29, 1000, 2040},
};
const Schedule kLastSchedules[] = {
    {10, 5, 1200, 2099}, {12, 24, 600, 2099}, {1, 15, 2100, 2100},
    {2, 1, 330, 2100},   {2, 28, 1700, 2100}, {7, 4, 1500, 2099},
};

template <class P>
class F2Ephemeris : public ::testing::Test {};
using Policies = ::testing::Types<DoublePolicy, CoprocessorPolicy>;
TYPED_TEST_SUITE(F2Ephemeris, Policies);

TYPED_TEST(F2Ephemeris, BothSidesAgreeWithThePreciseAltitude) {
  test::TempDir t;
  t.write("EME.PCH", stationFile());
  DataDir dir(t.path());
  const std::pair<ElevationTextFn, std::vector<Schedule>> days[] = {
      {&onFixedDay<TypeParam>, {std::begin(kSchedules), std::end(kSchedules)}},
      {&onLateDay<TypeParam>, {std::begin(kLateSchedules), std::end(kLateSchedules)}},
      {&onLastDay<TypeParam>, {std::begin(kLastSchedules), std::end(kLastSchedules)}},
  };
  int compared = 0;
  for (const auto& [fn, schedules] : days) {
    for (const Schedule& s : schedules) {
      for (std::size_t a = 0; a + 1 < std::size(kStations); a += 2) {
        const StationCase& sa = kStations[a];
        const StationCase& sb = kStations[a + 1];
        std::string pair =
            findStations(dir, fn, sa.call, sb.call, static_cast<std::int16_t>(s.month),
                         static_cast<std::int16_t>(s.day), static_cast<std::int16_t>(s.time));
        std::size_t colon = pair.find(':');
        ASSERT_NE(colon, std::string::npos) << pair;
        const std::pair<const StationCase*, std::string> sides[] = {{&sa, pair.substr(0, colon)},
                                                                    {&sb, pair.substr(colon + 1)}};
        for (const auto& [station, text] : sides) {
          ASSERT_FALSE(text.empty()) << station->call;
          ASSERT_LE(text.size(), 3u);
          double precise = preciseAltitude(
              Sample{s.year, s.month, s.day, s.time, station->latitude, station->westLongitude});
          // Within the series' own error: a degree above 16 degrees, two near the horizon.
          double allowed = precise > 16 ? 1.0 : 2.0;
          EXPECT_NEAR(std::stoi(text), precise, allowed)
              << station->call << " " << s.month << "/" << s.day << " " << s.time;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 72);
}

}  // namespace
}  // namespace lunaplan::moon

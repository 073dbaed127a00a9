// The elevation series against libnova's precise lunar theory (ELP 2000-82), precessed to the
// equinox of date and corrected for the observer's position on the ellipsoid, without
// refraction. The series is low-precision: measured over 20000 random cases per year it stays
// within about 0.12 degree (95th percentile) of the precise altitude above 16 degrees, and
// within about 0.75 degree everywhere above -5 degrees, where the low-altitude correction
// (up to 0.56 degree, subtracted) adds to the error. The bounds below leave a margin over
// those figures; a wrong sign, a swapped longitude or a wrong year anywhere in the chain gives
// errors of many degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "moon/moon.h"
#include "moon/year.h"
#include "precise.h"

namespace lunaplan::moon {
namespace {

constexpr double kDeg = 57.295779;

std::vector<Sample> samples(int year, int count) {
  std::vector<Sample> out;
  unsigned state = 20261220u + static_cast<unsigned>(year);
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / double(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    Sample s;
    s.year = year;
    s.month = 1 + static_cast<int>(next() * 12);
    s.day = 1 + static_cast<int>(next() * 28);
    s.time = static_cast<int>(next() * 24) * 100 + static_cast<int>(next() * 60);
    s.latitude = -65 + next() * 130;
    s.westLongitude = -180 + next() * 360;
    out.push_back(s);
  }
  return out;
}

struct Errors {
  double maxAboveMinus5 = 0;
  double p95Above16 = 0;
  double maxAbove16 = 0;
  int wholeDegreesOff = 0;  // above 16 degrees, whole degrees more than one apart
};

// The precise altitudes of a year's samples, computed once for both builds.
const std::vector<std::pair<Sample, double>>& referenceCases(int year) {
  static std::map<int, std::vector<std::pair<Sample, double>>> cache;
  auto& cases = cache[year];
  if (cases.empty()) {
    for (const Sample& s : samples(year, 500)) cases.emplace_back(s, preciseAltitude(s));
  }
  return cases;
}

template <class P>
Errors measure(int year) {
  Errors e;
  std::vector<double> high;
  for (const auto& [s, reference] : referenceCases(year)) {
    auto h =
        moonElevation<P>(s.year, static_cast<typename P::Real>(s.latitude),
                         static_cast<typename P::Real>(s.westLongitude), s.month, s.day, s.time);
    double error = std::fabs(h * kDeg - reference);
    if (reference > -5) e.maxAboveMinus5 = std::max(e.maxAboveMinus5, error);
    if (reference > 16) {
      high.push_back(error);
      if (std::abs(elevationDegrees<P>(h) - std::lround(reference)) > 1) ++e.wholeDegreesOff;
    }
  }
  std::sort(high.begin(), high.end());
  e.p95Above16 = high.at(high.size() * 95 / 100);
  e.maxAbove16 = high.back();
  return e;
}

std::set<int> yearsToCheck() {
  int now = utcDateOf(std::time(nullptr)).year;
  return {1991, 2026, 2027, now, now + 1};
}

template <class P>
class EphemerisTest : public ::testing::Test {};
using Policies = ::testing::Types<DoublePolicy, CoprocessorPolicy>;
TYPED_TEST_SUITE(EphemerisTest, Policies);

TYPED_TEST(EphemerisTest, StaysWithinTheSeriesOwnError) {
  for (int year : yearsToCheck()) {
    Errors e = measure<TypeParam>(year);
    EXPECT_LT(e.maxAboveMinus5, 0.85) << year;
    EXPECT_LT(e.p95Above16, 0.17) << year;
    EXPECT_LT(e.maxAbove16, 0.35) << year;
    EXPECT_EQ(e.wholeDegreesOff, 0) << year;
  }
}

// Dates from the last day a 16-bit count of days since 1950 could hold (2039-09-18) to the last
// day the day number counts right (2100-02-28), at stations in all four quarters and at times
// across the day: the series keeps its own accuracy over the whole range.
TYPED_TEST(EphemerisTest, StaysRightUpToTheEndOfTheDayNumberRange) {
  using R = typename TypeParam::Real;
  struct Date {
    int year, month, day;
  };
  const Date dates[] = {
      {2039, 9, 18}, {2039, 9, 19}, {2039, 9, 20}, {2039, 12, 31}, {2040, 2, 29},
      {2045, 6, 15}, {2052, 3, 1},  {2064, 8, 8},  {2071, 1, 20},  {2077, 11, 30},
      {2083, 5, 5},  {2088, 1, 15}, {2094, 10, 2}, {2099, 7, 4},   {2100, 2, 28},
  };
  const double stations[][2] = {
      {41.71, 72.73}, {52.52, -13.40}, {-37.81, -144.96}, {-22.91, 43.17}};
  int compared = 0;
  for (const Date& d : dates) {
    for (int time : {0, 445, 930, 1315, 1800, 2359}) {
      for (const auto& st : stations) {
        Sample s{d.year, d.month, d.day, time, st[0], st[1]};
        double reference = preciseAltitude(s);
        if (reference < -5) continue;
        double h = moonElevation<TypeParam>(d.year, static_cast<R>(st[0]), static_cast<R>(st[1]),
                                            static_cast<std::int16_t>(d.month),
                                            static_cast<std::int16_t>(d.day),
                                            static_cast<std::int16_t>(time)) *
                   kDeg;
        EXPECT_NEAR(h, reference, reference > 16 ? 0.35 : 0.85)
            << d.year << "-" << d.month << "-" << d.day << " " << time << " at " << st[0] << ","
            << st[1];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 100);
}

TEST(Ephemeris, TheYearOfTheComputationMatters) {
  // Dates of this year computed as if they were in 1991 are plainly wrong.
  std::vector<double> errors;
  for (const Sample& s : samples(2026, 300)) {
    double h =
        moonElevation<DoublePolicy>(1991, s.latitude, s.westLongitude, s.month, s.day, s.time) *
        kDeg;
    errors.push_back(std::fabs(h - preciseAltitude(s)));
  }
  std::sort(errors.begin(), errors.end());
  EXPECT_GT(errors[errors.size() / 2], 10.0);
}

}  // namespace
}  // namespace lunaplan::moon

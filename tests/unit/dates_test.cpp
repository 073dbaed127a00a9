// The dates module against the book's own day number (an independent count of the days of
// 1900-03-01 to 2100-02-28), across leap days, before 1970, and in its texts.
#include <gtest/gtest.h>

#include "dates/moondates.h"
#include "dates/nearestyear.h"
#include "dates/utctext.h"
#include "dates/utctime.h"
#include "moon/moon.h"

namespace lunaplan {
namespace {

TEST(UtcTime, MinutesRoundTripAcrossLeapDaysAndYears) {
  for (const char* text : {"1970-01-01T00:00", "2026-12-31T23:59", "2027-01-01T00:00",
                           "2028-02-29T12:34", "2039-09-01T00:00", "1969-12-31T23:59"}) {
    UtcTime t = *parseUtcTime(text);
    UtcTime back = fromUtcMinute(toUtcMinute(t));
    EXPECT_EQ(isoDate(back) + "T" + clockTime(back), text);
  }
  EXPECT_EQ(toUtcMinute(*parseUtcTime("2027-01-01T00:00")) -
                toUtcMinute(*parseUtcTime("2026-12-31T23:59")),
            1);
  EXPECT_EQ(toUtcMinute(*parseUtcTime("1970-01-02T00:00Z")), 1440);
  for (const char* bad :
       {"", "2026-12-20", "2026-12-20T3:00", "2026-13-01T00:00", "2026-02-29T00:00",
        "2026-12-20T24:00", "2026-12-20 03:00", "2026-12-20T03:00ZZ", "+026-12-20T03:00"}) {
    EXPECT_FALSE(parseUtcTime(bad)) << bad;
  }
}

TEST(UtcTime, EveryDayOfTheMoonDatesCountsAsTheBooksDayNumber) {
  // The book's day number of 1970-01-01.
  constexpr long kUnixEpochDayNumber = 43040;
  const UtcMinute first = toUtcMinute(kFirstMoonDate), last = toUtcMinute(kLastMoonDate);
  int days = 0;
  for (UtcMinute m = first; m <= last; m += kMinutesPerDay, ++days) {
    const UtcTime t = fromUtcMinute(m);
    ASSERT_EQ(m / kMinutesPerDay - (m < 0 && m % kMinutesPerDay != 0),
              moon::dayNumber(t.year, t.month, t.day) - kUnixEpochDayNumber)
        << isoDate(t);
    ASSERT_EQ(toUtcMinute(t), m) << isoDate(t);
    ASSERT_LE(t.day, daysInMonth(t.year, t.month)) << isoDate(t);
  }
  EXPECT_EQ(days, 73049);
  EXPECT_EQ(moonDatesText(), "1900-03-01 to 2100-02-28");
  EXPECT_TRUE(withinMoonDates(last));
  EXPECT_FALSE(withinMoonDates(last + 1));
  EXPECT_FALSE(withinMoonDates(first - 1));
}

TEST(UtcTime, MonthLengthsOfTheGregorianCalendar) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{1900, 2, 28}, {2000, 2, 29},  {2028, 2, 29}, {2027, 2, 28}, {2100, 2, 28},
                        {2026, 4, 30}, {2026, 12, 31}, {2026, 0, 0},  {2026, 13, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  // Past its end a date runs on into the next month or year.
  EXPECT_EQ(isoMinute(toUtcMinute({2027, 2, 29, 0, 0})), "2027-03-01T00:00Z");
  EXPECT_EQ(isoMinute(toUtcMinute({2026, 13, 1, 24, 0})), "2027-01-02T00:00Z");
}

TEST(UtcTime, InstantsBefore1970CountDown) {
  // Whole minutes and days are taken towards the past, not towards 1970.
  EXPECT_EQ(utcMinuteOf(-1), -1);
  EXPECT_EQ(utcMinuteOf(-60), -1);
  EXPECT_EQ(utcMinuteOf(-61), -2);
  EXPECT_EQ(utcMinuteOf(59), 0);
  EXPECT_EQ(secondOfMinute(-1), 59);
  EXPECT_EQ(secondOfMinute(1797724859), 59);
  EXPECT_EQ(minuteOfDay(-1), 1439);
  EXPECT_EQ(dayStartOf(-1), -kMinutesPerDay);
  EXPECT_EQ(dayStartOf(kMinutesPerDay + 5), kMinutesPerDay);
  EXPECT_EQ(isoMinute(-1), "1969-12-31T23:59Z");
  EXPECT_EQ(secondText(-1), "1969-12-31 23:59:59");
  EXPECT_EQ(secondText(1797735650), "2026-12-20 03:00:50");
  // 1970-01-01 was a Thursday, 2026-12-20 a Sunday.
  EXPECT_EQ(isoWeekday(0), 4);
  EXPECT_EQ(isoWeekday(-1), 3);
  const UtcMinute sunday = toUtcMinute({2026, 12, 20, 23, 59});
  EXPECT_EQ(isoWeekday(sunday), 7);
  EXPECT_EQ(isoWeekday(sunday + 1), 1);
}

TEST(UtcText, IsoDatesAreRealDates) {
  ASSERT_TRUE(parseIsoDate("2028-02-29"));
  EXPECT_EQ(isoDate(*parseIsoDate("2028-02-29")), "2028-02-29");
  for (const char* bad : {"", "2027-02-29", "2026-12-32", "2026-00-10", "2026-1-10", "2026-12-10Z",
                          "2026/12/10", "2026-12-10T00:00", " 2026-12-10"}) {
    EXPECT_FALSE(parseIsoDate(bad)) << bad;
  }
}

TEST(NearestYear, TheDateNearestToToday) {
  struct Case {
    int month, day;
    CivilDate today;
    int year;
  };
  const Case cases[] = {
      {1, 2, {2026, 12, 20}, 2027},    // seen in December, 2 January is next January
      {12, 10, {2026, 12, 20}, 2026},  // ten days ago
      {12, 20, {2026, 12, 20}, 2026}, {6, 21, {2026, 12, 20}, 2026},  // 182 days back, 183 ahead
      {6, 19, {2026, 12, 20}, 2027},                                  // 184 days back, 181 ahead
      {12, 31, {2027, 1, 3}, 2026},   {1, 10, {2027, 1, 3}, 2027},   {7, 4, {2027, 1, 3}, 2027},
      {1, 1, {2024, 7, 2}, 2025},     // 183 days either way in a leap year: the coming one
      {2, 29, {2028, 2, 20}, 2028},   // a leap year has the day
      {2, 29, {2026, 12, 20}, 2027},  // taken as 1 March 2027
      {13, 1, {2026, 12, 20}, 2026},  // no such month: the day after 31 December 2026
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestYear(c.month, c.day, c.today), c.year)
        << c.month << "/" << c.day << " seen on " << c.today.year << "-" << c.today.month << "-"
        << c.today.day;
  }
}

TEST(NearestYear, TodayIsTakenInUtc) {
  // 2026-12-31 23:30 UTC is still 31 December, whatever the local zone.
  CivilDate d = utcDateOf(1798759800);
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
}

}  // namespace
}  // namespace lunaplan

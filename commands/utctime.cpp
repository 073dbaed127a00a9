/*
 * Converts between calendar fields and a count of minutes since 1970 by integer arithmetic, and
 * reads and writes the fixed text forms. Both directions go through a day number in which years
 * start on 1 March, so that the leap day comes last. They must use the same offset of 719468 days,
 * or a round trip no longer returns the date it began with.
 */
#include "commands/utctime.h"

#include <cstdio>

namespace lunaplan {

namespace {

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1970-01-01 to the date, for any Gregorian date (the era method: 400-year cycles
// of 146097 days counted from 0000-03-01).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before. For 1970-01-01 y is 1969,
  // era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  // Division in C++ cuts toward zero, but minute -1 must fall in day -1, at 23:59, and not in day
  // 0.
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int daysInMonth(int year, int month) {
  static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeap(year) ? 29 : kLength[month - 1];
}

UtcMinute toUtcMinute(const UtcTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * kMinutesPerDay + t.hour * 60 + t.minute;
}

UtcTime fromUtcMinute(UtcMinute m) {
  std::int64_t days = floorDiv(m, kMinutesPerDay);
  int inDay = static_cast<int>(m - days * kMinutesPerDay);
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so yoe stays within 0 to 399 even for doe 146096, the
  // last day of an era.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  UtcTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = inDay / 60;
  t.minute = inDay % 60;
  return t;
}

UtcMinute utcMinuteOf(std::time_t t) {
  return floorDiv(static_cast<std::int64_t>(t), 60);
}

std::string isoDate(const UtcTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string clockTime(const UtcTime& t) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

std::string isoMinute(const UtcTime& t) {
  return isoDate(t) + "T" + clockTime(t) + "Z";
}

std::string isoMinute(UtcMinute m) {
  return isoMinute(fromUtcMinute(m));
}

bool withinMoonDates(UtcMinute m) {
  return m >= toUtcMinute(kFirstMoonDate) && m <= toUtcMinute(kLastMoonDate);
}

std::string moonDatesText() {
  return isoDate(kFirstMoonDate) + " to " + isoDate(kLastMoonDate);
}

std::optional<UtcTime> parseUtcTime(const std::string& text) {
  // YYYY-MM-DDTHH:MM[Z]
  static const char kPattern[] = "dddd-dd-ddTdd:dd";
  std::string s = text;
  if (!s.empty() && s.back() == 'Z') s.pop_back();
  if (s.size() != sizeof kPattern - 1) return std::nullopt;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool digit = s[i] >= '0' && s[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : s[i] != kPattern[i]) return std::nullopt;
  }
  // stoi cannot throw here: the pattern has left only digits in these places.
  auto num = [&](std::size_t at, std::size_t len) { return std::stoi(s.substr(at, len)); };
  UtcTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2)};
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59) {
    return std::nullopt;
  }
  return t;
}

}  // namespace lunaplan

// Civil dates and times of UTC, counted as the POSIX clock counts them: every day has 86400
// seconds, so a leap second has no number of its own. Instants are whole minutes (UtcMinute)
// or whole seconds (UnixSeconds) since 1970-01-01 00:00 UTC; the arithmetic is that of the
// calendar types of <chrono>, for any Gregorian date, before 1970 too. Pure functions.
#pragma once

#include <cstdint>

namespace lunaplan {

// Whole minutes since 1970-01-01 00:00 UTC.
using UtcMinute = std::int64_t;
// Whole seconds since 1970-01-01 00:00:00 UTC (a time_t).
using UnixSeconds = std::int64_t;

inline constexpr int kMinutesPerDay = 1440;

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

struct UtcTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// Days in a month of the Gregorian calendar (February 29 in leap years); 0 for a month that is
// not 1 to 12.
int daysInMonth(int year, int month);

// The minute of the date and time. A month, day, hour or minute past its end runs on into the
// next (month 13 is January of the next year, 29 February of a common year is 1 March).
UtcMinute toUtcMinute(const UtcTime& t);
UtcTime fromUtcMinute(UtcMinute m);

// The minute the second falls in (before 1970 too: -1 s is in minute -1).
UtcMinute utcMinuteOf(UnixSeconds s);
// 0 to 59.
int secondOfMinute(UnixSeconds s);
// 0 to 1439, and the minute 00:00 of the same day.
int minuteOfDay(UtcMinute m);
UtcMinute dayStartOf(UtcMinute m);
// 1 for Monday to 7 for Sunday (ISO 8601).
int isoWeekday(UtcMinute m);

inline CivilDate dateOf(const UtcTime& t) {
  return CivilDate{t.year, t.month, t.day};
}
// The date in UTC of the second.
CivilDate utcDateOf(UnixSeconds s);

}  // namespace lunaplan

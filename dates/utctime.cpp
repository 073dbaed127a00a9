/*
 * Converts between civil dates and times and whole minutes or seconds since 1970, through the
 * calendar types of chrono. Seconds are first reduced to minutes, and the date, the start of the
 * day and the weekday are worked out from the minute count. Division rounds down rather than
 * toward zero, which keeps instants before 1970 in the right minute and day.
 */
#include "dates/utctime.h"

#include <chrono>

namespace lunaplan {

namespace {

using Minutes = std::chrono::sys_time<std::chrono::minutes>;

// The day month/day of the year, where a month or a day past its end runs on: months are
// added to January, days to the first of the month, as the calendar types add them.
std::chrono::sys_days runningDay(int year, int month, int day) {
  const std::chrono::year_month first =
      std::chrono::year{year} / std::chrono::January + std::chrono::months{month - 1};
  // The first exists in every month, so running past a month's end is plain day counting; day 0
  // gives the last day of the month before.
  return std::chrono::sys_days{first / 1} + std::chrono::days{day - 1};
}

}  // namespace

int daysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                              std::chrono::month{static_cast<unsigned>(month)} /
                                              std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

UtcMinute toUtcMinute(const UtcTime& t) {
  const Minutes m = runningDay(t.year, t.month, t.day) + std::chrono::hours{t.hour} +
                    std::chrono::minutes{t.minute};
  return m.time_since_epoch().count();
}

UtcTime fromUtcMinute(UtcMinute m) {
  const Minutes minute{std::chrono::minutes{m}};
  // Minute -1 gives 1969-12-31 with 1439 minutes left, so 23:59; cutting toward zero would leave a
  // negative clock.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(minute);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{minute - day};
  return UtcTime{
      static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
      static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
      static_cast<int>(clock.minutes().count())};
}

UtcMinute utcMinuteOf(UnixSeconds s) {
  return std::chrono::floor<std::chrono::minutes>(std::chrono::seconds{s}).count();
}

int secondOfMinute(UnixSeconds s) {
  // Second -1 lies in minute -1, which gives -1 + 60 = 59.
  return static_cast<int>(s - utcMinuteOf(s) * 60);
}

int minuteOfDay(UtcMinute m) {
  return static_cast<int>(m - dayStartOf(m));
}

UtcMinute dayStartOf(UtcMinute m) {
  const std::chrono::minutes minutes{m};
  return std::chrono::duration_cast<std::chrono::minutes>(
             std::chrono::floor<std::chrono::days>(minutes))
      .count();
}

int isoWeekday(UtcMinute m) {
  // Minute 0 falls on 1970-01-01, a Thursday, and gives 4.
  const std::chrono::weekday day{
      std::chrono::floor<std::chrono::days>(Minutes{std::chrono::minutes{m}})};
  return static_cast<int>(day.iso_encoding());
}

CivilDate utcDateOf(UnixSeconds s) {
  return dateOf(fromUtcMinute(utcMinuteOf(s)));
}

}  // namespace lunaplan

// Civil dates and times in UTC counted in whole minutes since 1970-01-01 00:00, so that the
// subcommands can step through days, months and years without the C library's time zone.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace lunaplan {

using UtcMinute = std::int64_t;

struct UtcTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

constexpr int kMinutesPerDay = 1440;

// Days in a month of the Gregorian calendar (February 29 in leap years).
int daysInMonth(int year, int month);

UtcMinute toUtcMinute(const UtcTime& t);
UtcTime fromUtcMinute(UtcMinute m);
// The minute a time_t falls in.
UtcMinute utcMinuteOf(std::time_t t);

// "2026-12-23"
std::string isoDate(const UtcTime& t);
// "12:30"
std::string clockTime(const UtcTime& t);
// "2026-12-23T12:30Z": the form of every instant the subcommands write for scripts.
std::string isoMinute(const UtcTime& t);
std::string isoMinute(UtcMinute m);

// The dates the Moon is computed for: the day number of the Moon arithmetic counts calendar days
// right from 1900-03-01 to 2100-02-28, and no further.
inline constexpr UtcTime kFirstMoonDate{1900, 3, 1, 0, 0};
inline constexpr UtcTime kLastMoonDate{2100, 2, 28, 23, 59};
bool withinMoonDates(UtcMinute m);
// "1900-03-01 to 2100-02-28", for messages.
std::string moonDatesText();

// Reads "YYYY-MM-DDTHH:MM" with an optional trailing "Z"; nothing when the text is not exactly
// that or not a real date and time.
std::optional<UtcTime> parseUtcTime(const std::string& text);

}  // namespace lunaplan

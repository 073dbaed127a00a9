/*
 * Measures a month and day against today in three neighbouring years, keeps the closest, and
 * builds a full time only if that year has the day.
 */
#include "dates/nearestyear.h"

#include <cstdlib>

namespace lunaplan {

namespace {

UtcMinute dayMinute(int year, int month, int day) {
  return toUtcMinute(UtcTime{year, month, day, 0, 0});
}

}  // namespace

int nearestYear(int month, int day, const CivilDate& today) {
  const UtcMinute now = dayMinute(today.year, today.month, today.day);
  int best = today.year;
  UtcMinute bestDistance = -1;
  for (int year : {today.year, today.year + 1, today.year - 1}) {
    // From 20 December 2023, 2 January is 352 days back in 2023 but 13 ahead in 2024, so 2024
    // wins.
    const UtcMinute offset = dayMinute(year, month, day) - now;
    const UtcMinute distance = std::llabs(offset);
    const bool nearer = bestDistance < 0 || distance < bestDistance;
    const bool tieComing = distance == bestDistance && offset > 0;
    if (nearer || tieComing) {
      best = year;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<UtcTime> nearestUtcTime(int month, int day, int hour, int minute,
                                      const CivilDate& today) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59) {
    return std::nullopt;
  }
  const int year = nearestYear(month, day, today);
  // Month lengths can be checked only once the year is chosen: 29 February passes the test above.
  if (day > daysInMonth(year, month)) return std::nullopt;
  return UtcTime{year, month, day, hour, minute};
}

}  // namespace lunaplan

// The year a schedule's month and day are taken to be in: schedules carry no year, so the
// date nearest to today is meant (on 20 December, 2 January is next January).
#pragma once

#include <ctime>

namespace lunaplan::moon {

struct CivilDate {
  int year;
  int month;
  int day;
};

// The year (today's, the one before or the one after) in which month/day lies nearest to
// today; of two equally near dates the coming one is taken.
int elevationYear(int month, int day, const CivilDate& today);

// Today's date in UTC.
CivilDate todayUtc(std::time_t now);

}  // namespace lunaplan::moon

#include <string>

namespace lunaplan::moon {

// The elevation text of a station for a schedule, computed in the year of month/day nearest
// to the given day.
template <class P>
std::string elevationTextOn(const CivilDate& today, double latitude, double westLongitude,
                            int month, int day, int time);

// The same for today's date (UTC).
template <class P>
std::string elevationTextToday(double latitude, double westLongitude, int month, int day, int time);

}  // namespace lunaplan::moon

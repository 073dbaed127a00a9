#include "moon/year.h"

#include <cstdlib>

#include "moon/moon.h"

namespace lunaplan::moon {

int elevationYear(int month, int day, const CivilDate& today) {
  const long now = dayNumber(today.year, today.month, today.day);
  int best = today.year;
  long bestDistance = -1;
  for (int year : {today.year, today.year + 1, today.year - 1}) {
    long offset = dayNumber(year, month, day) - now;
    long distance = std::labs(offset);
    bool nearer = bestDistance < 0 || distance < bestDistance;
    bool tieComing = distance == bestDistance && offset > 0;
    if (nearer || tieComing) {
      best = year;
      bestDistance = distance;
    }
  }
  return best;
}

CivilDate todayUtc(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  return CivilDate{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

}  // namespace lunaplan::moon

namespace lunaplan::moon {

template <class P>
std::string elevationTextOn(const CivilDate& today, double latitude, double westLongitude,
                            int month, int day, int time) {
  int year = elevationYear(month, day, today);
  return stationElevationText<P>(year, latitude, westLongitude, month, day, time);
}

template <class P>
std::string elevationTextToday(double latitude, double westLongitude, int month, int day,
                               int time) {
  return elevationTextOn<P>(todayUtc(std::time(nullptr)), latitude, westLongitude, month, day,
                            time);
}

template std::string elevationTextOn<DoublePolicy>(const CivilDate&, double, double, int, int, int);
template std::string elevationTextOn<CoprocessorPolicy>(const CivilDate&, double, double, int, int,
                                                        int);

template std::string elevationTextToday<DoublePolicy>(double, double, int, int, int);
template std::string elevationTextToday<CoprocessorPolicy>(double, double, int, int, int);

}  // namespace lunaplan::moon

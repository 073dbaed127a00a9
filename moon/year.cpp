/*
 * Settles the year first, since the elevation depends on it: on 30 December a schedule for 2
 * January is computed in the coming year. The form for today only reads the clock and passes its
 * UTC date on.
 */
#include "moon/year.h"

#include <ctime>

#include "moon/moon.h"

namespace lunaplan::moon {

template <class P>
std::string elevationTextOn(const CivilDate& today, double latitude, double westLongitude,
                            int month, int day, int time) {
  int year = nearestYear(month, day, today);
  return stationElevationText<P>(year, latitude, westLongitude, month, day, time);
}

template <class P>
std::string elevationTextToday(double latitude, double westLongitude, int month, int day,
                               int time) {
  return elevationTextOn<P>(utcDateOf(std::time(nullptr)), latitude, westLongitude, month, day,
                            time);
}

// The template bodies are visible only in this source file, so a policy without an instantiation
// here would compile elsewhere but fail to link.
template std::string elevationTextOn<DoublePolicy>(const CivilDate&, double, double, int, int, int);
template std::string elevationTextOn<CoprocessorPolicy>(const CivilDate&, double, double, int, int,
                                                        int);

template std::string elevationTextToday<DoublePolicy>(double, double, int, int, int);
template std::string elevationTextToday<CoprocessorPolicy>(double, double, int, int, int);

}  // namespace lunaplan::moon

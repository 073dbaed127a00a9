#include "sky/instant.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "dates/utctime.h"

namespace lunaplan::sky {

namespace {

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 00:00
constexpr double kSecondsPerDay = 86400.0;
// The civil calendar is used within some 27000 years of 1970; further out (or for a time that
// is not a number) the date stays 1970-01-01, which only the leap-second table reads.
constexpr double kCalendarDays = 1e7;

struct CivilTime {
  UtcTime minute;          // the date and the minute of the day
  double second = 0;       // of the minute, 0 to 60
  double days = 0;         // whole days since 1970-01-01
  double dayFraction = 0;  // of the day, 0 to 1
};

CivilTime civil(UtcInstant t) {
  CivilTime c;
  c.days = std::floor(t.unixSeconds / kSecondsPerDay);
  double inDay = t.unixSeconds - c.days * kSecondsPerDay;
  if (inDay < 0) inDay = 0;
  if (inDay >= kSecondsPerDay) inDay = std::nextafter(kSecondsPerDay, 0.0);
  c.dayFraction = inDay / kSecondsPerDay;
  if (!(std::fabs(c.days) < kCalendarDays)) return c;
  const double minuteOfDay = std::floor(inDay / 60);
  c.minute = fromUtcMinute(static_cast<UtcMinute>(c.days) * kMinutesPerDay +
                           static_cast<UtcMinute>(minuteOfDay));
  c.second = inDay - minuteOfDay * 60;
  return c;
}

}  // namespace

JulianDate ut1Of(UtcInstant t) {
  double days = std::floor(t.unixSeconds / kSecondsPerDay);
  return JulianDate{kUnixEpochJd + days, (t.unixSeconds - days * kSecondsPerDay) / kSecondsPerDay};
}

double leapSeconds(UtcInstant t) {
  CivilTime c = civil(t);
  double delta = 0;
  if (eraDat(c.minute.year, c.minute.month, c.minute.day, c.dayFraction, &delta) < 0) return 0;
  return delta;
}

TimeScales timeScales(UtcInstant t) {
  CivilTime c = civil(t);
  TimeScales s;
  s.ut1 = JulianDate{kUnixEpochJd + c.days, c.dayFraction};
  // ERFA's quasi Julian date of UTC, whose leap-second days have 86401 seconds.
  JulianDate utc = s.ut1;
  double u1 = 0, u2 = 0;
  if (eraDtf2d("UTC", c.minute.year, c.minute.month, c.minute.day, c.minute.hour, c.minute.minute,
               c.second, &u1, &u2) >= 0) {
    utc = JulianDate{u1, u2};
  }
  double tai1 = 0, tai2 = 0;
  if (eraUtctai(utc.jd1, utc.jd2, &tai1, &tai2) < 0) {
    tai1 = s.ut1.jd1;
    tai2 = s.ut1.jd2;
  }
  if (eraTaitt(tai1, tai2, &s.tt.jd1, &s.tt.jd2) != 0) s.tt = s.ut1;
  return s;
}

}  // namespace lunaplan::sky

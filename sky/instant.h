// A UTC instant and the time scales the Moon computation needs from it.
//
// An instant is counted as the POSIX clock counts it: seconds since 1970-01-01 00:00 UTC with
// 86400 seconds to every day, so a leap second has no number of its own (23:59:60 is not
// told apart from the next 00:00:00). The seconds are held in a double, which keeps them to
// a microsecond over the years the Moon series covers.
#pragma once

#include <cstdint>

namespace lunaplan::sky {

struct UtcInstant {
  double unixSeconds = 0;
};

// The instant at the start of a whole minute counted since 1970-01-01 00:00 UTC.
inline UtcInstant utcFromMinutes(std::int64_t minutes) {
  return UtcInstant{static_cast<double>(minutes) * 60.0};
}

inline UtcInstant operator+(UtcInstant t, double seconds) {
  return UtcInstant{t.unixSeconds + seconds};
}

// A Julian date in two parts (their sum is the date), as ERFA takes them: the first part a
// whole or half day, the second the rest, so that no precision is lost.
struct JulianDate {
  double jd1 = 0;
  double jd2 = 0;
};

struct TimeScales {
  JulianDate ut1;  // taken as UTC: the difference is always under a second
  JulianDate tt;   // Terrestrial Time: UTC + the leap seconds (TAI - UTC) + 32.184 s
};

// The time scales of the instant. TAI - UTC comes from ERFA's leap-second table; before 1960,
// where UTC was not yet defined, it is taken as 0.
TimeScales timeScales(UtcInstant t);

// UT1 (taken as UTC) alone, as the Earth rotation angle needs it: no table is read.
JulianDate ut1Of(UtcInstant t);

// TAI - UTC in seconds at the instant (0 before 1960).
double leapSeconds(UtcInstant t);

}  // namespace lunaplan::sky

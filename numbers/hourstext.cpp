#include "numbers/hourstext.h"

#include <cmath>
#include <cstdio>

namespace lunaplan {

std::string hoursMinutesText(double degrees) {
  // In tenths of a minute of time, rounded, so that 59.96 minutes carry into the next hour.
  const long tenths = std::lround(std::fmod(std::fmod(degrees, 360) + 360, 360) * 4 * 10);
  const long inDay = tenths % (24 * 60 * 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ldh %02ld.%ldm", inDay / 600, inDay % 600 / 10, inDay % 10);
  return buf;
}

}  // namespace lunaplan

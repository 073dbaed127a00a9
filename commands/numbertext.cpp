#include "commands/numbertext.h"

#include <cmath>
#include <cstdio>

namespace lunaplan {

std::string fixedText(double value, int decimals, bool sign) {
  char buf[64];
  std::snprintf(buf, sizeof buf, sign ? "%+.*f" : "%.*f", decimals, value);
  std::string out = buf;
  if ((out[0] == '-' || out[0] == '+') && out.find_first_of("123456789") == std::string::npos) {
    out.erase(0, 1);
  }
  return out;
}

std::string hoursMinutesText(double degrees) {
  // In tenths of a minute of time, rounded, so that 59.96 minutes carry into the next hour.
  const long tenths = std::lround(std::fmod(std::fmod(degrees, 360) + 360, 360) * 4 * 10);
  const long inDay = tenths % (24 * 60 * 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ldh %02ld.%ldm", inDay / 600, inDay % 600 / 10, inDay % 10);
  return buf;
}

}  // namespace lunaplan

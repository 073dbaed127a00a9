#include "commands/numbertext.h"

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

}  // namespace lunaplan

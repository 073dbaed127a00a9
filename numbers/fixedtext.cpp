/*
 * Formats with snprintf and then edits the text, so a sign is judged on the rounded digits: -0.04
 * at one decimal becomes "-0.0", then "0.0".
 */
#include "numbers/fixedtext.h"

#include <cstdio>

namespace lunaplan {

std::string fixedText(double value, int decimals, bool sign) {
  char buf[400];  // the longest double has 309 digits before the point
  std::snprintf(buf, sizeof buf, sign ? "%+.*f" : "%.*f", decimals, value);
  std::string out = buf;
  const bool hasSign = out[0] == '-' || out[0] == '+';
  if (hasSign && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
  return out;
}

std::string shortText(double value, int decimals) {
  std::string out = fixedText(value, decimals);
  // Without a point the zeros count: 1300 must not become 13.
  if (out.find('.') == std::string::npos) return out;
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace lunaplan

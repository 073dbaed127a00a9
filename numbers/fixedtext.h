// Numbers as the program prints them: a fixed number of decimals, and a value that rounds to
// zero always written as a plain zero ("0.0", never "-0.0", nor "+0.0" with a sign).
#pragma once

#include <string>

namespace lunaplan {

// value with the given decimals, and with a sign of its own when sign is set ("+12.3",
// "-0.4"); "inf", "-inf" or "nan" for a value that is not finite.
std::string fixedText(double value, int decimals, bool sign = false);

// value with at most the given decimals, its trailing zeros (and a point left bare) dropped:
// "1296", "10368.1", "0.5", "0".
std::string shortText(double value, int decimals);

}  // namespace lunaplan

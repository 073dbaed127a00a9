// The two numeric policies of the Moon computation. The plain build works in double
// precision and rounds halves away from zero. The coprocessor build keeps its real variables
// in single precision, evaluates every expression in extended precision and rounds an exact
// half to the even neighbour, as an 8087-family coprocessor does.
#pragma once

#include <cmath>

namespace lunaplan::moon {

struct DoublePolicy {
  using Real = double;  // the type of every stored variable
  using Wide = double;  // the type every expression is evaluated in
  static Wide nearest(Wide x) { return std::round(x); }
};

struct CoprocessorPolicy {
  using Real = float;
  using Wide = long double;
  static Wide nearest(Wide x) {
    Wide r = std::floor(x);
    Wide diff = x - r;
    if (diff > 0.5L) return r + 1;
    if (diff < 0.5L) return r;
    return std::fmod(r, 2.0L) == 0 ? r : r + 1;
  }
};

}  // namespace lunaplan::moon

/*
 * Tabulates the Sun's direction at evenly spaced nodes and interpolates between them. The
 * constructor pads the table at both ends so that direction() has a full set of nodes around an
 * instant of the period; elsewhere it calls sunDirection itself.
 */
#include "sky/sunephemeris.h"

#include <cmath>

#include "sky/moonsky.h"

namespace lunaplan::sky {

namespace {

constexpr int kPoints = 6;  // 3 nodes before the instant's interval and 3 after it

}  // namespace

SunEphemeris::SunEphemeris(UtcInstant from, UtcInstant until) {
  if (!(until.unixSeconds >= from.unixSeconds)) until = from;
  const JulianDate first = timeScales(from).tt, last = timeScales(until).tt;
  const double span = (last.jd1 - first.jd1) + (last.jd2 - first.jd2);
  if (!std::isfinite(span)) return;
  start_ = JulianDate{first.jd1, first.jd2 - (kPoints / 2) * kNodeDays};
  // A 10-day span gives 5 + 6 + 1 = 12 nodes; its end falls at x = 8, which uses nodes 6 to 11,
  // the last one.
  const int count = static_cast<int>(std::ceil(span / kNodeDays)) + kPoints + 1;
  for (int i = 0; i < count; ++i) {
    nodes_.push_back(sunDirection(start_.jd1, start_.jd2 + i * kNodeDays));
  }
}

std::array<double, 3> SunEphemeris::direction(const JulianDate& tt) const {
  const double x = ((tt.jd1 - start_.jd1) + (tt.jd2 - start_.jd2)) / kNodeDays;
  // For x = 4.5, j is 2: nodes 2 to 7, three on each side.
  const int j = static_cast<int>(std::floor(x)) - (kPoints / 2 - 1);
  if (nodes_.empty() || !(x >= kPoints / 2 - 1) || j + kPoints > static_cast<int>(nodes_.size())) {
    return sunDirection(tt.jd1, tt.jd2);
  }
  std::array<double, 3> d = {0, 0, 0};
  for (int n = 0; n < kPoints; ++n) {
    double w = 1;
    for (int m = 0; m < kPoints; ++m) {
      if (m != n) w *= (x - (j + m)) / (n - m);
    }
    for (int i = 0; i < 3; ++i) d[i] += w * nodes_[static_cast<std::size_t>(j + n)][i];
  }
  const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (double& c : d) c /= norm;
  return d;
}

}  // namespace lunaplan::sky

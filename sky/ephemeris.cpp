#include "sky/ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/orientation.h"

namespace lunaplan::sky {

namespace {

constexpr double kAuKm = ERFA_DAU / 1000.0;
// The orientation curve's points: 3 before the instant's interval and 3 after it.
constexpr int kOrientationPoints = 6;
// The rate of the Earth rotation angle of eraEra00, per day of UT1.
constexpr double kEarthRotationRadPerDay = ERFA_D2PI * 1.00273781191135448;

double days(const JulianDate& a, const JulianDate& b) {  // a - b
  return (a.jd1 - b.jd1) + (a.jd2 - b.jd2);
}

// The weights of the 6-point Lagrange curve through the nodes 0 to 5 at u (in node steps):
// the products of u less every other node, from both sides, over the constant denominators.
void lagrangeWeights(double u, double weight[kOrientationPoints]) {
  static constexpr double kDenominator[kOrientationPoints] = {-120, 24, -12, 12, -24, 120};
  double before[kOrientationPoints], after[kOrientationPoints];
  before[0] = 1;
  for (int n = 1; n < kOrientationPoints; ++n) before[n] = before[n - 1] * (u - (n - 1));
  after[kOrientationPoints - 1] = 1;
  for (int n = kOrientationPoints - 2; n >= 0; --n) after[n] = after[n + 1] * (u - (n + 1));
  for (int n = 0; n < kOrientationPoints; ++n) {
    weight[n] = before[n] * after[n] / kDenominator[n];
  }
}

struct MoonNode {
  double unixSeconds;
  JulianDate tt;
  double positionKm[3];   // GCRS
  double velocityKmD[3];  // GCRS, per day of TT
};

MoonNode moonNode(double unixSeconds) {
  MoonNode n{};
  n.unixSeconds = unixSeconds;
  n.tt = timeScales(UtcInstant{unixSeconds}).tt;
  double pv[2][3];
  eraMoon98(n.tt.jd1, n.tt.jd2, pv);
  for (int i = 0; i < 3; ++i) {
    n.positionKm[i] = pv[0][i] * kAuKm;
    n.velocityKmD[i] = pv[1][i] * kAuKm;
  }
  return n;
}

}  // namespace

MoonEphemeris::MoonEphemeris(UtcInstant from, UtcInstant until) {
  if (!(until.unixSeconds >= from.unixSeconds)) until = from;
  const double first = std::floor(from.unixSeconds / kMoonNodeSeconds) * kMoonNodeSeconds;
  const double last = std::ceil(until.unixSeconds / kMoonNodeSeconds) * kMoonNodeSeconds;
  if (!std::isfinite(first) || !std::isfinite(last)) return;
  // One node before the period and one after it, for the curves of its first and last day.
  std::vector<MoonNode> nodes;
  for (double u = first - kMoonNodeSeconds; u <= last + 1.5 * kMoonNodeSeconds;
       u += kMoonNodeSeconds) {
    nodes.push_back(moonNode(u));
  }
  for (std::size_t k = 1; k + 2 < nodes.size(); ++k) {
    MoonDay d{};
    d.unixSeconds = nodes[k].unixSeconds;
    d.tt = nodes[k].tt;
    const JulianDate ut1 = ut1Of(UtcInstant{d.unixSeconds});
    d.earthRotationRad = eraEra00(ut1.jd1, ut1.jd2);
    // Divided differences over the four nodes, each taken twice: its position, then its
    // velocity as the difference of a node with itself.
    for (int j = 0; j < 8; ++j) d.z[j] = days(nodes[k - 1 + j / 2].tt, d.tt);
    for (int i = 0; i < 3; ++i) {
      double q[8];
      for (int j = 0; j < 8; ++j) q[j] = nodes[k - 1 + j / 2].positionKm[i];
      d.coefficientKm[i][0] = q[0];
      for (int order = 1; order < 8; ++order) {
        for (int j = 7; j >= order; --j) {
          if (order == 1 && j % 2 == 1) {
            q[j] = nodes[k - 1 + j / 2].velocityKmD[i];
          } else {
            q[j] = (q[j] - q[j - 1]) / (d.z[j] - d.z[j - order]);
          }
        }
        d.coefficientKm[i][order] = q[order];
      }
    }
    days_.push_back(d);
  }
  if (days_.empty()) return;
  lastSeconds_ = days_.back().unixSeconds + kMoonNodeSeconds;

  // Three nodes before the period and four after it, for the 6-point curves.
  const JulianDate& ttFirst = days_.front().tt;
  orientationStart_ = JulianDate{ttFirst.jd1, ttFirst.jd2 - 3 * kOrientationNodeDays};
  const double span = days(nodes[nodes.size() - 2].tt, orientationStart_);
  const int count = static_cast<int>(std::ceil(span / kOrientationNodeDays)) + 4;
  for (int i = 0; i < count; ++i) {
    OrientationNode n{};
    n.ttDays = i * kOrientationNodeDays;
    const JulianDate tt{orientationStart_.jd1, orientationStart_.jd2 + n.ttDays};
    gcrsToDateMatrix(tt, n.gcrsToDate);
    n.equationOfOriginsRad = equationOfOriginsRad(tt, n.gcrsToDate);
    orientation_.push_back(n);
  }
}

GeocentricMoon MoonEphemeris::at(UtcInstant t) const {
  if (days_.empty() || !(t.unixSeconds >= days_.front().unixSeconds) ||
      !(t.unixSeconds <= lastSeconds_)) {
    return geocentricMoon(t);
  }
  std::size_t k =
      static_cast<std::size_t>((t.unixSeconds - days_.front().unixSeconds) / kMoonNodeSeconds);
  if (k >= days_.size()) k = days_.size() - 1;
  const MoonDay& d = days_[k];
  // Inside one day TAI - UTC is constant: TT runs with the UTC clock from the node.
  const double s = (t.unixSeconds - d.unixSeconds) / ERFA_DAYSEC;

  GeocentricMoon g;
  g.time.ut1 = ut1Of(t);
  g.time.tt = JulianDate{d.tt.jd1, d.tt.jd2 + s};

  // The Newton form and its derivative, by Horner's rule.
  double p[3], v[3];
  for (int i = 0; i < 3; ++i) {
    double value = d.coefficientKm[i][7], rate = 0;
    for (int j = 6; j >= 0; --j) {
      rate = rate * (s - d.z[j]) + value;
      value = value * (s - d.z[j]) + d.coefficientKm[i][j];
    }
    p[i] = value;
    v[i] = rate / ERFA_DAYSEC;
  }

  // 6-point Lagrange curve through the orientation nodes around the instant.
  const double x = days(g.time.tt, orientationStart_) / kOrientationNodeDays;
  int j = static_cast<int>(std::floor(x)) - (kOrientationPoints / 2 - 1);
  if (j < 0) j = 0;
  if (j + kOrientationPoints > static_cast<int>(orientation_.size())) {
    j = static_cast<int>(orientation_.size()) - kOrientationPoints;
  }
  double weight[kOrientationPoints];
  lagrangeWeights(x - j, weight);
  double eo = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) g.gcrsToDate[r][c] = 0;
  }
  for (int n = 0; n < kOrientationPoints; ++n) {
    const OrientationNode& o = orientation_[static_cast<std::size_t>(j + n)];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) g.gcrsToDate[r][c] += weight[n] * o.gcrsToDate[r][c];
    }
    eo += weight[n] * o.equationOfOriginsRad;
  }
  // The Earth rotation angle is linear in UT1 (taken as UTC): from the day's node at ERFA's
  // rate.
  g.siderealTimeRad = eraAnp(d.earthRotationRad + kEarthRotationRadPerDay * s - eo);
  eraRxp(g.gcrsToDate, p, g.positionKm);
  eraRxp(g.gcrsToDate, v, g.velocityKmS);
  return g;
}

}  // namespace lunaplan::sky

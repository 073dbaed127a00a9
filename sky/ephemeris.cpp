#include "sky/ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace lunaplan::sky {

namespace {

constexpr double kAuKm = ERFA_DAU / 1000.0;

double days(const JulianDate& a, const JulianDate& b) {  // a - b
  return (a.jd1 - b.jd1) + (a.jd2 - b.jd2);
}

// The Earth's orientation at a TT date: the bias-precession-nutation matrix and the equation
// of the origins (the Earth rotation angle less Greenwich apparent sidereal time).
void orientationAt(const JulianDate& tt, double gcrsToDate[3][3], double* equationOfOrigins) {
  eraPnm06a(tt.jd1, tt.jd2, gcrsToDate);
  double x = 0, y = 0;
  eraBpn2xy(gcrsToDate, &x, &y);
  *equationOfOrigins = eraEors(gcrsToDate, eraS06(tt.jd1, tt.jd2, x, y));
}

}  // namespace

MoonEphemeris::MoonEphemeris(UtcInstant from, UtcInstant until) {
  if (!(until.unixSeconds >= from.unixSeconds)) until = from;
  const double first = std::floor(from.unixSeconds / kMoonNodeSeconds) * kMoonNodeSeconds;
  const double last = std::ceil(until.unixSeconds / kMoonNodeSeconds) * kMoonNodeSeconds;
  for (double u = first; u <= last + kMoonNodeSeconds / 2; u += kMoonNodeSeconds) {
    MoonNode n{};
    n.unixSeconds = u;
    n.tt = timeScales(UtcInstant{u}).tt;
    double pv[2][3];
    eraMoon98(n.tt.jd1, n.tt.jd2, pv);
    for (int i = 0; i < 3; ++i) {
      n.positionKm[i] = pv[0][i] * kAuKm;
      n.velocityKmS[i] = pv[1][i] * kAuKm / ERFA_DAYSEC;
    }
    moon_.push_back(n);
  }
  if (moon_.size() < 2) return;
  // One node before the period and two after it, for the 4-point curves.
  const JulianDate& ttFirst = moon_.front().tt;
  orientationStart_ = JulianDate{ttFirst.jd1, ttFirst.jd2 - kOrientationNodeDays};
  const double span = days(moon_.back().tt, orientationStart_);
  const int count = static_cast<int>(std::ceil(span / kOrientationNodeDays)) + 3;
  for (int i = 0; i < count; ++i) {
    OrientationNode n{};
    n.ttDays = i * kOrientationNodeDays;
    orientationAt(JulianDate{orientationStart_.jd1, orientationStart_.jd2 + n.ttDays}, n.gcrsToDate,
                  &n.equationOfOriginsRad);
    orientation_.push_back(n);
  }
}

GeocentricMoon MoonEphemeris::at(UtcInstant t) const {
  if (moon_.size() < 2 || !(t.unixSeconds >= moon_.front().unixSeconds) ||
      !(t.unixSeconds <= moon_.back().unixSeconds)) {
    return geocentricMoon(t);
  }
  std::size_t k =
      static_cast<std::size_t>((t.unixSeconds - moon_.front().unixSeconds) / kMoonNodeSeconds);
  if (k + 1 >= moon_.size()) k = moon_.size() - 2;
  const MoonNode& a = moon_[k];
  const MoonNode& b = moon_[k + 1];
  // Inside one interval TAI - UTC is constant: TT runs with the UTC clock from the node.
  const double s = t.unixSeconds - a.unixSeconds;
  const double span = days(b.tt, a.tt) * ERFA_DAYSEC;

  GeocentricMoon g;
  g.time.ut1 = ut1Of(t);
  g.time.tt = JulianDate{a.tt.jd1, a.tt.jd2 + s / ERFA_DAYSEC};

  // Cubic Hermite curve through both nodes' positions and velocities.
  const double u = s / span, u2 = u * u, u3 = u2 * u;
  const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
               h11 = u3 - u2;
  const double d00 = 6 * u2 - 6 * u, d10 = 3 * u2 - 4 * u + 1, d01 = -6 * u2 + 6 * u,
               d11 = 3 * u2 - 2 * u;
  double p[3], v[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = h00 * a.positionKm[i] + h10 * span * a.velocityKmS[i] + h01 * b.positionKm[i] +
           h11 * span * b.velocityKmS[i];
    v[i] = (d00 * a.positionKm[i] + d01 * b.positionKm[i]) / span + d10 * a.velocityKmS[i] +
           d11 * b.velocityKmS[i];
  }

  // 4-point Lagrange curve through the orientation nodes around the instant.
  const double x = days(g.time.tt, orientationStart_) / kOrientationNodeDays;
  int j = static_cast<int>(std::floor(x));
  if (j < 1) j = 1;
  if (j + 2 >= static_cast<int>(orientation_.size())) j = static_cast<int>(orientation_.size()) - 3;
  const double w = x - j;
  const double weight[4] = {-w * (w - 1) * (w - 2) / 6, (w + 1) * (w - 1) * (w - 2) / 2,
                            -(w + 1) * w * (w - 2) / 2, (w + 1) * w * (w - 1) / 6};
  double eo = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) g.gcrsToDate[r][c] = 0;
  }
  for (int n = 0; n < 4; ++n) {
    const OrientationNode& o = orientation_[static_cast<std::size_t>(j - 1 + n)];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) g.gcrsToDate[r][c] += weight[n] * o.gcrsToDate[r][c];
    }
    eo += weight[n] * o.equationOfOriginsRad;
  }
  g.siderealTimeRad = eraAnp(eraEra00(g.time.ut1.jd1, g.time.ut1.jd2) - eo);
  eraRxp(g.gcrsToDate, p, g.positionKm);
  eraRxp(g.gcrsToDate, v, g.velocityKmS);
  return g;
}

}  // namespace lunaplan::sky

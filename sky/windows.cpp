#include "sky/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <utility>

namespace lunaplan::sky {

namespace {

// The highest common elevation is found to this much (degrees) by the bound, then refined.
constexpr double kHighestTolerance = 0.05;
// Golden-section search ends when its bracket is this short (seconds).
constexpr double kHighestSeconds = 1.0;

struct Probe {
  MoonPosition a, b;
  double margin = 0;  // how far inside the limits of both (negative: outside), degrees
  double common = 0;  // the lower of the two elevations
  bool inside() const { return margin >= 0; }
};

class Sampler {
 public:
  Sampler(const MoonEphemeris& ephemeris, const WindowStation& a, const WindowStation& b)
      : ephemeris_(ephemeris),
        a_(siteOf(a.station)),
        b_(siteOf(b.station)),
        limitsA_(a.limits),
        limitsB_(b.limits) {}

  Probe at(double unixSeconds) const {
    GeocentricMoon g = ephemeris_.at(UtcInstant{unixSeconds});
    Probe p;
    p.a = moonFromSite(g, a_);
    p.b = moonFromSite(g, b_);
    const double ea = p.a.elevationDeg, eb = p.b.elevationDeg;
    p.margin = std::min({ea - limitsA_.minElevationDeg, limitsA_.maxElevationDeg - ea,
                         eb - limitsB_.minElevationDeg, limitsB_.maxElevationDeg - eb});
    p.common = std::min(ea, eb);
    return p;
  }

 private:
  const MoonEphemeris& ephemeris_;
  Site a_, b_;
  ElevationLimits limitsA_, limitsB_;
};

using Sample = std::pair<double, double>;  // time, common elevation

// The highest common elevation over [first, last] of the samples (all inside the window): intervals
// whose bound could hold a higher point are split until none can by more than the tolerance, then
// the best point is refined between its neighbours.
Sample highestOf(std::vector<Sample> samples, const Sampler& sampler) {
  auto f = [&](double t) { return sampler.at(t).common; };
  std::sort(samples.begin(), samples.end());
  Sample best =
      *std::max_element(samples.begin(), samples.end(),
                        [](const Sample& x, const Sample& y) { return x.second < y.second; });
  struct Gap {
    double bound;
    Sample lo, hi;
    bool operator<(const Gap& o) const { return bound < o.bound; }
  };
  auto gap = [](const Sample& lo, const Sample& hi) {
    return Gap{(lo.second + hi.second + kMaxElevationRateDegS * (hi.first - lo.first)) / 2, lo, hi};
  };
  std::priority_queue<Gap> gaps;
  for (std::size_t i = 1; i < samples.size(); ++i) gaps.push(gap(samples[i - 1], samples[i]));
  while (!gaps.empty() && gaps.top().bound > best.second + kHighestTolerance) {
    Gap g = gaps.top();
    gaps.pop();
    if (g.hi.first - g.lo.first < 2 * kHighestSeconds) continue;
    double t = (g.lo.first + g.hi.first) / 2;
    Sample mid{t, f(t)};
    samples.push_back(mid);
    if (mid.second > best.second) best = mid;
    gaps.push(gap(g.lo, mid));
    gaps.push(gap(mid, g.hi));
  }
  std::sort(samples.begin(), samples.end());
  auto at = std::lower_bound(samples.begin(), samples.end(), best);
  double lo = at == samples.begin() ? best.first : std::prev(at)->first;
  double hi = std::next(at) == samples.end() ? best.first : std::next(at)->first;
  // Golden-section search for the maximum in [lo, hi].
  const double r = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  while (hi - lo > kHighestSeconds) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + r * (hi - lo);
      f2 = f(x2);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - r * (hi - lo);
      f1 = f(x1);
    }
  }
  if (f1 > best.second) best = Sample{x1, f1};
  if (f2 > best.second) best = Sample{x2, f2};
  return best;
}

}  // namespace

std::vector<CommonWindow> findCommonWindows(const MoonEphemeris& ephemeris, const WindowStation& a,
                                            const WindowStation& b, const WindowPeriod& period) {
  std::vector<CommonWindow> windows;
  const double from = period.from.unixSeconds, until = period.until.unixSeconds;
  const double res = period.resolutionSeconds > 0 ? period.resolutionSeconds : 60;
  if (!(until > from)) return windows;
  const std::int64_t count = static_cast<std::int64_t>(std::ceil((until - from) / res));
  const std::int64_t step =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(period.stepSeconds / res)));
  const Sampler sampler(ephemeris, a, b);
  auto timeOf = [&](std::int64_t k) { return from + static_cast<double>(k) * res; };

  std::vector<Sample> inside;  // samples of the open window
  auto open = [&](std::int64_t k, const Probe& p) {
    CommonWindow w;
    w.start = UtcInstant{timeOf(k)};
    w.startA = p.a;
    w.startB = p.b;
    windows.push_back(w);
    inside.clear();
  };
  auto close = [&](double end, const Probe& p) {
    CommonWindow& w = windows.back();
    w.end = UtcInstant{end};
    w.endA = p.a;
    w.endB = p.b;
    Sample best = highestOf(inside, sampler);
    w.highestAt = UtcInstant{best.first};
    w.highestDeg = best.second;
  };
  auto take = [&](std::int64_t k, const Probe& p) {
    if (p.inside()) inside.emplace_back(timeOf(k), p.common);
  };

  std::int64_t k = 0;
  Probe p = sampler.at(from);
  bool in = p.inside();
  if (in) open(0, p);
  take(0, p);
  while (k < count - 1) {
    // The Moon cannot reach a limit sooner than its margin allows.
    double reach = std::fabs(p.margin) / kMaxElevationRateDegS / res;
    std::int64_t skip =
        reach < static_cast<double>(count) ? static_cast<std::int64_t>(reach) : count;
    std::int64_t next = std::min(count - 1, k + std::max(step, skip));
    Probe q = sampler.at(timeOf(next));
    if (q.inside() == in) {
      take(next, q);
      k = next;
      p = q;
      continue;
    }
    // Bisection: lo keeps the state of k, hi has the other.
    std::int64_t lo = k, hi = next;
    std::vector<std::pair<std::int64_t, Probe>> seen{{next, q}};
    while (hi - lo > 1) {
      std::int64_t mid = lo + (hi - lo) / 2;
      Probe m = sampler.at(timeOf(mid));
      seen.emplace_back(mid, m);
      if (m.inside() == in) {
        lo = mid;
      } else {
        hi = mid;
        q = m;
      }
    }
    if (!in) open(hi, q);
    for (const auto& [at, probe] : seen) take(at, probe);
    // The highest may stand at an edge (a limit above the horizon): the window's last or
    // first instant between the two grid instants is found to the second.
    double out = in ? timeOf(hi) : timeOf(hi - 1), edge = in ? timeOf(hi - 1) : timeOf(hi);
    double edgeCommon = in ? 0 : q.common;
    bool edgeKnown = !in;
    while (std::fabs(out - edge) > kHighestSeconds) {
      double mid = (out + edge) / 2;
      Probe m = sampler.at(mid);
      if (m.inside()) {
        edge = mid;
        edgeCommon = m.common;
        edgeKnown = true;
      } else {
        out = mid;
      }
    }
    if (edgeKnown) inside.emplace_back(edge, edgeCommon);
    if (in) close(timeOf(hi), q);
    in = !in;
    k = hi;
    p = q;
  }
  if (in) {
    Probe last = sampler.at(until);
    if (last.inside()) inside.emplace_back(until, last.common);
    close(until, last);
  }
  return windows;
}

std::vector<CommonWindow> findCommonWindows(const WindowStation& a, const WindowStation& b,
                                            const WindowPeriod& period) {
  return findCommonWindows(MoonEphemeris(period.from, period.until), a, b, period);
}

}  // namespace lunaplan::sky

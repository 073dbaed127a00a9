#include "sky/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

namespace lunaplan::sky {

namespace {

// The highest common elevation is found to this much (degrees) by the bound, then refined.
constexpr double kHighestTolerance = 0.05;
// Golden-section search ends when its bracket is this short (seconds).
constexpr double kHighestSeconds = 1.0;
// Near a horizon mask the azimuth's rate is bounded for elevations up to this much above the
// mask (degrees), and never above kSteepCapDeg, where it grows without bound.
constexpr double kCapMarginDeg = 10;
constexpr double kSteepCapDeg = 89;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

struct Probe {
  double margin = 0;  // how far inside the limits of both (negative: outside), degrees
  double common = 0;  // the lower of the two elevations
  double steady = 0;  // the seconds for which the Moon stays inside (or outside) at least
  bool inside() const { return margin >= 0; }
};

// One limit of one station: how far the Moon is on the right side of it (degrees, negative on
// the wrong side), and how many seconds it needs at least to reach it.
struct LimitMargin {
  double degrees = 0;
  double seconds = 0;
};

// The Moon's angular speed across the sky is below kMaxElevationRateDegS too, so its azimuth
// moves no faster than that over the cosine of its elevation.
LimitMargin lowerLimitMargin(const ElevationLimits& l, const MoonPosition& p) {
  const double rate = kMaxElevationRateDegS;
  const double el = p.elevationDeg;
  LimitMargin m{el - l.lowestAt(p.azimuthDeg), 0};
  if (l.horizon.empty()) {
    m.seconds = std::fabs(m.degrees) / rate;
    return m;
  }
  // Above the mask's highest point (or below its lowest) the Moon cannot cross it before its
  // elevation reaches that point.
  const double highest = std::max(l.minElevationDeg, l.horizon.highestDeg());
  const double lowest = std::max(l.minElevationDeg, l.horizon.lowestDeg());
  double beyond = 0;
  if (m.degrees >= 0 && el > highest) beyond = (el - highest) / rate;
  if (m.degrees < 0 && el < lowest) beyond = (lowest - el) / rate;
  // Near the mask the margin changes by the elevation's rate and by the mask's slope times the
  // azimuth's rate, bounded while the elevation stays within a cap a little above the mask.
  const double cap =
      std::min(kSteepCapDeg,
               std::max({std::fabs(el), std::fabs(lowest), std::fabs(highest)}) + kCapMarginDeg);
  double near = 0;
  if (std::fabs(el) < cap) {
    const double combined =
        rate * (1 + l.horizon.steepestSlope() / std::cos(cap * kRadiansPerDegree));
    near = std::min(std::fabs(m.degrees) / combined, (cap - std::fabs(el)) / rate);
  }
  m.seconds = std::max(beyond, near);
  return m;
}

LimitMargin upperLimitMargin(const ElevationLimits& l, const MoonPosition& p) {
  const double degrees = l.maxElevationDeg - p.elevationDeg;
  return LimitMargin{degrees, std::fabs(degrees) / kMaxElevationRateDegS};
}

// The margin of both stations' limits together, and how long the Moon keeps its side of them:
// inside until it reaches the nearest limit, outside while any limit it is beyond holds it.
void combineMargins(Probe& probe, std::initializer_list<LimitMargin> limits) {
  probe.margin = std::min(limits, [](const LimitMargin& x, const LimitMargin& y) {
                   return x.degrees < y.degrees;
                 }).degrees;
  double steady = probe.inside() ? std::numeric_limits<double>::infinity() : 0;
  for (const LimitMargin& l : limits) {
    if (probe.inside()) {
      steady = std::min(steady, l.seconds);
    } else if (l.degrees < 0) {
      steady = std::max(steady, l.seconds);
    }
  }
  probe.steady = steady;
}

// The Moon's elevation at the station, and its azimuth when the station has a horizon mask
// (the rest of the position is not computed).
MoonPosition sampled(const std::array<double, 3>& moonInEarthFrame, const Site& site,
                     const ElevationLimits& limits) {
  MoonPosition p;
  p.elevationDeg = moonElevationDeg(moonInEarthFrame, site);
  if (!limits.horizon.empty()) p.azimuthDeg = moonAzimuthDeg(moonInEarthFrame, site);
  return p;
}

class Sampler {
 public:
  Sampler(const MoonEphemeris& ephemeris, const WindowStation& a, const WindowStation& b)
      : ephemeris_(ephemeris),
        a_(siteOf(a.station)),
        b_(siteOf(b.station)),
        limitsA_(a.limits),
        limitsB_(b.limits) {}

  // What every sample needs: the elevations, and the azimuth where a mask asks for it.
  Probe at(double unixSeconds) const {
    const std::array<double, 3> moon = moonInEarthFrameKm(ephemeris_.at(UtcInstant{unixSeconds}));
    const MoonPosition pa = sampled(moon, a_, limitsA_), pb = sampled(moon, b_, limitsB_);
    Probe p;
    combineMargins(p, {lowerLimitMargin(limitsA_, pa), upperLimitMargin(limitsA_, pa),
                       lowerLimitMargin(limitsB_, pb), upperLimitMargin(limitsB_, pb)});
    p.common = std::min(pa.elevationDeg, pb.elevationDeg);
    return p;
  }

  // The whole Moon at both stations, as a window's edges show it.
  std::pair<MoonPosition, MoonPosition> positions(double unixSeconds) const {
    const GeocentricMoon g = ephemeris_.at(UtcInstant{unixSeconds});
    return {moonFromSite(g, a_), moonFromSite(g, b_)};
  }

 private:
  const MoonEphemeris& ephemeris_;
  Site a_, b_;
  ElevationLimits limitsA_, limitsB_;
};

using Sample = std::pair<double, double>;  // time, common elevation

// The best of the samples (all inside the window), after every gap between two neighbours
// whose bound could hold a point higher by more than the tolerance has been split (samples
// gets the new ones, in time order).
Sample highestBounded(std::vector<Sample>& samples, const Sampler& sampler) {
  std::sort(samples.begin(), samples.end());
  Sample best =
      *std::max_element(samples.begin(), samples.end(),
                        [](const Sample& x, const Sample& y) { return x.second < y.second; });
  struct Gap {
    double bound;  // the highest the Moon can reach between the two
    Sample early, late;
    bool operator<(const Gap& other) const { return bound < other.bound; }
  };
  auto gap = [](const Sample& early, const Sample& late) {
    const double climb = kMaxElevationRateDegS * (late.first - early.first);
    return Gap{(early.second + late.second + climb) / 2, early, late};
  };
  std::priority_queue<Gap> gaps;
  for (std::size_t i = 1; i < samples.size(); ++i) gaps.push(gap(samples[i - 1], samples[i]));
  while (!gaps.empty() && gaps.top().bound > best.second + kHighestTolerance) {
    const Gap widest = gaps.top();
    gaps.pop();
    if (widest.late.first - widest.early.first < 2 * kHighestSeconds) continue;
    const double t = (widest.early.first + widest.late.first) / 2;
    const Sample middle{t, sampler.at(t).common};
    samples.push_back(middle);
    if (middle.second > best.second) best = middle;
    gaps.push(gap(widest.early, middle));
    gaps.push(gap(middle, widest.late));
  }
  std::sort(samples.begin(), samples.end());
  return best;
}

// Golden-section search for the maximum of the common elevation in [early, late], to
// kHighestSeconds; the better of its last two points.
Sample goldenSectionMaximum(double early, double late, const Sampler& sampler) {
  auto common = [&](double t) { return sampler.at(t).common; };
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double left = late - ratio * (late - early), right = early + ratio * (late - early);
  double leftValue = common(left), rightValue = common(right);
  while (late - early > kHighestSeconds) {
    if (leftValue < rightValue) {
      early = left;
      left = right;
      leftValue = rightValue;
      right = early + ratio * (late - early);
      rightValue = common(right);
    } else {
      late = right;
      right = left;
      rightValue = leftValue;
      left = late - ratio * (late - early);
      leftValue = common(left);
    }
  }
  return leftValue >= rightValue ? Sample{left, leftValue} : Sample{right, rightValue};
}

// The highest common elevation over [first, last] of the samples (all inside the window): the
// best sample by the bound, refined between its neighbours.
Sample highestOf(std::vector<Sample> samples, const Sampler& sampler) {
  Sample best = highestBounded(samples, sampler);
  const auto at = std::lower_bound(samples.begin(), samples.end(), best);
  const double early = at == samples.begin() ? best.first : std::prev(at)->first;
  const double late = std::next(at) == samples.end() ? best.first : std::next(at)->first;
  const Sample refined = goldenSectionMaximum(early, late, sampler);
  if (refined.second > best.second) best = refined;
  return best;
}

// The search on the grid of instants from + i * resolution, i = 0 to count - 1 (the last one
// before until): samples step along the grid as far as the Moon cannot reach a limit in
// between, and where two samples differ, bisection finds the first grid instant of the other
// state.
class WindowSearch {
 public:
  WindowSearch(const Sampler& sampler, const WindowPeriod& period)
      : sampler_(sampler),
        from_(period.from.unixSeconds),
        until_(period.until.unixSeconds),
        resolution_(period.resolutionSeconds > 0 ? period.resolutionSeconds : 60) {
    if (until_ > from_)
      count_ = static_cast<std::int64_t>(std::ceil((until_ - from_) / resolution_));
    stride_ = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::floor(period.stepSeconds / resolution_)));
  }

  std::vector<CommonWindow> run() {
    if (count_ == 0) return windows_;
    std::int64_t index = 0;
    Probe probe = sampler_.at(from_);
    bool inside = probe.inside();
    if (inside) open(0);
    take(timeOf(0), probe);
    while (index < count_ - 1) {
      const std::int64_t next = nextSampleIndex(index, probe);
      const Probe ahead = sampler_.at(timeOf(next));
      if (ahead.inside() == inside) {
        take(timeOf(next), ahead);
        index = next;
        probe = ahead;
        continue;
      }
      const Crossing crossing = findCrossing(index, next, ahead, inside);
      if (!inside) open(crossing.index);
      for (const auto& [at, seen] : crossing.seen) take(timeOf(at), seen);
      addEdgeToTheSecond(crossing, inside);
      if (inside) close(timeOf(crossing.index));
      inside = !inside;
      index = crossing.index;
      probe = crossing.probe;
    }
    if (inside) {
      const Probe last = sampler_.at(until_);
      take(until_, last);
      close(until_);
    }
    return windows_;
  }

 private:
  // The first grid instant of the other state, and every probe bisection took on the way.
  struct Crossing {
    std::int64_t index = 0;
    Probe probe;
    std::vector<std::pair<std::int64_t, Probe>> seen;
  };

  double timeOf(std::int64_t index) const {
    return from_ + static_cast<double>(index) * resolution_;
  }

  // The next sample: at least a step on, further where the Moon cannot reach a limit sooner
  // than its margin allows, and never past the last grid instant.
  std::int64_t nextSampleIndex(std::int64_t index, const Probe& probe) const {
    const double reach = probe.steady / resolution_;
    const std::int64_t skip =
        reach < static_cast<double>(count_) ? static_cast<std::int64_t>(reach) : count_;
    return std::min(count_ - 1, index + std::max(stride_, skip));
  }

  // Bisection between a grid instant in the state (lastSame) and one that is not (firstOther).
  Crossing findCrossing(std::int64_t lastSame, std::int64_t firstOther, const Probe& other,
                        bool inside) const {
    Crossing c{firstOther, other, {{firstOther, other}}};
    while (c.index - lastSame > 1) {
      const std::int64_t middle = lastSame + (c.index - lastSame) / 2;
      const Probe probe = sampler_.at(timeOf(middle));
      c.seen.emplace_back(middle, probe);
      if (probe.inside() == inside) {
        lastSame = middle;
      } else {
        c.index = middle;
        c.probe = probe;
      }
    }
    return c;
  }

  // The highest may stand at an edge (a limit above the horizon): the window's last or first
  // instant between the two grid instants of the crossing is found to the second and taken.
  void addEdgeToTheSecond(const Crossing& crossing, bool closing) {
    const double before = timeOf(crossing.index - 1), after = timeOf(crossing.index);
    double outside = closing ? after : before, edge = closing ? before : after;
    std::optional<double> edgeCommon;
    if (!closing) edgeCommon = crossing.probe.common;
    while (std::fabs(outside - edge) > kHighestSeconds) {
      const double middle = (outside + edge) / 2;
      const Probe probe = sampler_.at(middle);
      if (probe.inside()) {
        edge = middle;
        edgeCommon = probe.common;
      } else {
        outside = middle;
      }
    }
    if (edgeCommon) inside_.emplace_back(edge, *edgeCommon);
  }

  void open(std::int64_t index) {
    CommonWindow w;
    w.start = UtcInstant{timeOf(index)};
    std::tie(w.startA, w.startB) = sampler_.positions(w.start.unixSeconds);
    windows_.push_back(w);
    inside_.clear();
  }

  void close(double end) {
    CommonWindow& w = windows_.back();
    w.end = UtcInstant{end};
    std::tie(w.endA, w.endB) = sampler_.positions(end);
    const Sample best = highestOf(inside_, sampler_);
    w.highestAt = UtcInstant{best.first};
    w.highestDeg = best.second;
  }

  // A sample of the open window, when it is inside.
  void take(double t, const Probe& probe) {
    if (probe.inside()) inside_.emplace_back(t, probe.common);
  }

  const Sampler& sampler_;
  const double from_, until_, resolution_;
  std::int64_t count_ = 0;   // grid instants in the period
  std::int64_t stride_ = 1;  // grid instants in the longest step
  std::vector<CommonWindow> windows_;
  std::vector<Sample> inside_;  // samples of the open window
};

}  // namespace

double ElevationLimits::lowestAt(double azimuthDeg) const {
  if (horizon.empty()) return minElevationDeg;
  return std::max(minElevationDeg, horizon.elevationAt(azimuthDeg));
}

std::vector<CommonWindow> findCommonWindows(const MoonEphemeris& ephemeris, const WindowStation& a,
                                            const WindowStation& b, const WindowPeriod& period) {
  const Sampler sampler(ephemeris, a, b);
  return WindowSearch(sampler, period).run();
}

std::vector<CommonWindow> findCommonWindows(const WindowStation& a, const WindowStation& b,
                                            const WindowPeriod& period) {
  return findCommonWindows(MoonEphemeris(period.from, period.until), a, b, period);
}

}  // namespace lunaplan::sky

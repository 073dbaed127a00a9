/*
 * Finds the stretches of time in which the Moon stands at or above a given elevation at both
 * stations. Two stations become one curve, the lower of their elevations, so a window is simply a
 * stretch where that curve is high. The period is walked in coarse samples, each handed in time
 * order to a small open-or-closed state that grows the list of windows. When a window closes, its
 * highest point is refined before the next one can open.
 */
#include "commands/moonwindows.h"

#include <algorithm>

#include "moon/moon.h"

namespace lunaplan {

namespace {

constexpr double kRadToDeg = 57.295779;

// The common elevation at a minute: the lower of the two stations' elevations, in radians.
template <class P>
class CommonElevation {
 public:
  // Both stations are kept by reference, so they must outlive this object. minElevation is in
  // degrees, while the elevations worked out here are in radians.
  CommonElevation(const StationPosition& a, const StationPosition& b, double minElevation)
      : a_(a), b_(b), minElevation_(minElevation) {}

  // The Moon's place is worked out once for both stations.
  double at(UtcMinute m) const {
    using R = typename P::Real;
    UtcTime t = fromUtcMinute(m);
    moon::MoonPlace<P> place = moon::moonPlace<P>(
        moon::dayNumber(t.year, t.month, t.day),
        moon::dayFraction<P>(static_cast<std::int16_t>(t.hour * 100 + t.minute)));
    // The hour and minute went in above as one number, hhmm: 21:30 is 2130.
    R ea = moon::stationElevation<P>(place, static_cast<R>(a_.latitude),
                                     static_cast<R>(a_.westLongitude));
    // Compares addresses, not places: one object passed twice saves the second calculation, and
    // equal copies give the same result anyway.
    if (&a_ == &b_) return ea;
    R eb = moon::stationElevation<P>(place, static_cast<R>(b_.latitude),
                                     static_cast<R>(b_.westLongitude));
    return std::min(ea, eb);
  }
  bool high(double h) const { return h * kRadToDeg >= minElevation_; }

 private:
  const StationPosition& a_;
  const StationPosition& b_;
  double minElevation_;
};

}  // namespace

template <class P>
std::vector<MoonWindow> findMoonWindows(const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search) {
  if (search.days <= 0) return {};
  const CommonElevation<P> common(a, b, search.minElevation);
  // The last minute belongs to the period: from 0 with one day it is 1439.
  const UtcMinute last = search.from + static_cast<UtcMinute>(search.days) * kMinutesPerDay - 1;
  // A step of 0 or less would keep the loop below from moving on.
  const int step = std::max(1, search.stepMinutes);

  std::vector<MoonWindow> windows;
  bool open = false;
  double best = 0;
  UtcMinute bestAt = 0;
  // Takes the state at minute m, m being later than every minute taken before.
  auto take = [&](UtcMinute m, double h) {
    bool high = common.high(h);
    if (high && !open) {
      windows.push_back(MoonWindow{m, m, 0});
      open = true;
      best = h;
      bestAt = m;
    } else if (!high && open) {
      windows.back().end = m;
      open = false;
    }
    if (high && h > best) {
      best = h;
      bestAt = m;
    }
    // The end is exclusive, so a window still open at the last minute ends one past it.
    if (high) windows.back().end = m + 1;
  };
  // The highest point found on the samples is made exact to the minute around it.
  auto closeHighest = [&]() {
    MoonWindow& w = windows.back();
    // Neighbouring samples lie a step away, so only the minutes between them can hide a higher
    // point: step 5 with the best at 100 tries 96 to 104, cut to the window.
    UtcMinute lo = std::max(w.start, bestAt - step + 1);
    UtcMinute hi = std::min(w.end - 1, bestAt + step - 1);
    for (UtcMinute m = lo; m <= hi; ++m) {
      if (m != bestAt) best = std::max(best, common.at(m));
    }
    w.highest = moon::elevationDegrees<P>(static_cast<typename P::Real>(best));
  };

  UtcMinute prev = search.from;
  double prevH = common.at(prev);
  take(prev, prevH);
  while (prev < last) {
    UtcMinute next = std::min(prev + step, last);
    double h = common.at(next);
    // Low at 10 and high at 15 sends 11 to 14 through take() first, which puts the start on the
    // right minute.
    if (common.high(h) != common.high(prevH)) {
      for (UtcMinute m = prev + 1; m < next; ++m) {
        bool wasOpen = open;
        take(m, common.at(m));
        if (wasOpen && !open) closeHighest();
      }
    }
    bool wasOpen = open;
    take(next, h);
    if (wasOpen && !open) closeHighest();
    prev = next;
    prevH = h;
  }
  if (open) closeHighest();
  return windows;
}

// The template's body is in this source file, so each policy a caller uses must be instantiated
// here.
template std::vector<MoonWindow> findMoonWindows<moon::DoublePolicy>(const StationPosition&,
                                                                     const StationPosition&,
                                                                     const WindowSearch&);
template std::vector<MoonWindow> findMoonWindows<moon::CoprocessorPolicy>(const StationPosition&,
                                                                          const StationPosition&,
                                                                          const WindowSearch&);

}  // namespace lunaplan

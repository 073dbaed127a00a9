/*
 * Finds the windows in which two stations both see the Moon and measures how low it gets over a
 * slot, both on the double-precision series. The two functions share no state: one turns the
 * search's windows into spans, the other steps through the slot minute by minute.
 */
#include "commands/pairmoon.h"

#include <algorithm>

#include "commands/moonwindows.h"
#include "moon/moon.h"

// Stand-in on the book's series until the precise Moon is in.
namespace lunaplan {

std::vector<Span> pairWindows(const StationPosition& a, const ElevationLimits& limitsA,
                              const StationPosition& b, const ElevationLimits& limitsB,
                              UtcMinute from, int days) {
  // The search gets a single minimum, the stricter of the two: limits of 5 and 12 degrees give 12.
  WindowSearch search{from, days, std::max(limitsA.min, limitsB.min), 5};
  std::vector<Span> out;
  for (const MoonWindow& w : findMoonWindows<moon::DoublePolicy>(a, b, search)) {
    out.push_back(Span{w.start, w.end});
  }
  return out;
}

SlotMoon slotMoon(const StationPosition& a, const StationPosition& b, UtcMinute start,
                  int lengthMinutes) {
  using P = moon::DoublePolicy;
  SlotMoon m;
  m.lowestDeg = 90;
  // Both ends are sampled, so a slot of 30 minutes takes 31 samples.
  for (UtcMinute t = start; t <= start + lengthMinutes; ++t) {
    UtcTime u = fromUtcMinute(t);
    // The time goes in as one decimal number of hours and minutes: 14:05 is 1405.
    moon::MoonPlace<P> place = moon::moonPlace<P>(
        moon::dayNumber(u.year, u.month, u.day),
        moon::dayFraction<P>(static_cast<std::int16_t>(u.hour * 100 + u.minute)));
    double ea = moon::stationElevation<P>(place, a.latitude, a.westLongitude) * 57.295779;
    double eb = moon::stationElevation<P>(place, b.latitude, b.westLongitude) * 57.295779;
    m.lowestDeg = std::min({m.lowestDeg, ea, eb});
    if (t == start) m.distanceKm = place.distance;
  }
  return m;
}

}  // namespace lunaplan

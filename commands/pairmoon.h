// The Moon seen from two stations, as the proposals need it: the windows in which both see it
// within their own limits, and what it is over a slot.
#pragma once

#include <optional>
#include <vector>

#include "commands/slots.h"
#include "commands/stationlookup.h"
#include "commands/utctime.h"

namespace lunaplan {

// A station's limits in degrees of elevation: at least min, and at most max when given.
struct ElevationLimits {
  double min = 0;
  std::optional<double> max;
};

// The windows of the period from from over days days in which both stations see the Moon
// within their limits, in time order; a window open at the period's end is cut there.
std::vector<Span> pairWindows(const StationPosition& a, const ElevationLimits& limitsA,
                              const StationPosition& b, const ElevationLimits& limitsB,
                              UtcMinute from, int days);

struct SlotMoon {
  double lowestDeg = 0;    // the lowest common elevation over the slot, degrees
  double azimuthADeg = 0;  // at its start, from north through east
  double azimuthBDeg = 0;
  double rangeRateAMs = 0;  // at its start, topocentric, m/s
  double rangeRateBMs = 0;
  double distanceKm = 0;        // at its start, geocentric
  double sunSeparationDeg = 0;  // the Moon's angular distance from the Sun at its start
};

// The Moon over the slot from start to start + lengthMinutes.
SlotMoon slotMoon(const StationPosition& a, const StationPosition& b, UtcMinute start,
                  int lengthMinutes);

}  // namespace lunaplan

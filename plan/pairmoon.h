// The Moon seen from two stations over a period, as the proposals need it: the windows in
// which both see it within their own limits, and what it is over a slot. The precise Moon of
// sky/ is prepared once for the period.
#pragma once

#include <optional>
#include <vector>

#include "dates/utctime.h"
#include "plan/slots.h"
#include "plan/stationlookup.h"
#include "sky/ephemeris.h"
#include "sky/pathquality.h"
#include "sky/station.h"
#include "sky/windows.h"

namespace lunaplan {

struct SlotMoon {
  double lowestDeg = 0;    // the lowest common elevation over the slot, degrees
  double azimuthADeg = 0;  // at its start, from north through east
  double azimuthBDeg = 0;
  double rangeRateAMs = 0;  // at its start, topocentric, m/s
  double rangeRateBMs = 0;
  double distanceKm = 0;        // at its start, geocentric
  double sunSeparationDeg = 0;  // the Moon's angular distance from the Sun at its start
};

class PairMoon {
 public:
  // For the stations over the days from the minute from on.
  PairMoon(const StationPosition& a, const StationPosition& b, UtcMinute from, int days);

  // The windows of the period in which both stations see the Moon within their limits, in
  // time order, their edges on whole minutes: minutes start to end - 1 lie inside. A window
  // open at the period's end is cut there. The search samples every 5 minutes, as "windows"
  // does: a dip shorter than that may go unseen.
  std::vector<Span> windows(const sky::ElevationLimits& limitsA,
                            const sky::ElevationLimits& limitsB) const;

  // The Moon over the slot from start to start + lengthMinutes; the lowest elevation is taken
  // over every whole minute of it, both ends included.
  SlotMoon slot(UtcMinute start, int lengthMinutes) const;

  // The figures of the path from the first station to the second at the instant, with the
  // sky conditions (when given) its sky temperature and degradation.
  sky::EchoFigures pathFigures(sky::UtcInstant t, const sky::SkyConditions* sky) const;

 private:
  sky::Station a_, b_;
  sky::Site siteA_, siteB_;
  UtcMinute from_;
  int days_;
  sky::MoonEphemeris ephemeris_;
};

}  // namespace lunaplan

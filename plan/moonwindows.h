// The times at which two stations both see the Moon within their elevation limits, on whole
// minutes, from the precise Moon (sky/windows.h): each edge is the exact minute, found by
// bisection, whatever the sampling step.
#pragma once

#include <cstdint>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/ephemeris.h"
#include "sky/windows.h"

namespace lunaplan {

struct WindowSearch {
  UtcMinute from = 0;            // the first minute of the period
  int days = 3;                  // its length
  int stepMinutes = 5;           // the longest time between two samples
  sky::ElevationLimits limitsA;  // of the first station
  sky::ElevationLimits limitsB;  // of the second
};

struct MoonWindow {
  UtcMinute start = 0;  // the first minute the Moon is within the limits at both stations
  UtcMinute end = 0;    // the first minute after it that it is not (or the period's end)
  double highest = 0;   // the highest common elevation inside, degrees
  // The Moon's azimuth at both stations at start and end, degrees from north through east.
  double azimuthAStart = 0, azimuthBStart = 0, azimuthAEnd = 0, azimuthBEnd = 0;
};

// A station of the station file for the precise Moon (on the ellipsoid, at height 0).
sky::Station skyStation(const StationPosition& at);

// The windows of the period in time order. A window open at the start or the end of the
// period is cut there; a window or a gap shorter than the step may go unseen.
std::vector<MoonWindow> findMoonWindows(const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search);

// The same over the minutes from search.from up to until (search.days is not used), with the
// Moon from an ephemeris that covers them.
std::vector<MoonWindow> findMoonWindows(const sky::MoonEphemeris& ephemeris,
                                        const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search, UtcMinute until);

}  // namespace lunaplan

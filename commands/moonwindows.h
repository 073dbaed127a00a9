// The times at which two stations both see the Moon at or above an elevation: the period is
// sampled every few minutes, and wherever the answer changes between two samples every
// minute in between is computed, so each edge lies on the exact minute.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/stationlookup.h"
#include "commands/utctime.h"

namespace lunaplan {

struct WindowSearch {
  UtcMinute from = 0;       // the first minute of the period
  int days = 3;             // its length
  double minElevation = 0;  // degrees
  int stepMinutes = 5;
};

struct MoonWindow {
  UtcMinute start = 0;  // the first minute the Moon is high enough at both stations
  UtcMinute end = 0;    // the first minute after it that it is not (or the period's end)
  int highest = 0;      // the highest common elevation inside, in whole degrees
};

// The windows of the period in time order. A window open at the start or the end of the
// period is cut there; a dip shorter than the step may go unseen.
template <class P>
std::vector<MoonWindow> findMoonWindows(const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search);

}  // namespace lunaplan

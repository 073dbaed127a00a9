// The times in which two stations both see the Moon inside their own elevation limits.
//
// The period is sampled at most a step apart; where the Moon is far from every limit the
// samples stand further apart, as far as the Moon cannot reach a limit in between (its
// elevation changes by less than kMaxElevationRateDegS, and a horizon mask's elevation by no
// more than its steepest slope times the Moon's azimuth rate). Each edge is then found by bisection
// on a grid of the given resolution, so it lies exactly on the grid, whatever the step: the
// step only bounds the shortest window (or the shortest gap between two) that is sure to be
// found. The highest common elevation of a window is found by the same bound and refined by
// golden-section search.
#pragma once

#include <vector>

#include "sky/ephemeris.h"
#include "sky/horizonmask.h"

namespace lunaplan::sky {

// A station's own limits: the Moon counts as seen when lowestAt(its azimuth) <= elevation <=
// maxElevationDeg (a dish that cannot look higher, a horizon that stands above zero, trees
// and roofs around the station).
struct ElevationLimits {
  double minElevationDeg = 0;
  double maxElevationDeg = 90;
  HorizonMask horizon = {};  // none: minElevationDeg at every azimuth

  // The lowest elevation at which the Moon is seen at the azimuth: the larger of the mask
  // there and the fixed minimum.
  double lowestAt(double azimuthDeg) const;
};

struct WindowStation {
  Station station;
  ElevationLimits limits;
};

struct WindowPeriod {
  UtcInstant from;  // the period is [from, until)
  UtcInstant until;
  double stepSeconds = 300;       // the longest time between two samples
  double resolutionSeconds = 60;  // edges lie on from + k * resolutionSeconds
};

struct CommonWindow {
  UtcInstant start;  // the first grid instant inside the limits at both (or the period's start)
  UtcInstant end;    // the first grid instant after it that is not (or the period's end)
  double highestDeg = 0;  // the highest common elevation inside (the lower of the two)
  UtcInstant highestAt;
  // The Moon at both stations at start and at end.
  MoonPosition startA, startB, endA, endB;
};

// Faster than the Moon's elevation can change anywhere on the Earth, in degrees per second
// (the Earth's rotation gives 15.04 degrees an hour at most, the Moon's own motion and the
// station's motion under it about 1 more).
inline constexpr double kMaxElevationRateDegS = 18.0 / 3600.0;

// The windows of the period in time order, with the Moon from the ephemeris (which should
// cover the period; any instant outside it is computed afresh).
std::vector<CommonWindow> findCommonWindows(const MoonEphemeris& ephemeris, const WindowStation& a,
                                            const WindowStation& b, const WindowPeriod& period);

// The same with an ephemeris made for the period.
std::vector<CommonWindow> findCommonWindows(const WindowStation& a, const WindowStation& b,
                                            const WindowPeriod& period);

}  // namespace lunaplan::sky

/*
 * Answers questions about the Moon for one pair of stations from a single ephemeris built in the
 * constructor. The common windows, the values over a slot and the path figures are all read from
 * it, so the instants asked for must lie in the constructor's period. Nothing is changed after
 * construction.
 */
#include "plan/pairmoon.h"

#include <algorithm>
#include <cmath>

#include "plan/moonwindows.h"
#include "sky/sunseparation.h"

namespace lunaplan {

namespace {

sky::UtcInstant instantOf(UtcMinute m) {
  return sky::utcFromMinutes(m);
}

constexpr double kWindowStepSeconds = 300;

}  // namespace

// Members are initialised in the order of their declaration, and siteA_ and siteB_ are computed
// from a_ and b_, so the stations must stay declared before the sites.
PairMoon::PairMoon(const StationPosition& a, const StationPosition& b, UtcMinute from, int days)
    : a_(skyStation(a)),
      b_(skyStation(b)),
      siteA_(sky::siteOf(a_)),
      siteB_(sky::siteOf(b_)),
      from_(from),
      days_(days),
      ephemeris_(instantOf(from), instantOf(from + static_cast<UtcMinute>(days) * kMinutesPerDay)) {
}

std::vector<Span> PairMoon::windows(const sky::ElevationLimits& limitsA,
                                    const sky::ElevationLimits& limitsB) const {
  sky::WindowPeriod period;
  period.from = instantOf(from_);
  period.until = instantOf(from_ + static_cast<UtcMinute>(days_) * kMinutesPerDay);
  period.stepSeconds = kWindowStepSeconds;
  period.resolutionSeconds = 60;
  std::vector<Span> out;
  for (const sky::CommonWindow& w : sky::findCommonWindows(
           ephemeris_, sky::WindowStation{a_, limitsA}, sky::WindowStation{b_, limitsB}, period)) {
    // Rounded rather than cut, so that an edge a hair below a whole minute does not land in the
    // minute before.
    out.push_back(Span{static_cast<UtcMinute>(std::llround(w.start.unixSeconds / 60)),
                       static_cast<UtcMinute>(std::llround(w.end.unixSeconds / 60))});
  }
  return out;
}

SlotMoon PairMoon::slot(UtcMinute start, int lengthMinutes) const {
  SlotMoon m;
  // Both ends count, so a 60-minute slot takes 61 Moon positions. The first pass fills the values
  // that hold at the start; the later ones can only lower lowestDeg.
  for (UtcMinute t = start; t <= start + lengthMinutes; ++t) {
    sky::GeocentricMoon moon = ephemeris_.at(instantOf(t));
    sky::MoonPosition pa = sky::moonFromSite(moon, siteA_);
    sky::MoonPosition pb = sky::moonFromSite(moon, siteB_);
    double common = std::min(pa.elevationDeg, pb.elevationDeg);
    if (t == start) {
      m.lowestDeg = common;
      m.azimuthADeg = pa.azimuthDeg;
      m.azimuthBDeg = pb.azimuthDeg;
      m.rangeRateAMs = pa.rangeRateMs;
      m.rangeRateBMs = pb.rangeRateMs;
      m.distanceKm = pa.geocentricDistanceKm;
      m.sunSeparationDeg = sky::sunSeparationDeg(moon);
    }
    m.lowestDeg = std::min(m.lowestDeg, common);
  }
  return m;
}

sky::EchoFigures PairMoon::pathFigures(sky::UtcInstant t, const sky::SkyConditions* sky) const {
  const sky::GeocentricMoon moon = ephemeris_.at(t);
  return sky ? sky::pathFigures(moon, siteA_, siteB_, *sky)
             : sky::pathFigures(moon, siteA_, siteB_, std::nullopt);
}

}  // namespace lunaplan

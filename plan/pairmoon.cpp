#include "plan/pairmoon.h"

#include <algorithm>
#include <array>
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

PairMoon::PairMoon(const StationPosition& a, const StationPosition& b, UtcMinute from, int days)
    : a_(skyStation(a)),
      b_(skyStation(b)),
      siteA_(sky::siteOf(a_)),
      siteB_(sky::siteOf(b_)),
      from_(from),
      days_(days),
      ephemeris_(instantOf(from), instantOf(from + static_cast<UtcMinute>(days) * kMinutesPerDay)),
      sun_(instantOf(from), instantOf(from + static_cast<UtcMinute>(days) * kMinutesPerDay)) {}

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
    out.push_back(Span{static_cast<UtcMinute>(std::llround(w.start.unixSeconds / 60)),
                       static_cast<UtcMinute>(std::llround(w.end.unixSeconds / 60))});
  }
  return out;
}

double PairMoon::commonElevationDeg(UtcMinute m) const {
  const std::array<double, 3> moon = sky::moonInEarthFrameKm(ephemeris_.at(instantOf(m)));
  return std::min(sky::moonElevationDeg(moon, siteA_), sky::moonElevationDeg(moon, siteB_));
}

double PairMoon::lowestBetween(UtcMinute early, double earlyDeg, UtcMinute late, double lateDeg,
                               double lowestDeg) const {
  // No minute between the two can stand lower than this: the elevation changes by less than
  // kMaxElevationRateDegS, from either end.
  const double bound =
      (earlyDeg + lateDeg - sky::kMaxElevationRateDegS * 60.0 * static_cast<double>(late - early)) /
      2;
  if (late - early < 2 || bound >= lowestDeg) return lowestDeg;
  const UtcMinute middle = early + (late - early) / 2;
  const double middleDeg = commonElevationDeg(middle);
  lowestDeg = std::min(lowestDeg, middleDeg);
  // The side of the lower end first: its lowest prunes more of the other.
  if (earlyDeg <= lateDeg) {
    lowestDeg = lowestBetween(early, earlyDeg, middle, middleDeg, lowestDeg);
    return lowestBetween(middle, middleDeg, late, lateDeg, lowestDeg);
  }
  lowestDeg = lowestBetween(middle, middleDeg, late, lateDeg, lowestDeg);
  return lowestBetween(early, earlyDeg, middle, middleDeg, lowestDeg);
}

SlotMoon PairMoon::slot(UtcMinute start, int lengthMinutes) const {
  SlotMoon m;
  const sky::GeocentricMoon moon = ephemeris_.at(instantOf(start));
  const sky::MoonPosition pa = sky::moonFromSite(moon, siteA_);
  const sky::MoonPosition pb = sky::moonFromSite(moon, siteB_);
  m.azimuthADeg = pa.azimuthDeg;
  m.azimuthBDeg = pb.azimuthDeg;
  m.rangeRateAMs = pa.rangeRateMs;
  m.rangeRateBMs = pb.rangeRateMs;
  m.distanceKm = pa.geocentricDistanceKm;
  m.sunSeparationDeg = sky::sunSeparationDeg(moon, sun_);
  // Within a pass the lowest is mostly at one end; the bound of the elevation's rate finds
  // the minutes between that might be lower (near a lower culmination, or a limit below the
  // horizon) and looks only at those.
  const UtcMinute end = start + std::max(lengthMinutes, 0);
  const double startDeg = std::min(pa.elevationDeg, pb.elevationDeg);
  const double endDeg = end == start ? startDeg : commonElevationDeg(end);
  m.lowestDeg = lowestBetween(start, startDeg, end, endDeg, std::min(startDeg, endDeg));
  return m;
}

sky::EchoFigures PairMoon::pathFigures(sky::UtcInstant t, const sky::SkyConditions* sky) const {
  const sky::GeocentricMoon moon = ephemeris_.at(t);
  return sky ? sky::pathFigures(moon, siteA_, siteB_, *sky)
             : sky::pathFigures(moon, siteA_, siteB_, std::nullopt);
}

}  // namespace lunaplan

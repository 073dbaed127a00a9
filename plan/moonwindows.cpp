/*
 * Searches for common Moon windows through sky::findCommonWindows and turns the edges back into
 * whole UTC minutes. The first overload works out the period's end from search.days and builds an
 * ephemeris for just that span, then hands over to the second, which does the search. A period of
 * no length gives an empty list in both.
 */
#include "plan/moonwindows.h"

namespace lunaplan {

sky::Station skyStation(const StationPosition& at) {
  // West positive becomes east positive by the change of sign; zero is passed as plain 0, since
  // negating 0.0 would give -0.0.
  return sky::Station{at.latitude, at.westLongitude == 0 ? 0 : -at.westLongitude, 0};
}

std::vector<MoonWindow> findMoonWindows(const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search) {
  if (search.days <= 0) return {};
  const UtcMinute until = search.from + static_cast<UtcMinute>(search.days) * kMinutesPerDay;
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(search.from), sky::utcFromMinutes(until));
  return findMoonWindows(ephemeris, a, b, search, until);
}

std::vector<MoonWindow> findMoonWindows(const sky::MoonEphemeris& ephemeris,
                                        const StationPosition& a, const StationPosition& b,
                                        const WindowSearch& search, UtcMinute until) {
  std::vector<MoonWindow> out;
  if (until <= search.from) return out;
  sky::WindowPeriod period{sky::utcFromMinutes(search.from), sky::utcFromMinutes(until),
                           search.stepMinutes * 60.0, 60};
  for (const sky::CommonWindow& w : sky::findCommonWindows(
           ephemeris, {skyStation(a), search.limitsA}, {skyStation(b), search.limitsB}, period)) {
    // Adding 0.5 before the cast rounds to the nearest minute: an edge at 299.9999 s becomes
    // 5.49999 and so minute 5, where the cast alone would give 4.
    MoonWindow m;
    // The edges lie on whole minutes of the period.
    m.start = search.from +
              static_cast<UtcMinute>((w.start.unixSeconds - period.from.unixSeconds) / 60 + 0.5);
    m.end = search.from +
            static_cast<UtcMinute>((w.end.unixSeconds - period.from.unixSeconds) / 60 + 0.5);
    m.highest = w.highestDeg;
    m.azimuthAStart = w.startA.azimuthDeg;
    m.azimuthBStart = w.startB.azimuthDeg;
    m.azimuthAEnd = w.endA.azimuthDeg;
    m.azimuthBEnd = w.endB.azimuthDeg;
    out.push_back(m);
  }
  return out;
}

}  // namespace lunaplan

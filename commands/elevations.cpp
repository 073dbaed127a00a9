#include "commands/elevations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "dates/moondates.h"
#include "numbers/fixedtext.h"
#include "plan/moonwindows.h"
#include "sky/ephemeris.h"

namespace lunaplan {

bool moonUp(double elevationDeg) {
  return std::round(elevationDeg * 10) >= 0;
}

std::optional<bool> PairElevations::moonUp() const {
  if ((a && !lunaplan::moonUp(*a)) || (b && !lunaplan::moonUp(*b))) return false;
  if (a && b) return true;
  return std::nullopt;
}

std::string elevationText(const std::optional<double>& elevationDeg) {
  return elevationDeg ? fixedText(*elevationDeg, 1) : "-";
}

std::vector<PairElevations> scheduleElevations(const std::vector<DatedSchedule>& schedules,
                                               const StationLookup& stations) {
  std::set<std::string> calls;
  for (const DatedSchedule& s : schedules) {
    calls.insert(s.rec.statA());
    calls.insert(s.rec.statB());
  }
  StationPositions known;
  if (!schedules.empty() && stations) known = stations(calls);
  std::vector<PairElevations> out;
  if (schedules.empty()) return out;
  // One ephemeris for the span of the schedules.
  auto byMinute = [](const DatedSchedule& x, const DatedSchedule& y) {
    return x.minute < y.minute;
  };
  auto [first, last] = std::minmax_element(schedules.begin(), schedules.end(), byMinute);
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(first->minute),
                                     sky::utcFromMinutes(last->minute));
  auto elevation = [&](const std::optional<StationPosition>& at,
                       UtcMinute m) -> std::optional<double> {
    // A date past the dates the Moon is computed for (near 2100) has no elevation.
    if (!at || !withinMoonDates(m)) return std::nullopt;
    return ephemeris.position(sky::utcFromMinutes(m), sky::siteOf(skyStation(*at))).elevationDeg;
  };
  out.reserve(schedules.size());
  for (const DatedSchedule& s : schedules) {
    StationPair where = known.pair ? known.pair(s.rec.statA(), s.rec.statB()) : StationPair{};
    out.push_back(PairElevations{elevation(where.a, s.minute), elevation(where.b, s.minute)});
  }
  return out;
}

}  // namespace lunaplan

#include "commands/elevations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "dates/moondates.h"
#include "moon/numeric.h"
#include "numbers/fixedtext.h"
#include "plan/moonwindows.h"
#include "sky/ephemeris.h"

namespace lunaplan {

// Both executables take the elevations from the same precise Moon: P is only the caller's.
template <class P>
std::vector<std::pair<std::string, std::string>> scheduleElevations(
    const std::vector<DatedSchedule>& schedules, const StationLookup& stations) {
  std::set<std::string> calls;
  for (const DatedSchedule& s : schedules) {
    calls.insert(s.rec.statA());
    calls.insert(s.rec.statB());
  }
  StationPositions known;
  if (!schedules.empty() && stations) known = stations(calls);
  std::vector<std::pair<std::string, std::string>> out;
  if (schedules.empty()) return out;
  // One ephemeris for the span of the schedules.
  auto byMinute = [](const DatedSchedule& x, const DatedSchedule& y) {
    return x.minute < y.minute;
  };
  auto [first, last] = std::minmax_element(schedules.begin(), schedules.end(), byMinute);
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(first->minute),
                                     sky::utcFromMinutes(last->minute));
  auto text = [&](const std::optional<StationPosition>& at, UtcMinute m) -> std::string {
    // A date past the dates the Moon is computed for (near 2100) has no elevation.
    if (!at || !withinMoonDates(m)) return "-";
    sky::MoonPosition p = ephemeris.position(sky::utcFromMinutes(m), sky::siteOf(skyStation(*at)));
    return fixedText(p.elevationDeg, 1);
  };
  out.reserve(schedules.size());
  for (const DatedSchedule& s : schedules) {
    StationPair where = known.pair ? known.pair(s.rec.statA(), s.rec.statB()) : StationPair{};
    out.emplace_back(text(where.a, s.minute), text(where.b, s.minute));
  }
  return out;
}

template std::vector<std::pair<std::string, std::string>> scheduleElevations<moon::DoublePolicy>(
    const std::vector<DatedSchedule>&, const StationLookup&);
template std::vector<std::pair<std::string, std::string>>
scheduleElevations<moon::CoprocessorPolicy>(const std::vector<DatedSchedule>&,
                                            const StationLookup&);

}  // namespace lunaplan

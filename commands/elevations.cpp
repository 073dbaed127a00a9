#include "commands/elevations.h"

#include <set>

#include "moon/moon.h"

namespace lunaplan {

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
  auto text = [&](const std::optional<StationPosition>& at, const UtcTime& t) -> std::string {
    // A date past the dates the Moon is computed for (near 2100) has no elevation.
    if (!at || !withinMoonDates(toUtcMinute(t))) return "-";
    return moon::stationElevationText<P>(t.year, at->latitude, at->westLongitude, t.month, t.day,
                                         t.hour * 100 + t.minute);
  };
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(schedules.size());
  for (const DatedSchedule& s : schedules) {
    StationPair where = known.pair ? known.pair(s.rec.statA(), s.rec.statB()) : StationPair{};
    out.emplace_back(text(where.a, s.when), text(where.b, s.when));
  }
  return out;
}

template std::vector<std::pair<std::string, std::string>> scheduleElevations<moon::DoublePolicy>(
    const std::vector<DatedSchedule>&, const StationLookup&);
template std::vector<std::pair<std::string, std::string>>
scheduleElevations<moon::CoprocessorPolicy>(const std::vector<DatedSchedule>&,
                                            const StationLookup&);

}  // namespace lunaplan

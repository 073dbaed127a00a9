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
  auto text = [&](const std::string& call, const UtcTime& t) -> std::string {
    auto it = known.found.find(call);
    if (it == known.found.end()) return "-";
    return moon::stationElevationText<P>(t.year, it->second.latitude, it->second.westLongitude,
                                         t.month, t.day, t.hour * 100 + t.minute);
  };
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(schedules.size());
  for (const DatedSchedule& s : schedules) {
    out.emplace_back(text(s.rec.statA(), s.when), text(s.rec.statB(), s.when));
  }
  return out;
}

template std::vector<std::pair<std::string, std::string>> scheduleElevations<moon::DoublePolicy>(
    const std::vector<DatedSchedule>&, const StationLookup&);
template std::vector<std::pair<std::string, std::string>>
scheduleElevations<moon::CoprocessorPolicy>(const std::vector<DatedSchedule>&,
                                            const StationLookup&);

}  // namespace lunaplan

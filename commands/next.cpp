#include "commands/next.h"

#include "commands/columns.h"
#include "commands/elevations.h"
#include "moon/numeric.h"

namespace lunaplan {

template <class P>
std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv) {
  const UtcMinute until = now + static_cast<UtcMinute>(days) * kMinutesPerDay;
  std::vector<DatedSchedule> due;
  for (DatedSchedule& s : datedSchedules(book, fromUtcMinute(now))) {
    if (s.minute >= now && s.minute < until) due.push_back(std::move(s));
  }
  std::vector<std::pair<std::string, std::string>> elevations =
      scheduleElevations<P>(due, stations);

  Columns table;
  if (tsv) {
    table.header = {"date", "utc", "stat_a", "stat_b", "freq", "pa", "pb", "el_a", "el_b", "notes"};
  } else {
    table.header = {"Date", "UTC", "Stat A", "Stat B", "Freq", "Pa", "Pb", "El A", "El B", "Notes"};
    table.rightAligned = {false, false, false, false, false, false, false, true, true, false};
  }
  for (std::size_t i = 0; i < due.size(); ++i) {
    const Schedule& r = due[i].rec;
    table.rows.push_back({isoDate(due[i].when), clockTime(due[i].when), r.statA(), r.statB(),
                          r.freq(), r.pa(), r.pb(), elevations[i].first, elevations[i].second,
                          r.notes()});
  }
  if (tsv) return table.tabSeparated();
  if (due.empty()) {
    return "No schedules in the next " + std::to_string(days) + (days == 1 ? " day" : " days") +
           ".\n";
  }
  return table.aligned();
}

template std::string nextListing<moon::DoublePolicy>(const std::vector<Schedule>&, UtcMinute, int,
                                                     const StationLookup&, bool);
template std::string nextListing<moon::CoprocessorPolicy>(const std::vector<Schedule>&, UtcMinute,
                                                          int, const StationLookup&, bool);

}  // namespace lunaplan

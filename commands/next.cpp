#include "commands/next.h"

#include "commands/columns.h"
#include "commands/elevations.h"
#include "dates/utctext.h"
#include "moon/numeric.h"

namespace lunaplan {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<DatedSchedule> dueSchedules(const std::vector<Schedule>& book, UtcMinute now, int days,
                                        const std::string& call) {
  const UtcMinute until = now + static_cast<UtcMinute>(days) * kMinutesPerDay;
  std::vector<DatedSchedule> due;
  for (DatedSchedule& s : datedSchedules(book, fromUtcMinute(now))) {
    if (s.minute <= now - kScheduleMinutes || s.minute >= until) continue;
    if (!call.empty() && trimmed(s.rec.statA()) != call && trimmed(s.rec.statB()) != call) {
      continue;
    }
    due.push_back(std::move(s));
  }
  return due;
}

template <class P>
std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv, const std::string& call) {
  std::vector<DatedSchedule> due = dueSchedules(book, now, days, call);
  std::vector<std::pair<std::string, std::string>> elevations =
      scheduleElevations<P>(due, stations);

  Columns table;
  if (tsv) {
    table.header = {"start", "running", "stat_a", "stat_b", "freq",
                    "pa",    "pb",      "el_a",   "el_b",   "notes"};
  } else {
    table.header = {"Date", "UTC", "Stat A", "Stat B", "Freq", "Pa", "Pb", "El A", "El B", "Notes"};
    table.rightAligned = {false, false, false, false, false, false, false, true, true, false};
  }
  for (std::size_t i = 0; i < due.size(); ++i) {
    const Schedule& r = due[i].rec;
    const UtcTime& t = due[i].when;
    const bool running = due[i].minute < now;
    if (tsv) {
      table.rows.push_back({isoMinute(t), running ? "1" : "0", r.statA(), r.statB(), r.freq(),
                            r.pa(), r.pb(), elevations[i].first, elevations[i].second, r.notes()});
    } else {
      table.rows.push_back({isoDate(t), clockTime(t) + (running ? " running" : ""), r.statA(),
                            r.statB(), r.freq(), r.pa(), r.pb(), elevations[i].first,
                            elevations[i].second, r.notes()});
    }
  }
  if (tsv) return table.tabSeparated();
  if (due.empty()) {
    return "No schedules" + (call.empty() ? std::string() : " of " + call) + " in the next " +
           std::to_string(days) + (days == 1 ? " day" : " days") + ".\n";
  }
  return table.aligned();
}

template std::string nextListing<moon::DoublePolicy>(const std::vector<Schedule>&, UtcMinute, int,
                                                     const StationLookup&, bool,
                                                     const std::string&);
template std::string nextListing<moon::CoprocessorPolicy>(const std::vector<Schedule>&, UtcMinute,
                                                          int, const StationLookup&, bool,
                                                          const std::string&);

}  // namespace lunaplan

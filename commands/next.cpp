/*
 * Lists the due schedules with both stations' Moon elevations, as a table for a person or as
 * tab-separated values for a script. The due schedules are picked first, then their elevations are
 * worked out in one call, and both lists are walked together by index. Each row must follow the
 * column order of the header chosen for its format.
 */
#include "commands/next.h"

#include "commands/columns.h"
#include "commands/elevations.h"
#include "dates/utctext.h"

namespace lunaplan {

std::string nextListing(const std::vector<Schedule>& book, UtcMinute now, int days,
                        const StationLookup& stations, bool tsv, const std::string& call,
                        int lengthMinutes, const HorizonLookup& horizons) {
  std::vector<DatedSchedule> due = dueSchedules(book, now, days, lengthMinutes, call);
  const std::vector<PairElevations> elevations = scheduleElevations(due, stations, horizons);

  Columns table;
  if (tsv) {
    table.header = {"start", "running", "stat_a", "stat_b", "freq",   "pa",
                    "pb",    "el_a",    "el_b",   "notes",  "moon_up"};
  } else {
    table.header = {"Date", "UTC",  "Stat A", "Stat B", "Freq", "Pa",
                    "Pb",   "El A", "El B",   "Moon",   "Notes"};
    // One flag a column, in the header's order; a new column needs its flag here too.
    table.rightAligned = {false, false, false, false, false, false,
                          false, true,  true,  false, false};
  }
  for (std::size_t i = 0; i < due.size(); ++i) {
    const Schedule& r = due[i].rec;
    const UtcTime& t = due[i].when;
    // A start before now can only be that of a schedule still under way, as dueSchedules() was
    // asked for those due.
    const bool running = due[i].minute < now;
    const PairElevations& el = elevations[i];
    // Three answers: up, down, or none, which the script format writes as "-".
    const std::optional<bool> up = el.moonUp();
    if (tsv) {
      table.rows.push_back({isoMinute(t), running ? "1" : "0", r.statA(), r.statB(), r.freq(),
                            r.pa(), r.pb(), elevationText(el.a), elevationText(el.b), r.notes(),
                            up ? (*up ? "1" : "0") : "-"});
    } else {
      // Where the Moon is below the horizon or behind a horizon mask, so that a schedule that
      // cannot work stands out.
      const bool downA = el.downA(), downB = el.downB();
      const char* mark = downA && downB ? "both down" : downA ? "A down" : downB ? "B down" : "";
      table.rows.push_back({isoDate(t), clockTime(t) + (running ? " running" : ""), r.statA(),
                            r.statB(), r.freq(), r.pa(), r.pb(), elevationText(el.a),
                            elevationText(el.b), mark, r.notes()});
    }
  }
  // Comes before the test for an empty list, so a script gets a table and never the sentence
  // below.
  if (tsv) return table.tabSeparated();
  if (due.empty()) {
    return "No schedules" + (call.empty() ? std::string() : " of " + call) + " in the next " +
           std::to_string(days) + (days == 1 ? " day" : " days") + ".\n";
  }
  return table.aligned();
}

}  // namespace lunaplan

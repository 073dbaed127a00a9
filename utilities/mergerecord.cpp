#include "utilities/mergerecord.h"

#include "book/schedfile.h"

namespace lunaplan {

Schedule readMergeRecord(const std::string& line) {
  return parseScheduleLine(line.substr(0, kMergeLineLength));
}

namespace {

bool isEither(const std::string& call, const Schedule& s) {
  return call == s.statA() || call == s.statB();
}

// A station of the record is one of the schedule's stations; an empty Stat B names none.
bool sharesStation(const Schedule& rec, const Schedule& s) {
  return isEither(rec.statA(), s) || (!rec.statB().empty() && isEither(rec.statB(), s));
}

}  // namespace

// Neither pass mark is compared. The merge marks pa of what it stores; a listing of either
// station turns the record and so moves that mark into pb; Alt-P tags pa; and the partner
// station's file carries its own marks. Comparing pb would take the same schedule, merged again
// after any of these, for a new one.
bool isDuplicate(const ScheduleTable& table, int n, const Schedule& rec) {
  for (int slot = 1; slot <= n; ++slot) {
    const Schedule& s = table[slot];
    if (isEither(rec.statA(), s) && isEither(rec.statB(), s) && rec.mo() == s.mo() &&
        rec.day() == s.day() && rec.time() == s.time() && rec.freq() == s.freq() &&
        rec.notes() == s.notes()) {
      return true;
    }
  }
  return false;
}

bool isDoubleBooking(const ScheduleTable& table, int n, const Schedule& rec) {
  if (rec.mo().empty() || rec.day().empty() || rec.time().empty()) return false;
  for (int slot = 1; slot <= n; ++slot) {
    const Schedule& s = table[slot];
    if (rec.mo() == s.mo() && rec.day() == s.day() && rec.time() == s.time() &&
        sharesStation(rec, s)) {
      return true;
    }
  }
  return false;
}

MergeOutcome mergeLine(ScheduleTable& table, const std::string& line, int& slot) {
  Schedule rec = readMergeRecord(line);
  // An empty Stat A would end the book where it was stored.
  if (rec.statA().empty()) return MergeOutcome::kSkipped;
  const int n = table.firstEmpty() - 1;
  if (isDuplicate(table, n, rec)) return MergeOutcome::kSkipped;
  if (n >= ScheduleTable::kSlots) return MergeOutcome::kTableFull;
  rec.set(kPa, isDoubleBooking(table, n, rec) ? "D" : "X");
  slot = n + 1;
  table[slot] = rec;
  return MergeOutcome::kStored;
}

}  // namespace lunaplan

// Merging one received schedule line into the book: reading it, telling a schedule the book
// already holds, and marking a new one "X", or "D" when it double-books a station.
#pragma once

#include <cstddef>
#include <string>

#include "book/schedule.h"

namespace lunaplan {

// Only this much of a received line is read; the rest is skipped.
inline constexpr std::size_t kMergeLineLength = 75;

// A received line as a schedule: its first 75 characters split at the commas as the schedule
// file is, each field cut to the book's width.
Schedule readMergeRecord(const std::string& line);

// True when one of slots 1..n holds the same schedule: the same two stations in either order
// and the same mo, day, time, freq, pb and notes, as exact texts. pa is not compared.
bool isDuplicate(const ScheduleTable& table, int n, const Schedule& rec);

// True when the record has a month, day and time and one of slots 1..n has that month, day
// and time with either of the record's stations as its Stat A or Stat B.
bool isDoubleBooking(const ScheduleTable& table, int n, const Schedule& rec);

enum class MergeOutcome {
  kSkipped,    // already in the book, or without Stat A: nothing stored
  kStored,     // stored in the first free slot, with pa "X" or "D"
  kTableFull,  // a new schedule, but every slot is in use: nothing stored
};

// Merges one received line into the table. On kStored, slot is the slot it went into.
MergeOutcome mergeLine(ScheduleTable& table, const std::string& line, int& slot);

}  // namespace lunaplan

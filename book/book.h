// The book in memory: the Schedule table, its first free slot, and the lines of SCHED.LPD
// that did not fit into the table.
#pragma once

#include <string>
#include <vector>

#include "book/schedule.h"

namespace lunaplan {

struct Book {
  ScheduleTable table;
  // The first slot with an empty Stat A, or kSlots + 1 when every slot is used, as last found.
  int firstFree = 1;
  // Lines of SCHED.LPD that did not fit into the table, as they stand in the file; every
  // rewrite of the file writes them back after the table's lines (book/schedfile.h).
  std::vector<std::string> keptLines;
  // More lines than could be kept followed them; those are not written back.
  bool keptLinesCut = false;

  // Finds the first free slot again and returns it.
  int updateFirstFree() { return firstFree = table.firstEmpty(); }
};

}  // namespace lunaplan

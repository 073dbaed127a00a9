// The book in memory: the Schedule table, its first free slot, and the lines of SCHED.LPD
// that did not fit into the table.
#pragma once

#include <cstddef>

#include "book/schedule.h"

namespace lunaplan {

struct Book {
  ScheduleTable table;
  // The first slot with an empty Stat A, or kSlots + 1 when every slot is used, as last found.
  int firstFree = 1;
  // Lines of SCHED.LPD that did not fit into the table: not held, but copied from the file by
  // every rewrite, after the table's lines (book/schedfile.h). keptFrom is the number of the
  // file's lines before them; keptLineCount how many there are, counted at most up to
  // kMaxKeptLines (keptLinesCut: more follow).
  std::size_t keptFrom = 0;
  std::size_t keptLineCount = 0;
  bool keptLinesCut = false;

  // Finds the first free slot again and returns it.
  int updateFirstFree() { return firstFree = table.firstEmpty(); }
};

}  // namespace lunaplan

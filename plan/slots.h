// Free slots for a new schedule: start times on a grid of the UTC day, each slot wholly
// inside a window in which both stations see the Moon, and clear of every schedule either
// station already has in the book.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/booktimes.h"

namespace lunaplan {

// The minutes start, start + 1, ..., end - 1.
struct Span {
  UtcMinute start = 0;
  UtcMinute end = 0;
};

// True when the two spans share a minute; spans that only touch do not.
inline bool overlaps(const Span& a, const Span& b) {
  return a.start < b.end && b.start < a.end;
}

// True when a call field of the book names the call: letters compared in capitals, blanks
// around the field left out (a hand-edited line may have them).
bool sameCall(const std::string& field, const std::string& call);

// The times the book holds either call (as Stat A or Stat B, with any other station): each
// dated schedule taken to last lengthMinutes from its time, in time order.
std::vector<Span> busySpans(const std::vector<DatedSchedule>& dated, const std::string& call1,
                            const std::string& call2, int lengthMinutes);

struct SlotGrid {
  UtcMinute from = 0;      // no slot starts earlier
  int lengthMinutes = 60;  // every slot's length
  int everyMinutes = 30;   // starts at the minutes of the UTC day that this divides
};

// True when the minute starts a slot of the grid: its minute of the UTC day is a multiple of
// everyMinutes (with 30: on the hour and the half hour).
bool onGrid(UtcMinute m, int everyMinutes);
// The first minute of the grid at or after m.
UtcMinute nextOnGrid(UtcMinute m, int everyMinutes);

// True when a slot from start lies wholly inside the window: the Moon is high enough at the
// slot's first minute and still at its last (start + length), which is inside the window.
inline bool slotInside(UtcMinute start, int lengthMinutes, const Span& window) {
  return window.start <= start && start + lengthMinutes < window.end;
}

// The starts of at most count free slots in time order: on the grid, not before grid.from,
// wholly inside one of the windows (in time order, not overlapping), and overlapping none of
// the busy spans (in any order, of any lengths).
std::vector<UtcMinute> freeSlots(const std::vector<Span>& windows, const std::vector<Span>& busy,
                                 const SlotGrid& grid, std::size_t count);

}  // namespace lunaplan

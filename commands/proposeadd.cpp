#include "commands/proposeadd.h"

#include "book/schedfile.h"
#include "commands/booklock.h"
#include "commands/errors.h"
#include "commands/sources.h"
#include "dates/utctext.h"
#include "files/dirlock.h"
#include "plan/booktimes.h"

namespace lunaplan {

std::string addProposal(DataDir& dir, const ProposeRequest& r, const std::vector<UtcMinute>& starts,
                        std::size_t k, const std::string& freqField) {
  if (k == 0 || k > starts.size()) {
    throw dataError("there is no proposal " + std::to_string(k) + ": " +
                    std::to_string(starts.size()) + " found; nothing added");
  }
  const UtcMinute start = starts[k - 1];
  // The lock of the full-screen program, held from the check to the append: while the book is
  // open it would write its own table over the line, and no other writer may come between.
  DirLock lock;
  lockBook(lock, dir, "nothing added");
  // The book as it stands now, not as it was when the proposals were made.
  std::vector<Schedule> book = readBook(dir).schedules;
  if (book.size() >= static_cast<std::size_t>(ScheduleTable::kSlots)) {
    throw dataError("the book is full (" + std::to_string(ScheduleTable::kSlots) +
                    " schedules); nothing added");
  }
  const Span slot{start, start + r.lengthMinutes};
  for (const Span& busy :
       busySpans(datedSchedules(book, fromUtcMinute(r.from)), r.call1, r.call2, r.lengthMinutes)) {
    if (overlaps(busy, slot)) {
      UtcTime t = fromUtcMinute(start);
      throw dataError("the slot at " + isoDate(t) + " " + clockTime(t) +
                      " is no longer free; nothing added");
    }
  }
  const std::string line = scheduleLine(proposedSchedule(r, start, freqField));
  try {
    dir.append(kScheduleFile, {line});
  } catch (const FileChanged& e) {
    throw dataError(e.file + " was changed by another program while it was checked; nothing added");
  }
  return line + "\n";
}

}  // namespace lunaplan

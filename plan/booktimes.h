// The UTC time each schedule of the book stands for (schedules carry no year, so a date is
// taken in the year that puts it nearest to today), and the schedules due in a period.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"

namespace lunaplan {

// A field of the book without the blanks around it (a hand-edited line may have them).
std::string trimmedField(const std::string& s);

// The UTC time of the schedule, in the year nearest to today; nothing when its month, day or
// time is empty, not a number, or not a real date or time of day.
std::optional<UtcTime> scheduleTime(const Schedule& s, const UtcTime& today);

struct DatedSchedule {
  Schedule rec;
  UtcTime when;
  UtcMinute minute = 0;
};

// The dated schedules of the book in date and time order; equal times keep the book's order.
std::vector<DatedSchedule> datedSchedules(const std::vector<Schedule>& book, const UtcTime& today);

// How long a schedule lasts unless the command line says otherwise (--len): the time next
// lists it as running, its calendar event, the time it keeps a proposal's slot taken.
inline constexpr int kScheduleMinutes = 60;

// The schedules of the book due at or after the minute now and before now + days, and those
// still running (started less than lengthMinutes before now), in date and time order; with a
// call (in capitals), only that station's, as Stat A or Stat B.
std::vector<DatedSchedule> dueSchedules(const std::vector<Schedule>& book, UtcMinute now, int days,
                                        int lengthMinutes, const std::string& call = "");

}  // namespace lunaplan

// The UTC time each schedule of the book stands for: schedules carry no year, so a date is
// taken in the year that puts it nearest to today.
#pragma once

#include <optional>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"

namespace lunaplan {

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

}  // namespace lunaplan

#include "plan/booktimes.h"

#include <algorithm>

#include "dates/nearestyear.h"

namespace lunaplan {

std::optional<UtcTime> scheduleTime(const Schedule& s, const UtcTime& today) {
  std::optional<int> mo = digitsValue(s.mo()), day = digitsValue(s.day()),
                     time = digitsValue(s.time());
  if (!mo || !day || !time) return std::nullopt;
  return nearestUtcTime(*mo, *day, *time / 100, *time % 100, dateOf(today));
}

std::vector<DatedSchedule> datedSchedules(const std::vector<Schedule>& book, const UtcTime& today) {
  std::vector<DatedSchedule> out;
  for (const Schedule& s : book) {
    if (std::optional<UtcTime> when = scheduleTime(s, today)) {
      out.push_back(DatedSchedule{s, *when, toUtcMinute(*when)});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const DatedSchedule& a, const DatedSchedule& b) {
    return a.minute < b.minute;
  });
  return out;
}

}  // namespace lunaplan

#include "plan/booktimes.h"

#include <algorithm>

#include "moon/year.h"

namespace lunaplan {

std::optional<UtcTime> scheduleTime(const Schedule& s, const UtcTime& today) {
  std::optional<int> mo = digitsValue(s.mo()), day = digitsValue(s.day()),
                     time = digitsValue(s.time());
  if (!mo || !day || !time) return std::nullopt;
  if (*mo < 1 || *mo > 12 || *day < 1 || *day > 31 || *time / 100 > 23 || *time % 100 > 59) {
    return std::nullopt;
  }
  int year = moon::elevationYear(*mo, *day, moon::CivilDate{today.year, today.month, today.day});
  if (*day > daysInMonth(year, *mo)) return std::nullopt;
  return UtcTime{year, *mo, *day, *time / 100, *time % 100};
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

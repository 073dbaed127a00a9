/*
 * Reads the book's text fields into UTC times, leaves out schedules without a valid one and sorts
 * the rest by minute. The due list filters that sorted list, so it needs no sort of its own.
 */
#include "plan/booktimes.h"

#include <algorithm>

#include "dates/nearestyear.h"

namespace lunaplan {

std::string trimmedField(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::optional<UtcTime> scheduleTime(const Schedule& s, const UtcTime& today) {
  std::optional<int> mo = digitsValue(s.mo()), day = digitsValue(s.day()),
                     time = digitsValue(s.time());
  if (!mo || !day || !time) return std::nullopt;
  // Splits HHMM by division: 1830 gives hour 18 and minute 30.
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

std::vector<DatedSchedule> dueSchedules(const std::vector<Schedule>& book, UtcMinute now, int days,
                                        int lengthMinutes, const std::string& call) {
  const UtcMinute until = now + static_cast<UtcMinute>(days) * kMinutesPerDay;
  std::vector<DatedSchedule> due;
  for (DatedSchedule& s : datedSchedules(book, fromUtcMinute(now))) {
    // Both ends are half-open: with a length of 60 and now at 1000, a start at 940 is over, while
    // 941 is still running; a start exactly at until is left out.
    if (s.minute <= now - lengthMinutes || s.minute >= until) continue;
    // The comparison is exact, so call must come without blanks around it.
    if (!call.empty() && trimmedField(s.rec.statA()) != call &&
        trimmedField(s.rec.statB()) != call) {
      continue;
    }
    due.push_back(std::move(s));
  }
  return due;
}

}  // namespace lunaplan

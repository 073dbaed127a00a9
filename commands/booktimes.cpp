/*
 * Reads the book straight from its file into a vector, without the table and its limit of 630
 * slots, and gives schedules a full date near today. datedSchedules takes what readBook returned,
 * dates each entry through scheduleTime and drops those that get no date.
 */
#include "commands/booktimes.h"

#include <algorithm>

#include "book/schedfile.h"
#include "commands/errors.h"
#include "dates/nearestyear.h"

namespace lunaplan {

std::vector<Schedule> readBook(const DataDir& dir) {
  TextReader in;
  int code = dir.openRead(kScheduleFile, in);
  if (code == iocode::kFileNotFound) {
    throw dataError("no " + std::string(kScheduleFile) + " in this directory");
  }
  if (code != iocode::kOk) {
    throw dataError("cannot read " + std::string(kScheduleFile) + ": " + dir.lastError());
  }
  std::vector<Schedule> book;
  while (!in.eof()) {
    Schedule s = parseScheduleLine(in.readLine());
    if (!s.statA().empty()) book.push_back(s);
  }
  return book;
}

std::optional<UtcTime> scheduleTime(const Schedule& s, const UtcTime& today) {
  std::optional<int> mo = digitsValue(s.mo()), day = digitsValue(s.day()),
                     time = digitsValue(s.time());
  if (!mo || !day || !time) return std::nullopt;
  // The time field is hours and minutes in one number: 1830 splits into 18 and 30.
  return nearestUtcTime(*mo, *day, *time / 100, *time % 100, dateOf(today));
}

std::vector<DatedSchedule> datedSchedules(const std::vector<Schedule>& book, const UtcTime& today) {
  std::vector<DatedSchedule> out;
  for (const Schedule& s : book) {
    if (std::optional<UtcTime> when = scheduleTime(s, today)) {
      out.push_back(DatedSchedule{s, *when, toUtcMinute(*when)});
    }
  }
  // A stable sort keeps schedules of the same minute in book order.
  std::stable_sort(out.begin(), out.end(), [](const DatedSchedule& a, const DatedSchedule& b) {
    return a.minute < b.minute;
  });
  return out;
}

}  // namespace lunaplan

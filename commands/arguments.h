// The command line of the subcommands, read strictly: every option known to its subcommand,
// every number whole and in range, nothing given twice, nothing left over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/utctime.h"

namespace lunaplan {

enum class Subcommand { kNext, kWindows, kCalendar };

struct CommandLine {
  Subcommand command = Subcommand::kNext;
  std::string name;   // the subcommand as it was given
  bool help = false;  // --help after the subcommand
  int days = 0;       // the subcommand's default when not given
  double minElevation = 0;
  int stepMinutes = 5;
  bool tsv = false;
  std::string output;  // calendar -o FILE; empty for standard output
  std::vector<std::string> calls;
  // calendar: the first day of the period (--from, 00:00 UTC), the days it lasts (--days;
  // 0 for no end), the minutes before each event of its reminder (--alarm; none when
  // empty) and the calendar's name (--name).
  std::optional<UtcTime> from;
  std::optional<int> alarmMinutes;
  std::string calendarName;
};

// True when the word names a subcommand.
bool isSubcommand(const std::string& word);

// Reads the arguments after the program name, the first being the subcommand; a wrong
// command line throws a usage error naming the problem.
CommandLine parseCommandLine(const std::vector<std::string>& args);

inline constexpr int kNextDefaultDays = 7;
inline constexpr int kNextMaxDays = 182;
inline constexpr int kWindowsDefaultDays = 3;
inline constexpr int kWindowsMaxDays = 366;
inline constexpr int kCalendarMaxDays = 366;
inline constexpr int kAlarmMaxMinutes = 10080;  // a week
inline constexpr std::size_t kCalendarNameMax = 100;

}  // namespace lunaplan

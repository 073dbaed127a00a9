// The command line of the subcommands, read strictly: every option known to its subcommand,
// every number whole and in range, nothing given twice, nothing left over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/utctime.h"

namespace lunaplan {

enum class Subcommand { kNext, kWindows, kCalendar, kMoon, kForecast, kPropose };

struct CommandLine {
  Subcommand command = Subcommand::kNext;
  std::string name;         // the subcommand as it was given
  bool help = false;        // --help after the subcommand
  int days = 0;             // the subcommand's default when not given
  double minElevation = 0;  // --min: both stations' minimum
  // windows and propose: each station's own limits; a minimum given for a station overrides
  // --min.
  std::optional<double> minElevationA, minElevationB;
  double maxElevationA = 90, maxElevationB = 90;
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
  bool json = false;
  std::string at;  // moon --at, as given; empty for now
  std::optional<double> freqMhz;
  // propose: the slots' length, grid and number, the frequency as given (for the book's
  // field), and the proposal to add (0: none).
  int lengthMinutes = 60;
  int everyMinutes = 30;
  int count = 10;
  std::string freqText;
  int addNumber = 0;
};

// True when the word names a subcommand.
bool isSubcommand(const std::string& word);

// Reads the arguments after the program name, the first being the subcommand; a wrong
// command line throws a usage error naming the problem.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The value of the option args[i], NAME=VALUE or NAME VALUE (i then moves past the value);
// empty for an option that takes none. A usage error when a value is missing or not wanted.
std::string optionValue(const std::vector<std::string>& args, std::size_t& i, bool takesValue);

// A call from the command line: letters in capitals, and only what a call field can hold (at
// most 10 printable characters, no comma); a usage error otherwise.
std::string callArgument(const std::string& arg);

inline constexpr int kNextDefaultDays = 7;
inline constexpr int kNextMaxDays = 182;
inline constexpr int kWindowsDefaultDays = 3;
inline constexpr int kWindowsMaxDays = 366;
inline constexpr int kCalendarMaxDays = 366;
inline constexpr int kAlarmMaxMinutes = 10080;  // a week
inline constexpr std::size_t kCalendarNameMax = 100;
inline constexpr int kForecastDefaultDays = 30;
inline constexpr int kForecastMaxDays = 366;
inline constexpr double kMaxFreqMhz = 300000;
// Proposals stay within half a year, so that an added schedule's date reads back in the year
// it was proposed for.
inline constexpr int kProposeMaxDays = 182;
inline constexpr int kProposeMaxCount = 1000;

}  // namespace lunaplan

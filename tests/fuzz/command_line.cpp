// The subcommands' command line on any bytes (arguments split at NUL bytes): it is taken with
// every value in range or refused with a usage error, never anything else; LUNAPLAN_NOW's
// time and a schedule's date and time are real ones or none.
#include <optional>
#include <type_traits>
#include <variant>

#include "book/schedfile.h"
#include "commands/arguments.h"
#include "commands/errors.h"
#include "dates/utctext.h"
#include "fuzz.h"
#include "plan/booktimes.h"
#include "plan/chart.h"

using namespace lunaplan;

namespace {

bool realTime(const UtcTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= daysInMonth(t.year, t.month) &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59;
}

bool sameTime(const UtcTime& a, const UtcTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t from = 0;
  for (std::size_t nul; (nul = bytes.find('\0', from)) != std::string::npos; from = nul + 1) {
    args.push_back(bytes.substr(from, nul - from));
  }
  args.push_back(bytes.substr(from));

  try {
    CommandLine cl = parseCommandLine(args);
    FUZZ_CHECK(isSubcommand(args[0]));
    bool windows = cl.command == Subcommand::kWindows;
    bool calendar = cl.command == Subcommand::kCalendar;
    bool next = cl.command == Subcommand::kNext;
    bool moon = cl.command == Subcommand::kMoon;
    bool forecast = cl.command == Subcommand::kForecast;
    bool propose = cl.command == Subcommand::kPropose;
    bool track = cl.command == Subcommand::kTrack;
    bool stations = cl.command == Subcommand::kStations;
    bool chart = cl.command == Subcommand::kChart;
    int maxDays = windows    ? kWindowsMaxDays
                  : calendar ? kCalendarMaxDays
                  : forecast ? kForecastMaxDays
                  : propose  ? kProposeMaxDays
                             : kNextMaxDays;
    // The calendar's period has no end unless --days is given; moon, track, stations and
    // chart (whose period is --hours) have none.
    if (!moon && !track && !stations && !chart)
      FUZZ_CHECK(cl.days >= (calendar ? 0 : 1) && cl.days <= maxDays);
    // moon: one or two calls, a real time and a frequency in range; forecast none or two.
    FUZZ_CHECK(!cl.freq || (cl.freq->mhz > 0 && cl.freq->mhz <= kMaxFreqMhz));
    FUZZ_CHECK(!cl.at || realTime(*cl.at));
    FUZZ_CHECK(!(cl.json && cl.tsv));
    if (moon) FUZZ_CHECK(cl.help || (cl.calls.size() >= 1 && cl.calls.size() <= 2));
    if (forecast) FUZZ_CHECK(cl.help || cl.calls.size() == 0 || cl.calls.size() == 2);
    if (windows) FUZZ_CHECK(cl.stepMinutes >= 1 && cl.stepMinutes <= 60);
    // An import takes no calls and prints no listing; --dry-run only beside it.
    if (stations && !cl.help && !cl.importFile.empty()) {
      FUZZ_CHECK(cl.calls.empty() && !cl.json && !cl.tsv);
    }
    if (stations && !cl.help) FUZZ_CHECK(!cl.dryRun || !cl.importFile.empty());
    FUZZ_CHECK(cl.minElevation >= -90 && cl.minElevation <= 90);
    // Each station's limits in range, the maximum never below the minimum.
    double minA = cl.minElevationA.value_or(cl.minElevation);
    double minB = cl.minElevationB.value_or(cl.minElevation);
    FUZZ_CHECK(minA >= -90 && minB >= -90 && cl.maxElevationA <= 90 && cl.maxElevationB <= 90);
    FUZZ_CHECK(minA <= cl.maxElevationA && minB <= cl.maxElevationB);
    FUZZ_CHECK(cl.calls.size() ==
               ((windows || propose || chart) && !cl.help ? 2u : cl.calls.size()));
    // next takes one call at most, the calendar none, stations up to its bound.
    FUZZ_CHECK(cl.calls.size() <= (stations ? kStationsMaxCalls
                                   : windows || moon || forecast || propose || track || chart ? 2u
                                   : next                                                     ? 1u
                                          : 0u));
    // A proposal's slots and their number in range; --add names one of those asked for.
    if (propose) {
      FUZZ_CHECK(cl.lengthMinutes >= 1 && cl.lengthMinutes <= kMinutesPerDay);
      FUZZ_CHECK(cl.everyMinutes >= 1 && cl.everyMinutes <= kMinutesPerDay);
      FUZZ_CHECK(cl.count >= 1 && cl.count <= kProposeMaxCount);
    }
    FUZZ_CHECK(cl.addNumber >= 0 && (cl.help || !propose || cl.addNumber <= cl.count));
    FUZZ_CHECK(!cl.freq || !cl.freq->text.empty());
    // The beam and the receiver of the sky's figures; moon takes them only with a frequency,
    // forecast always has one.
    if (moon && !cl.help) FUZZ_CHECK(cl.freq || (!cl.beamDeg && !cl.receiverK));
    if (forecast) FUZZ_CHECK(cl.freq.has_value());
    FUZZ_CHECK(!cl.best || propose);
    // The calendar's period, reminder and name: the name UTF-8 without a control character.
    // The chart's first minute is any real time (a period outside the Moon's dates is refused
    // when it is run).
    if (cl.from) {
      FUZZ_CHECK(realTime(*cl.from) && (chart || (cl.from->year >= 1901 && cl.from->year <= 2099)));
    }
    if (chart) FUZZ_CHECK(cl.hours >= 1 && cl.hours <= kChartMaxHours);
    if (cl.alarmMinutes) FUZZ_CHECK(*cl.alarmMinutes >= 0 && *cl.alarmMinutes <= kAlarmMaxMinutes);
    FUZZ_CHECK(cl.calendarName.size() <= kCalendarNameMax);
    for (unsigned char c : cl.calendarName) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    FUZZ_CHECK(isUtf8(cl.calendarName));
    FUZZ_CHECK(cl.name == args[0]);
    // Every whole number and number of degrees of the subcommand's options within its row's
    // limits, given or not.
    for (const OptionRow* row : subcommandOptions(cl.command)) {
      std::visit(
          [&](auto field) {
            using T = std::decay_t<decltype(cl.*field)>;
            const bool ranged = row->value.kind == ValueKind::kWhole ||
                                row->value.kind == ValueKind::kDegrees ||
                                row->value.kind == ValueKind::kKelvin;
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
              if (ranged) {
                FUZZ_CHECK((cl.*field >= row->value.lo && cl.*field <= row->value.hi) ||
                           (!row->defaultValue && cl.*field == 0));
              }
            } else if constexpr (std::is_same_v<T, std::optional<double>>) {
              if (ranged && cl.*field) {
                FUZZ_CHECK(*(cl.*field) >= row->value.lo && *(cl.*field) <= row->value.hi);
              }
            }
          },
          row->field);
    }
  } catch (const CommandError& e) {
    FUZZ_CHECK(e.code == kUsageExit);
    std::string shown = plainLine(e.what());
    FUZZ_CHECK(!shown.empty() && shown.find_first_of("\r\n\x1b") == std::string::npos);
  }

  if (std::optional<UtcTime> t = parseUtcTime(bytes)) {
    FUZZ_CHECK(realTime(*t));
    FUZZ_CHECK(sameTime(fromUtcMinute(toUtcMinute(*t)), *t));
  }
  Schedule s = parseScheduleLine(bytes);
  if (std::optional<UtcTime> t = scheduleTime(s, UtcTime{2026, 12, 20, 3, 0})) {
    FUZZ_CHECK(realTime(*t));
    FUZZ_CHECK(t->year >= 2025 && t->year <= 2027);
  }
  return 0;
}

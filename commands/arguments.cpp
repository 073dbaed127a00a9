#include "commands/arguments.h"

#include <cstdio>
#include <set>

#include "commands/errors.h"
#include "dates/utctext.h"

namespace lunaplan {

namespace {

struct SubcommandInfo {
  const char* name;
  Subcommand command;
  std::set<std::string> options;  // options that take a value end in "="
  std::size_t calls;              // positional calls
  std::size_t optionalCalls = 0;  // further calls that may follow them
};

const SubcommandInfo kSubcommands[] = {
    {"next", Subcommand::kNext, {"--days=", "--tsv", "--json"}, 0, 1},
    {"windows",
     Subcommand::kWindows,
     {"--days=", "--min=", "--min-a=", "--min-b=", "--max-a=", "--max-b=", "--step=", "--tsv",
      "--json"},
     2},
    {"calendar",
     Subcommand::kCalendar,
     {"-o=", "--output=", "--from=", "--days=", "--alarm=", "--name="},
     0},
    {"moon", Subcommand::kMoon, {"--at=", "--freq=", "--json"}, 1, 1},
    {"forecast", Subcommand::kForecast, {"--days=", "--json"}, 0, 2},
    {"propose",
     Subcommand::kPropose,
     {"--days=", "--len=", "--every=", "--min=", "--min-a=", "--min-b=", "--max-a=", "--max-b=",
      "--freq=", "--count=", "--json", "--add="},
     2},
};

const SubcommandInfo* findSubcommand(const std::string& word) {
  for (const SubcommandInfo& s : kSubcommands) {
    if (word == s.name) return &s;
  }
  return nullptr;
}

int wholeNumber(const std::string& option, const std::string& text, int lo, int hi) {
  bool digits = !text.empty() && text.size() <= 9 &&
                text.find_first_not_of("0123456789") == std::string::npos;
  int value = digits ? std::stoi(text) : lo - 1;
  if (value < lo || value > hi) {
    throw usageError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + text + "\"");
  }
  return value;
}

// A decimal number of degrees: an optional minus sign, digits, optionally a point and digits.
double degrees(const std::string& option, const std::string& text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t point = text.find('.', i);
  std::string whole = text.substr(i, point == std::string::npos ? std::string::npos : point - i);
  std::string frac = point == std::string::npos ? "" : text.substr(point + 1);
  auto allDigits = [](const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
  };
  bool ok = !whole.empty() && whole.size() <= 3 && allDigits(whole) && allDigits(frac) &&
            (point == std::string::npos || !frac.empty()) && frac.size() <= 6;
  double value = ok ? std::stod(text) : 999;
  if (value < -90 || value > 90) {
    throw usageError(option + " needs a number of degrees from -90 to 90, not \"" + text + "\"");
  }
  return value;
}

// A day "YYYY-MM-DD" of the years the Moon is computed for.
UtcTime dayArgument(const std::string& option, const std::string& text) {
  const std::optional<CivilDate> d = parseIsoDate(text);
  if (d && d->year >= 1901 && d->year <= 2099) return UtcTime{d->year, d->month, d->day, 0, 0};
  throw usageError(option + " needs a date YYYY-MM-DD from 1901 to 2099, not \"" + text + "\"");
}

// A calendar name: printable text of up to kCalendarNameMax bytes.
std::string nameArgument(const std::string& option, const std::string& text) {
  bool printable = !text.empty() && text.size() <= kCalendarNameMax;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) printable = false;
  }
  if (!printable) {
    throw usageError(option + " needs a name of 1 to " + std::to_string(kCalendarNameMax) +
                     " printable characters");
  }
  return text;
}

// A frequency in MHz: digits, optionally a point and digits.
double frequency(const std::string& option, const std::string& text) {
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string frac = point == std::string::npos ? "" : text.substr(point + 1);
  auto allDigits = [](const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
  };
  bool ok = !whole.empty() && whole.size() <= 6 && allDigits(whole) && allDigits(frac) &&
            (point == std::string::npos || !frac.empty()) && frac.size() <= 6;
  double value = ok ? std::stod(text) : 0;
  if (value <= 0 || value > kMaxFreqMhz) {
    throw usageError(option + " needs a frequency in MHz above 0 and up to 300000, not \"" + text +
                     "\"");
  }
  return value;
}

std::string degreesText(double degrees) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", degrees);
  return buf;
}

// A station's maximum below its minimum would never let the Moon be seen.
void checkLimits(const char* station, double min, double max) {
  if (max < min) {
    throw usageError(std::string("--max-") + station + " " + degreesText(max) +
                     " is below the minimum elevation " + degreesText(min) + " of the " +
                     (station[0] == 'a' ? "first" : "second") + " call");
  }
}

// The checks of propose that concern more than one option.
void checkPropose(const CommandLine& cl) {
  if (cl.addNumber > cl.count) {
    throw usageError("--add " + std::to_string(cl.addNumber) + " is beyond the " +
                     std::to_string(cl.count) + " proposals asked for (--count)");
  }
  if (cl.addNumber > 0 && cl.json) throw usageError("--add prints the line it adds, not JSON");
}

}  // namespace

bool isSubcommand(const std::string& word) {
  return findSubcommand(word) != nullptr;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) throw usageError("no subcommand given");
  const SubcommandInfo* sub = findSubcommand(args[0]);
  if (!sub && (args[0] == "--help" || args[0] == "-h" || args[0] == "--version")) {
    throw usageError(args[0] + " takes no further arguments");
  }
  if (!sub && !args[0].empty() && args[0][0] == '-') {
    throw usageError("unknown option " + args[0]);
  }
  if (!sub) throw usageError("unknown subcommand \"" + args[0] + "\"");
  CommandLine cl;
  cl.command = sub->command;
  cl.name = sub->name;
  cl.days = sub->command == Subcommand::kWindows    ? kWindowsDefaultDays
            : sub->command == Subcommand::kCalendar ? 0
            : sub->command == Subcommand::kForecast ? kForecastDefaultDays
                                                    : kNextDefaultDays;
  const int maxDays = sub->command == Subcommand::kWindows    ? kWindowsMaxDays
                      : sub->command == Subcommand::kCalendar ? kCalendarMaxDays
                      : sub->command == Subcommand::kForecast ? kForecastMaxDays
                      : sub->command == Subcommand::kPropose  ? kProposeMaxDays
                                                              : kNextMaxDays;
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (cl.calls.size() >= sub->calls + sub->optionalCalls) {
        throw usageError("unexpected argument \"" + arg + "\" for " + sub->name);
      }
      cl.calls.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
      continue;
    }
    std::size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    bool takesValue = sub->options.count(name + "=") != 0;
    if (!takesValue && sub->options.count(name) == 0) {
      throw usageError("unknown option " + name + " for " + sub->name);
    }
    if (name == "--output") name = "-o";
    if (!given.insert(name).second) throw usageError(name + " given twice");
    std::string value = optionValue(args, i, takesValue);
    if (name == "--days") {
      cl.days = wholeNumber(name, value, 1, maxDays);
    } else if (name == "--min") {
      cl.minElevation = degrees(name, value);
    } else if (name == "--min-a") {
      cl.minElevationA = degrees(name, value);
    } else if (name == "--min-b") {
      cl.minElevationB = degrees(name, value);
    } else if (name == "--max-a") {
      cl.maxElevationA = degrees(name, value);
    } else if (name == "--max-b") {
      cl.maxElevationB = degrees(name, value);
    } else if (name == "--step") {
      cl.stepMinutes = wholeNumber(name, value, 1, 60);
    } else if (name == "--tsv") {
      cl.tsv = true;
    } else if (name == "--json") {
      cl.json = true;
    } else if (name == "--at") {
      if (!parseUtcTime(value)) {
        throw usageError("--at needs a UTC time of the form YYYY-MM-DDTHH:MM, not \"" + value +
                         "\"");
      }
      cl.at = value;
    } else if (name == "--freq") {
      cl.freqMhz = frequency(name, value);
      cl.freqText = value;
    } else if (name == "--len") {
      cl.lengthMinutes = wholeNumber(name, value, 1, kMinutesPerDay);
    } else if (name == "--every") {
      cl.everyMinutes = wholeNumber(name, value, 1, kMinutesPerDay);
    } else if (name == "--count") {
      cl.count = wholeNumber(name, value, 1, kProposeMaxCount);
    } else if (name == "--add") {
      cl.addNumber = wholeNumber(name, value, 1, kProposeMaxCount);
    } else if (name == "-o") {
      if (value.empty()) throw usageError("-o needs a file name");
      cl.output = value;
    } else if (name == "--from") {
      cl.from = dayArgument(name, value);
    } else if (name == "--alarm") {
      cl.alarmMinutes = wholeNumber(name, value, 0, kAlarmMaxMinutes);
    } else if (name == "--name") {
      cl.calendarName = nameArgument(name, value);
    }
  }
  if (!cl.help && cl.calls.size() < sub->calls) {
    throw usageError(std::string(sub->name) +
                     (sub->calls == 1 ? " needs a call" : " needs two calls"));
  }
  checkLimits("a", cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA);
  checkLimits("b", cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB);
  if (!cl.help && sub->command == Subcommand::kForecast && cl.calls.size() == 1) {
    throw usageError("forecast needs two calls or none");
  }
  if (cl.json && cl.tsv) throw usageError("--json and --tsv cannot be given together");
  if (!cl.help && cl.command == Subcommand::kPropose) checkPropose(cl);
  return cl;
}

std::string optionValue(const std::vector<std::string>& args, std::size_t& i, bool takesValue) {
  const std::string& arg = args[i];
  std::size_t eq = arg.find('=');
  std::string name = arg.substr(0, eq);
  if (!takesValue) {
    if (eq != std::string::npos) throw usageError(name + " takes no value");
    return "";
  }
  if (eq != std::string::npos) return arg.substr(eq + 1);
  if (i + 1 < args.size()) return args[++i];
  throw usageError(name + " needs a value");
}

std::string callArgument(const std::string& arg) {
  bool printable = !arg.empty() && arg.size() <= 10;
  std::string call;
  for (char c : arg) {
    if (c <= ' ' || c > '~' || c == ',') printable = false;
    call += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (!printable) throw usageError("\"" + arg + "\" is not a call sign");
  return call;
}

}  // namespace lunaplan

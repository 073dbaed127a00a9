#include "commands/arguments.h"

#include <set>

#include "commands/errors.h"

namespace lunaplan {

namespace {

struct SubcommandInfo {
  const char* name;
  Subcommand command;
  std::set<std::string> options;  // options that take a value end in "="
  std::size_t calls;              // positional calls, at most
  std::size_t neededCalls;        // positional calls, at least
};

const SubcommandInfo kSubcommands[] = {
    {"next", Subcommand::kNext, {"--days=", "--tsv"}, 1, 0},
    {"windows", Subcommand::kWindows, {"--days=", "--min=", "--step=", "--tsv"}, 2, 2},
    {"calendar",
     Subcommand::kCalendar,
     {"-o=", "--output=", "--from=", "--days=", "--alarm=", "--name="},
     0,
     0},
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
  auto digitsAt = [&](std::size_t at, std::size_t n) {
    return text.substr(at, n).find_first_not_of("0123456789") == std::string::npos;
  };
  bool form = text.size() == 10 && text[4] == '-' && text[7] == '-' && digitsAt(0, 4) &&
              digitsAt(5, 2) && digitsAt(8, 2);
  if (form) {
    UtcTime t{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
              std::stoi(text.substr(8, 2)), 0, 0};
    if (t.year >= 1901 && t.year <= 2099 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
        t.day <= daysInMonth(t.year, t.month)) {
      return t;
    }
  }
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
                                                    : kNextDefaultDays;
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (cl.calls.size() >= sub->calls) {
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
    std::string value;
    if (takesValue) {
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        throw usageError(name + " needs a value");
      }
    } else if (eq != std::string::npos) {
      throw usageError(name + " takes no value");
    }
    if (name == "--days") {
      int max = sub->command == Subcommand::kWindows    ? kWindowsMaxDays
                : sub->command == Subcommand::kCalendar ? kCalendarMaxDays
                                                        : kNextMaxDays;
      cl.days = wholeNumber(name, value, 1, max);
    } else if (name == "--min") {
      cl.minElevation = degrees(name, value);
    } else if (name == "--step") {
      cl.stepMinutes = wholeNumber(name, value, 1, 60);
    } else if (name == "--tsv") {
      cl.tsv = true;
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
  if (!cl.help && cl.calls.size() < sub->neededCalls) {
    throw usageError(std::string(sub->name) + " needs two calls");
  }
  return cl;
}

}  // namespace lunaplan

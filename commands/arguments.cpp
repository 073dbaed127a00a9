#include "commands/arguments.h"

#include <cstdio>
#include <set>

#include "commands/errors.h"

namespace lunaplan {

namespace {

// The subcommand the first argument names; a usage error for anything else.
const SubcommandRow& subcommandOf(const std::vector<std::string>& args) {
  if (args.empty()) throw usageError("no subcommand given");
  const std::string& first = args[0];
  if (const SubcommandRow* sub = findSubcommand(first)) return *sub;
  if (first == "--help" || first == "-h" || first == "--version") {
    throw usageError(first + " takes no further arguments");
  }
  if (!first.empty() && first[0] == '-') throw usageError("unknown option " + first);
  throw usageError("unknown subcommand \"" + first + "\"");
}

// The command line of the subcommand before its arguments: every option at its default.
CommandLine defaultsOf(const SubcommandRow& sub) {
  CommandLine cl;
  cl.command = sub.command;
  cl.name = sub.name;
  for (const OptionRow* row : subcommandOptions(sub.command)) {
    if (row->defaultValue) storeOption(cl, *row, row->defaultValue);
  }
  return cl;
}

// The option args[i] (i moves past its value); given collects the options seen so far, by
// their first name.
void readOption(const std::vector<std::string>& args, std::size_t& i, const SubcommandRow& sub,
                std::set<std::string>& given, CommandLine& cl) {
  const std::string& arg = args[i];
  const std::string name = arg.substr(0, arg.find('='));
  const OptionRow* row = findOption(sub.command, name);
  if (!row) throw usageError("unknown option " + name + " for " + sub.name);
  if (!given.insert(row->name).second) throw usageError(std::string(row->name) + " given twice");
  storeOption(cl, *row, optionValue(args, i, row->value.kind != ValueKind::kFlag));
}

// Every argument after the subcommand: options, --help, and the calls (after "--" every
// argument is a call).
std::set<std::string> readArguments(const std::vector<std::string>& args, const SubcommandRow& sub,
                                    CommandLine& cl) {
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (cl.calls.size() >= sub.maxCalls) {
        throw usageError("unexpected argument \"" + arg + "\" for " + sub.name);
      }
      cl.calls.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else {
      readOption(args, i, sub, given, cl);
    }
  }
  return given;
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

// Two options that share a bracket of the usage exclude each other.
void checkAlternatives(const SubcommandRow& sub, const std::set<std::string>& given) {
  for (const OptionRow* row : subcommandOptions(sub.command)) {
    if (row->alternativeTo && given.count(row->name) && given.count(row->alternativeTo)) {
      throw usageError(std::string(row->name) + " and " + row->alternativeTo +
                       " cannot be given together");
    }
  }
}

// The checks of a subcommand that concern more than one argument.
void checkSubcommand(const CommandLine& cl) {
  if (cl.command == Subcommand::kForecast && cl.calls.size() == 1) {
    throw usageError("forecast needs two calls or none");
  }
  if ((cl.command == Subcommand::kMoon || cl.command == Subcommand::kChart) && !cl.freq) {
    // Without a frequency there is no sky temperature and no degradation to take them.
    if (cl.beamDeg) throw usageError("--beam needs --freq");
    if (cl.receiverK) throw usageError("--trx needs --freq");
  }
  if (cl.command == Subcommand::kPropose) {
    if (cl.addNumber > cl.count) {
      throw usageError("--add " + std::to_string(cl.addNumber) + " is beyond the " +
                       std::to_string(cl.count) + " proposals asked for (--count)");
    }
    if (cl.addNumber > 0 && cl.json) throw usageError("--add prints the line it adds, not JSON");
  }
  if (cl.command == Subcommand::kStations) {
    if (cl.dryRun && cl.importFile.empty()) throw usageError("--dry-run goes with --import");
    if (!cl.importFile.empty()) {
      if (!cl.calls.empty()) throw usageError("--import takes no calls: it adds those of FILE");
      if (cl.tsv || cl.json) throw usageError("--import prints counts, not a listing");
    }
  }
}

}  // namespace

bool isSubcommand(const std::string& word) {
  return findSubcommand(word) != nullptr;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  const SubcommandRow& sub = subcommandOf(args);
  CommandLine cl = defaultsOf(sub);
  const std::set<std::string> given = readArguments(args, sub, cl);
  if (!cl.help && cl.calls.size() < sub.minCalls) throw usageError(sub.fewCalls);
  checkLimits("a", cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA);
  checkLimits("b", cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB);
  checkAlternatives(sub, given);
  if (!cl.help) checkSubcommand(cl);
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

}  // namespace lunaplan

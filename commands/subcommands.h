// The subcommands next, windows and calendar: what they read, what they print, how they fail.
// They read SCHED.LPD and EME.PCH in the data directory and never write either.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/skymapfile.h"
#include "commands/textchart.h"
#include "dates/utctime.h"
#include "files/datadir.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// Writes a whole file at an exact path, in one step; throws IoError on failure.
using OutputWriter =
    std::function<void(const std::filesystem::path& path, const std::string& contents)>;

// The pens of the terminal on standard output for the text chart in the locale's character
// set (UTF-8 or not); none where it has no colours.
using TerminalPens = std::function<std::optional<ChartPens>(bool utf8)>;

struct CommandEnv {
  const char* program = "lunaplan";
  DataDir* dir = nullptr;  // written only by propose --add and stations --import
  UtcMinute now = 0;
  StationLookup stations;
  HorizonLookup horizons;  // none: every horizon flat
  OutputWriter writeFile;
  // Where a run notes what the user should know beside its output (a line each, for standard
  // error); runSubcommand gives every run its own.
  std::vector<std::string>* notes = nullptr;
  // Loads the sky map, for the subcommands whose figures need it; not set: where the program
  // looks for it (commands/skymapfile.h).
  std::function<SkyMapLoad()> skyMap;
  bool utf8 = true;      // the locale's character set is UTF-8
  TerminalPens colours;  // set where the text may be coloured; empty for plain text
};

struct CommandResult {
  int code = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error: an error, or notes beside the output, a line each
};

// Runs the command line (the arguments after the program name, the first a subcommand).
// Nothing is written anywhere unless the run succeeds.
CommandResult runSubcommand(const std::vector<std::string>& args, const CommandEnv& env);

// Writes an output the command line names (calendar -o, chart --svg) at its path, in one
// step; a failure is a data error that names the path.
void writeOutputFile(const CommandEnv& env, const std::string& path, const std::string& contents);

// The help text of both executables: the full-screen book and the subcommands.
std::string usageText(const char* program);

// The environment variable that fixes "now" for the tests: "YYYY-MM-DDTHH:MM" in UTC.
inline constexpr const char* kNowVariable = "LUNAPLAN_NOW";

// What main does for a subcommand: the data directory is the current directory, now is the
// clock (or LUNAPLAN_NOW), the output goes to standard output and standard error. The text
// is coloured with the pens where standard output is a terminal and NO_COLOR is not set.
int runCommandLine(int argc, char** argv, const char* program, const TerminalPens& pens = {});

}  // namespace lunaplan

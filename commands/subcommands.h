// The subcommands next, windows and calendar: what they read, what they print, how they fail.
// They read SCHED.LPD and EME.PCH in the data directory and never write either.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "files/datadir.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// Writes a whole file at an exact path, in one step; throws IoError on failure.
using OutputWriter =
    std::function<void(const std::filesystem::path& path, const std::string& contents)>;

struct CommandEnv {
  const char* program = "lunaplan";
  DataDir* dir = nullptr;  // written only by propose --add and stations --import
  UtcMinute now = 0;
  StationLookup stations;
  HorizonLookup horizons;  // none: every horizon flat
  OutputWriter writeFile;
};

struct CommandResult {
  int code = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error: one line, or nothing
};

// Runs the command line (the arguments after the program name, the first a subcommand).
// Nothing is written anywhere unless the run succeeds.
CommandResult runSubcommand(const std::vector<std::string>& args, const CommandEnv& env);

// The help text of both executables: the full-screen book and the subcommands.
std::string usageText(const char* program);

// The environment variable that fixes "now" for the tests: "YYYY-MM-DDTHH:MM" in UTC.
inline constexpr const char* kNowVariable = "LUNAPLAN_NOW";

// What main does for a subcommand: the data directory is the current directory, now is the
// clock (or LUNAPLAN_NOW), the output goes to standard output and standard error.
int runCommandLine(int argc, char** argv, const char* program);

}  // namespace lunaplan

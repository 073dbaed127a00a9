// What both executables do in main: the arguments, the coprocessor check, the terminal, the
// run and its exit code.
#pragma once

#include <optional>
#include <string>

#include "commands/textchart.h"
#include "console/terminaldescription.h"
#include "stations/elevations.h"

namespace lunaplan {

struct AppOptions {
  const char* name = "lunaplan";
  // Only the coprocessor build needs one; the check is given so that tests can replace it.
  bool needsCoprocessor = false;
  bool (*hasCoprocessor)() = nullptr;
  ElevationTextFn elevationText = nullptr;
  // Runs a command line that is not the full-screen book (next, windows, calendar, errors);
  // returns the exit code.
  int (*subcommand)(int argc, char** argv, const char* program) = nullptr;
};

// The text chart's pens on the terminal described: the two stations in light blue and light
// red, the common windows in green, the pair's schedules in bold and a crossing of the two
// curves in magenta, bright colours as bold on a terminal of 8 colours, as the full-screen
// book shows its bright colours; none on a terminal without colours.
std::optional<ChartPens> chartPensFor(const TerminalDescription& terminal);

// The pens of the terminal TERM names, for the locale's character set.
std::optional<ChartPens> terminalChartPens(bool utf8);

// The subcommands of the command line (next, windows, ..., chart) on this terminal.
int runSubcommandLine(int argc, char** argv, const char* program);

// True when the processor has hardware floating point (the FPU flag of CPUID on x86).
bool hasCoprocessor();

// Handles --help, --version, the subcommands and wrong arguments; returns -1 when the
// full-screen book is to run, else the exit code.
int checkArguments(int argc, char** argv, const AppOptions& options);

// The one line a second full-screen program in the same directory prints before it ends with
// exit code 1; holder is the first one's process id, 0 when unknown.
std::string bookInUseText(long holder);

int runMain(int argc, char** argv, const AppOptions& options);

}  // namespace lunaplan

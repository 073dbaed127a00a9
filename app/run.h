// What both executables do in main: the arguments, the coprocessor check, the terminal, the
// run and its exit code.
#pragma once

#include <string>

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

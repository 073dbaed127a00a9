// What both executables do in main: the arguments, the coprocessor check, the terminal, the
// run and its exit code.
#pragma once

#include "book/program.h"

namespace lunaplan {

struct AppOptions {
  const char* name = "lunaplan";
  // Only the coprocessor build needs one; the check is given so that tests can replace it.
  bool needsCoprocessor = false;
  bool (*hasCoprocessor)() = nullptr;
  ElevationTextFn elevationText = nullptr;
};

// True when the processor has hardware floating point (the FPU flag of CPUID on x86).
bool hasCoprocessor();

// Handles --help, --version and wrong arguments; returns -1 when the program is to run,
// else the exit code.
int checkArguments(int argc, char** argv, const AppOptions& options);

int runMain(int argc, char** argv, const AppOptions& options);

}  // namespace lunaplan

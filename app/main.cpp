// The two executables differ only in the arithmetic of the Moon computation.
#include "app/run.h"
#include "commands/subcommands.h"
#include "moon/numeric.h"
#include "moon/year.h"

#ifndef LUNAPLAN_X87
// A build that leaves the macro undefined gets the double arithmetic.
#define LUNAPLAN_X87 0
#endif

int main(int argc, char** argv) {
  lunaplan::AppOptions options;
#if LUNAPLAN_X87
  // runMain tests the coprocessor before it looks at the arguments, so where the check fails even
  // --help ends with exit code 255.
  options.name = "lunaplan87";
  options.needsCoprocessor = true;
  options.hasCoprocessor = &lunaplan::hasCoprocessor;
  options.elevationText = &lunaplan::moon::elevationTextToday<lunaplan::moon::CoprocessorPolicy>;
  options.subcommand = &lunaplan::runSubcommandLine;
#else
  // The name and the coprocessor fields keep their defaults, so runMain skips the check.
  options.elevationText = &lunaplan::moon::elevationTextToday<lunaplan::moon::DoublePolicy>;
  options.subcommand = &lunaplan::runSubcommandLine;
#endif
  return lunaplan::runMain(argc, argv, options);
}

// "stations": the stations of EME.PCH as the subcommands use them (call, location, Maidenhead
// locator, personals, whether EME.HOR holds a horizon mask), and "stations --import FILE",
// which adds the stations of a call list to EME.PCH.
#pragma once

#include "commands/commandline.h"
#include "commands/subcommands.h"

namespace lunaplan {

// The listing, or the import with its counts. What is not usable (a record that is no
// location, a malformed horizon mask) and the lines an import refuses are said on standard
// error; a call asked for that EME.PCH does not hold makes the exit code 1.
CommandResult stationsCommand(const CommandLine& cl, const CommandEnv& env);

}  // namespace lunaplan

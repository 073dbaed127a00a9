// The sky a subcommand's figures are computed under: the sky map, loaded when a figure needs
// it, and the conditions of a frequency with the command line's beam (--beam) and receiver
// (--trx).
#pragma once

#include <optional>

#include "commands/commandline.h"
#include "commands/subcommands.h"
#include "sky/pathquality.h"
#include "sky/skymap.h"

namespace lunaplan {

// The map of the environment (the tests' own, or where the program looks for it), or the line
// that says why there is none.
SkyMapLoad environmentSkyMap(const CommandEnv& env);

// The map of the environment; a missing or damaged one is a data error whose line names the
// path ("sky map not found: /usr/share/lunaplan/skymap.bin").
sky::SkyMap requiredSkyMap(const CommandEnv& env);

// The conditions at the frequency through the command line's beam with its receiver; none
// outside the map's frequencies.
std::optional<sky::SkyConditions> commandSky(const sky::SkyMap& map, double freqMhz,
                                             const CommandLine& cl);

// The same, where nothing can be computed without them: a frequency outside the map's is a
// usage error that names the option.
sky::SkyConditions requiredSky(const sky::SkyMap& map, double freqMhz, const CommandLine& cl,
                               const char* why);

}  // namespace lunaplan

// What the subcommands read and write through in the running program: the station file of the
// data directory, and whole files written at an exact path.
#pragma once

#include "commands/subcommands.h"

namespace lunaplan {

// Looks calls up in the data directory's EME.PCH.
StationLookup commandStations(const DataDir& dir);

// Writes a whole file at exactly this path, replacing it in one step.
void writeOutputFile(const std::filesystem::path& path, const std::string& contents);

}  // namespace lunaplan

// What the subcommands read and write through: the station file of the data directory, and
// whole files written at an exact path by the file layer.
#pragma once

#include "commands/subcommands.h"

namespace lunaplan {

// Looks calls up in the data directory's EME.PCH.
StationLookup commandStations(const DataDir& dir);

// Writes a whole file at an exact path (anywhere) in one step, or straight through to a device
// or a pipe, with the directory's system calls.
OutputWriter commandOutput(const DataDir& dir);

}  // namespace lunaplan

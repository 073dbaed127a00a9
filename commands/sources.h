// What the subcommands read and write through: the book and the station file of the data
// directory, and whole files written at an exact path by the file layer.
#pragma once

#include <vector>

#include "book/schedule.h"
#include "commands/subcommands.h"

namespace lunaplan {

// Every schedule of SCHED.LPD in file order (lines with an empty Stat A are passed over, as
// the book does). A missing or unreadable file is a data error; nothing is created.
std::vector<Schedule> readBook(const DataDir& dir);

// The same, with a missing SCHED.LPD read as an empty book (one that cannot be read is still
// a data error).
std::vector<Schedule> readBookIfAny(const DataDir& dir);

// Looks calls up in the data directory's EME.PCH.
StationLookup commandStations(const DataDir& dir);

// Reads the horizon masks of the data directory's EME.HOR.
HorizonLookup commandHorizons(const DataDir& dir);

// Writes a whole file at an exact path (anywhere) in one step, or straight through to a device
// or a pipe, with the directory's system calls.
OutputWriter commandOutput(const DataDir& dir);

}  // namespace lunaplan

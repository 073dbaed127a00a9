// What the subcommands read and write through: the book and the station file of the data
// directory, and whole files written at an exact path by the file layer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book/schedule.h"
#include "commands/subcommands.h"

namespace lunaplan {

// The book as the full-screen program loads it: the schedules of its table (at most 630, in
// file order; lines with an empty Stat A are passed over), read as a stream, and how many
// lines of the file stand beyond the table (counted as the book counts them, up to
// kMaxKeptLines, so that no file's size makes the reading slow or large).
struct BookReading {
  std::vector<Schedule> schedules;
  std::size_t linesBeyond = 0;
  bool linesBeyondCut = false;  // more lines than counted follow
};

// A missing or unreadable file is a data error; nothing is created.
BookReading readBook(const DataDir& dir);

// The same, with a missing SCHED.LPD read as an empty book (one that cannot be read is still
// a data error).
BookReading readBookIfAny(const DataDir& dir);

// The line a subcommand prints on standard error when the book has lines beyond its table
// ("" when it has none).
std::string linesBeyondNotice(const BookReading& book);

// Reads the book for a subcommand, noting on env.notes the lines beyond its table; with
// missingIsEmpty a missing SCHED.LPD is an empty book.
std::vector<Schedule> commandBook(const CommandEnv& env, bool missingIsEmpty = false);

// Looks calls up in the data directory's EME.PCH.
StationLookup commandStations(const DataDir& dir);

// Reads the horizon masks of the data directory's EME.HOR.
HorizonLookup commandHorizons(const DataDir& dir);

// Writes a whole file at an exact path (anywhere) in one step, or straight through to a device
// or a pipe, with the directory's system calls.
OutputWriter commandOutput(const DataDir& dir);

}  // namespace lunaplan

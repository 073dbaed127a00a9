// SCHED.LPD, the book on disk: one schedule a line, each field followed by a comma.
#pragma once

#include <string>

#include "book/program.h"

namespace lunaplan {

inline constexpr const char* kScheduleFile = "SCHED.LPD";

// The file line of a schedule: "statA,statB,mo,day,time,freq,pa,pb,notes,".
std::string scheduleLine(const Schedule& s);
// Splits a line at its commas into nine fields, each cut to its width; fields after the last
// comma are empty and the text after the last comma is dropped.
Schedule parseScheduleLine(const std::string& line);

// Loads the book into the cleared table: creates an empty file when there is none; on a drive
// that is not ready shows the error screen and ends the run.
void loadScheduleFile(Program& p);
// Reads the lines into slots 1, 2, ...; lines with an empty Stat A are passed over, and no
// more than 630 lines are stored.
void readScheduleLines(Program& p, TextReader& in);
// Writes the used slots as the whole file.
void rewriteScheduleFile(Program& p);
// Appends the line of slot firstFree.
void appendSchedule(Program& p);
// Writes the line of slot k to a file opened for writing.
void writeScheduleLine(Program& p, TextWriter& out, int slot);

}  // namespace lunaplan

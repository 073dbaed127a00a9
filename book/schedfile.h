// SCHED.LPD, the book on disk: one schedule a line, each field followed by a comma.
#pragma once

#include <cstddef>
#include <string>

#include "screens/program.h"

namespace lunaplan {

inline constexpr const char* kScheduleFile = "SCHED.LPD";

// The file line of a schedule: "statA,statB,mo,day,time,freq,pa,pb,notes,".
std::string scheduleLine(const Schedule& s);
// Splits a line at its commas into nine fields, each cut to its width; fields after the last
// comma are empty and the text after the last comma is dropped.
Schedule parseScheduleLine(const std::string& line);

// Lines beyond the table's 630 slots are not lost. The loader keeps them in p.keptLines, as
// they stand in the file (at most kMaxKeptLines; p.keptLinesCut tells that more followed),
// start-up tells the user, and every writer of the whole file puts them back unchanged after
// the table's lines:
//     for each used slot k: writeScheduleLine(p, out, k);
//     writeKeptLines(p, out);
// A rewriter that filters the book (the purge) may filter them as it filters the table; each
// parses with parseScheduleLine. After a reload through loadScheduleFile, as many as fit are
// in the table again and the rest are kept as before.
inline constexpr std::size_t kMaxKeptLines = 100000;

// Loads the book into the cleared table: creates an empty file when there is none; on a drive
// that is not ready shows the error screen and ends the run.
void loadScheduleFile(Program& p);
// Reads the lines into slots 1, 2, ...; lines with an empty Stat A are passed over, and no
// more than 630 lines are stored: those that follow go to p.keptLines.
void readScheduleLines(Program& p, TextReader& in);
// Writes the used slots, then the kept lines, as the whole file.
void rewriteScheduleFile(Program& p);
// Appends the line of slot firstFree (a full rewrite when lines are kept beyond the table, so
// that the new line stays among the table's).
void appendSchedule(Program& p);
// Writes the line of slot k to a file opened for writing.
void writeScheduleLine(Program& p, TextWriter& out, int slot);
// Writes the kept lines to a file opened for writing, after the table's lines.
void writeKeptLines(Program& p, TextWriter& out);
// The start-up notice of kept lines ("" when there are none).
std::string keptLinesNotice(const Program& p);
// Shows the notice on row 23, above the capacity warning, where start-up leaves it.
void showKeptLinesNotice(Program& p);

}  // namespace lunaplan

// SCHED.LPD, the book on disk: one schedule a line, each field followed by a comma.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "book/book.h"
#include "files/datadir.h"

namespace lunaplan {

inline constexpr const char* kScheduleFile = "SCHED.LPD";

// The file line of a schedule: "statA,statB,mo,day,time,freq,pa,pb,notes,".
std::string scheduleLine(const Schedule& s);
// Splits a line at its commas into nine fields, each cut to its width; fields after the last
// comma are empty and the text after the last comma is dropped.
Schedule parseScheduleLine(const std::string& line);

// Lines beyond the table's 630 slots are not lost, whatever their number. The loader counts
// them (book.keptLineCount; it stops counting at kMaxKeptLines, so that a file without end
// cannot hold up the start, and sets book.keptLinesCut) and notes where they begin
// (book.keptFrom); start-up tells the user, and every writer of the whole file copies them
// unchanged from the file as it stands (which the file layer makes sure is the file that was
// loaded, or written last) after the table's lines, without holding them in memory:
//     for each used slot k: writeScheduleLine(book, out, k);
//     writeKeptLines(book, dir, out);
// A rewriter that filters the book (the purge) may filter them as it filters the table. After
// a reload through loadScheduleFile, as many as fit are in the table again and the rest are
// kept as before.
inline constexpr std::size_t kMaxKeptLines = 100000;

// How loading the book went: iocode::kOk, or the code of the failure and what failed.
struct ScheduleLoad {
  int code = iocode::kOk;
  const char* action = "opening";  // or "creating", when there was no file
};

// Loads the book into the cleared table, and creates an empty file when there is none.
ScheduleLoad loadScheduleFile(Book& book, DataDir& dir);
// Reads the lines into slots 1, 2, ...; lines with an empty Stat A are passed over, and no
// more than 630 lines are stored: those that follow are counted as kept.
void readScheduleLines(Book& book, TextReader& in);
// Writes the used slots, then the kept lines, as the whole file; a failure is fatal (IoError).
void rewriteScheduleFile(Book& book, DataDir& dir);
// Appends the line of slot firstFree (a full rewrite when lines are kept beyond the table, so
// that the new line stays among the table's).
void appendSchedule(Book& book, DataDir& dir);
// Writes the line of slot k to a file opened for writing.
void writeScheduleLine(const Book& book, TextWriter& out, int slot);
// Copies the kept lines from SCHED.LPD to a file opened for writing, after the table's lines;
// with keep, only those it accepts. A failure to read them is fatal (IoError).
void writeKeptLines(const Book& book, DataDir& dir, TextWriter& out,
                    const std::function<bool(const Schedule&)>& keep = nullptr);
// The start-up notice of kept lines ("" when there are none).
std::string keptLinesNotice(const Book& book);

}  // namespace lunaplan

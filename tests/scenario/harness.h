// Runs the whole program on the scripted console in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/schedfile.h"
#include "console/cp437.h"
#include "console/scripted.h"
#include "files/datadir.h"
#include "screens/listing.h"
#include "screens/mainloop.h"
#include "screens/program.h"
#include "support/skymapbytes.h"
#include "support/tempdir.h"

namespace lunaplan::test {

// One run of the program: the files, the keys, and what came out.
struct ProgramRun {
  TempDir dir;
  ScriptedFrontend io;
  Console con{io};
  DataDir data{dir.path()};
  Program program{con, data};
  int exitCode = -1;
  bool ended = false;  // the program ended by itself (the script did not run out)

  // The Moon data box takes the sky map of the sources.
  ProgramRun() { program.loadSkyMap = &shippedSkyMapLoad; }

  // Runs the program with the script; returns when it ends or the script runs out. A run
  // cannot be continued: give each run its whole script.
  ProgramRun& start(const std::string& script) {
    io.addKeys(script);
    try {
      exitCode = runLunaplan(program);
      ended = true;
    } catch (const ScriptEnd&) {
    }
    return *this;
  }

  const Screen& screen() const { return con.screen; }
  std::string row(int r) const { return con.screen.rowText(r); }
  // The screen bytes of row r, columns from..to.
  std::string cells(int r, int from, int to) const { return con.screen.rowBytes(r, from, to); }
  // Row r without its trailing blanks.
  std::string trimmed(int r) const {
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  // The table as it stands, one file line per used slot.
  std::vector<std::string> tableLines() const {
    std::vector<std::string> out;
    for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
      if (program.book.table[slot].statA().empty()) break;
      out.push_back(scheduleLine(program.book.table[slot]));
    }
    return out;
  }
  // SCHED.LPD's lines, read back as the program reads them.
  std::vector<std::string> fileLines() const { return splitDosText(dir.read("SCHED.LPD")); }

  // True when SCHED.LPD holds the book of the table, line for line, followed by as many lines
  // as are kept beyond the table. A listing turns records in the table (the listed call into Stat
  // A) without writing them, so a record also matches its turned form.
  ::testing::AssertionResult fileMatchesTable() const {
    std::vector<std::string> file = fileLines();
    std::vector<std::string> table = tableLines();
    const std::size_t kept = program.book.keptLineCount;
    if (file.size() != table.size() + kept && !program.book.keptLinesCut) {
      return ::testing::AssertionFailure()
             << "SCHED.LPD has " << file.size() << " lines, the table " << table.size() << " and "
             << kept << " kept";
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
      Schedule f = parseScheduleLine(file[i]);
      Schedule t = parseScheduleLine(table[i]);
      if (f != t && f != turnedRecord(t)) {
        return ::testing::AssertionFailure()
               << "line " << i + 1 << ": file " << file[i] << ", table " << table[i];
      }
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace lunaplan::test

namespace lunaplan::test {

// A schedule row as the windows draw it: each field at its column, the rest blank.
inline std::string listRow(const std::vector<std::string>& fields) {
  std::string row(80, ' ');
  static const int kCols[9] = {1, 13, 25, 30, 34, 40, 47, 50, 53};
  for (std::size_t k = 0; k < fields.size() && k < 9; ++k) {
    row.replace(static_cast<std::size_t>(kCols[k] - 1), fields[k].size(), fields[k]);
  }
  return row;
}

// Upper header with a marker (30 more, 31 not) at column 9.
inline std::string markerAt(const Screen& s, int row) {
  return std::string(1, static_cast<char>(s.cell(9, row).ch));
}

}  // namespace lunaplan::test

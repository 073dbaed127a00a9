// Runs the whole program on the scripted console in a temporary directory.
#pragma once

#include <string>
#include <vector>

#include "book/mainloop.h"
#include "book/schedfile.h"
#include "console/scripted.h"
#include "files/datadir.h"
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

  ProgramRun() = default;

  // Runs the program with the script; returns when it ends or the script runs out.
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
      if (program.table[slot].statA().empty()) break;
      out.push_back(scheduleLine(program.table[slot]));
    }
    return out;
  }
  // SCHED.LPD's lines, read back as the program reads them.
  std::vector<std::string> fileLines() const { return splitDosText(dir.read("SCHED.LPD")); }
};

}  // namespace lunaplan::test

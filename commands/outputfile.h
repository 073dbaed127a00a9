// The files "calendar -o FILE" and "chart --svg FILE" write: never one of the program's own
// files, whatever the letter case, and not through a path or a link that leads to one.
#pragma once

#include <filesystem>
#include <string>

#include "files/datadir.h"

namespace lunaplan {

// True for SCHED.LPD, INDEX.LPD, CHRON.LPD, EME.PCH, EME.BAK and any name ending in .LPD,
// without regard to case.
bool isProgramFileName(const std::string& name);

// Throws a usage error when the path, the file it leads to through links, or another name of
// the same file in the data directory is one of the program's files; what names the output
// in the message ("the calendar").
void checkOutputFile(const std::filesystem::path& path, const DataDir& dir,
                     const std::string& what = "the calendar");

}  // namespace lunaplan

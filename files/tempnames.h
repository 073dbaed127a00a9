// The temporary names the writers use beside a file, and their removal at start-up: a run that
// was killed (SIGKILL, a power cut) can leave one behind, and nothing else ever would remove it.
//
// A temporary name is ".NAME.lunaplan-tmp-xxxxxx": a point, the file's name, the mark
// ".lunaplan-tmp-" and six random small letters or digits. The mark is one no user would give
// a file of their own (".SCHED.LPD.backup" or ".EME.PCH.keep01" are the user's, and stay).
#pragma once

#include <string>

#include "files/datadir.h"

namespace lunaplan {

// A fresh temporary name for the file `name` (a name only, in the same directory).
std::string temporaryName(const std::string& name);

// True for a name temporaryName gives to one of the program's own files: SCHED.LPD,
// INDEX.LPD, CHRON.LPD, EME.PCH, EME.BAK or any *.LPD, in any letter case.
bool isTemporaryName(const std::string& name);

// Removes the regular files of the data directory with such names (links, directories and
// every other name stay); the number removed. Call it only while holding the directory's
// lock (files/dirlock.h), when no other run can be writing one of them.
int removeStaleTemporaries(DataDir& dir);

}  // namespace lunaplan

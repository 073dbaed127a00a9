// The temporary names the writers use beside a file (".NAME.xxxxxx"), and their removal at
// start-up: a run that was killed (SIGKILL, a power cut) can leave one behind, and nothing
// else ever would remove it.
#pragma once

#include <string>

#include "files/datadir.h"

namespace lunaplan {

// True for a name a writer of this program makes beside one of its own files: a point, one of
// SCHED.LPD, INDEX.LPD, CHRON.LPD, EME.PCH, EME.BAK or any *.LPD (in any letter case), a point
// and six small letters or digits.
bool isTemporaryName(const std::string& name);

// Removes the regular files of the data directory with such names (links, directories and
// every other name stay); the number removed. Call it only while holding the directory's
// lock (files/dirlock.h), when no other run can be writing one of them.
int removeStaleTemporaries(const DataDir& dir);

}  // namespace lunaplan

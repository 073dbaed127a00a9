// The lock of the full-screen book, taken by a subcommand that writes one of the book's files
// (propose --add, stations --import) for the time from its check to its write: while the book
// is open it would write its own copy over the addition, and no other writer may come between.
#pragma once

#include <string>

#include "files/datadir.h"
#include "files/dirlock.h"

namespace lunaplan {

// Takes the lock without waiting; a data error ending in "; " + nothingDone when the book is
// open in another LUNAPLAN or the lock cannot be taken at all.
void lockBook(DirLock& lock, const DataDir& dir, const std::string& nothingDone);

}  // namespace lunaplan

/*
 * Turns the outcome of a single tryLock on the data directory into a plain return or a data error.
 * The caller owns the lock object.
 */
#include "commands/booklock.h"

#include "commands/errors.h"

namespace lunaplan {

void lockBook(DirLock& lock, const DataDir& dir, const std::string& nothingDone) {
  long holder = 0;
  switch (lock.tryLock(dir.root(), &holder, dir.sys())) {
    case DirLock::Result::kTaken:
      return;
    case DirLock::Result::kHeld:
      // The process number is named only when tryLock filled in a positive one.
      throw dataError("the book in this directory is open in another LUNAPLAN" +
                      (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                      "; " + nothingDone);
    case DirLock::Result::kUnavailable:
      throw dataError(lock.unavailableText() + "; " + nothingDone);
  }
}

}  // namespace lunaplan

// One full-screen program per data directory. The program takes an exclusive advisory lock
// (flock) on the directory itself for its whole run; it needs no file of its own, so it works
// in a directory that cannot be written too, and the system releases it when the program
// ends in any way. A second program started there finds the lock taken.
//
// A command that must not write while the full-screen program runs (propose --add) takes the
// same lock, without waiting, for the time it writes. Readers do not lock. Where the lock
// cannot be taken at all (a directory that cannot be opened, mode 0311 say) nothing goes on
// without it: the caller refuses with unavailableText().
#pragma once

#include <filesystem>
#include <string>

#include "files/syscalls.h"

namespace lunaplan {

class DirLock {
 public:
  enum class Result { kTaken, kHeld, kUnavailable };

  DirLock() = default;
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;
  ~DirLock() { release(); }

  // Takes the lock on dir without waiting: kTaken; kHeld when another program holds it (its
  // process id in *holder when it can be found, else 0); kUnavailable when the directory
  // cannot be opened or locked at all. The directory is opened through sys.
  Result tryLock(const std::filesystem::path& dir, long* holder = nullptr,
                 const SysCalls& sys = SysCalls::real());
  void release();
  bool taken() const { return fd_ >= 0; }

  // After kUnavailable: "cannot lock the book in this directory: Permission denied".
  std::string unavailableText() const;

 private:
  int fd_ = -1;
  const SysCalls* sys_ = nullptr;
  int error_ = 0;  // why the lock could not be taken
};

// The process id that holds a lock on the file with this device and inode, as the system's
// lock table (/proc/locks) shows it; 0 when not found.
long lockHolder(unsigned long long device, unsigned long long inode);

}  // namespace lunaplan

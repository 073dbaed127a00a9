// One full-screen program per data directory. The program takes an exclusive advisory lock
// (flock) on the directory itself for its whole run; it needs no file of its own, so it works
// in a directory that cannot be written too, and the system releases it when the program
// ends in any way. A second program started there finds the lock taken.
//
// A command that must not write while the full-screen program runs asks heldElsewhere(),
// which tries the same lock without waiting and lets it go at once. Readers do not lock.
#pragma once

#include <filesystem>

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
  // cannot be opened or locked at all (the run goes on without the lock then).
  Result tryLock(const std::filesystem::path& dir, long* holder = nullptr);
  void release();
  bool taken() const { return fd_ >= 0; }

  // True when a program other than this DirLock's holds the lock of dir now. Nothing is
  // waited for, and nothing stays locked.
  static bool heldElsewhere(const std::filesystem::path& dir, long* holder = nullptr);

 private:
  int fd_ = -1;
};

// The process id that holds a lock on the file with this device and inode, as the system's
// lock table (/proc/locks) shows it; 0 when not found.
long lockHolder(unsigned long long device, unsigned long long inode);

}  // namespace lunaplan

/*
 * Takes and gives back an exclusive flock on a directory, with the open descriptor standing for
 * the lock. tryLock keeps the descriptor in fd_ on success; on failure it leaves the cause in
 * error_ for unavailableText. When the lock is already held, lockHolder looks the directory up in
 * the system's lock table by device and inode.
 */
#include "files/dirlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "files/rawio.h"

namespace lunaplan {

DirLock::Result DirLock::tryLock(const std::filesystem::path& dir, long* holder,
                                 const SysCalls& sys) {
  // flock belongs to the open file description, so a lock this object still had on dir would make
  // its own new attempt come out as kHeld.
  release();
  if (holder) *holder = 0;
  error_ = 0;
  int fd = rawio::openFile(sys, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    error_ = errno;
    return Result::kUnavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    // release() closes through this table later, so sys must outlive the lock.
    sys_ = &sys;
    return Result::kTaken;
  }
  // Kept before fstat and close, which may change errno.
  error_ = errno;
  const Result result = error_ == EWOULDBLOCK ? Result::kHeld : Result::kUnavailable;
  if (result == Result::kHeld && holder) {
    struct stat st {};
    if (sys.fstat(fd, &st) == 0) *holder = lockHolder(st.st_dev, st.st_ino);
  }
  sys.close(fd);
  return result;
}

void DirLock::release() {
  if (fd_ < 0) return;
  sys_->close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}

std::string DirLock::unavailableText() const {
  return std::string("cannot lock the book in this directory: ") + std::strerror(error_);
}

long lockHolder(unsigned long long device, unsigned long long inode) {
  // Lines such as "3: FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF"; a waiting request is
  // marked "->" and holds nothing.
  std::ifstream in("/proc/locks");
  std::string line;
  const dev_t dev = static_cast<dev_t>(device);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, pid, where;
    fields >> number >> kind;
    if (kind == "->") continue;
    fields >> advisory >> access >> pid >> where;
    unsigned major = 0, minor = 0;
    unsigned long long ino = 0;
    // The device numbers are hexadecimal and the inode decimal: 08:01:1234 gives major 8, minor 1,
    // inode 1234.
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &ino) != 3) continue;
    if (ino == inode && major == ::major(dev) && minor == ::minor(dev)) {
      try {
        return std::stol(pid);
      } catch (const std::exception&) {
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace lunaplan

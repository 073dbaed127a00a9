#include "files/dirlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace lunaplan {

namespace {

// Opens dir and tries its lock: the descriptor (locked), or -1 with kHeld or kUnavailable.
int lockDirectory(const std::filesystem::path& dir, DirLock::Result& result, long* holder) {
  if (holder) *holder = 0;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    result = DirLock::Result::kUnavailable;
    return -1;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    result = DirLock::Result::kTaken;
    return fd;
  }
  result = errno == EWOULDBLOCK ? DirLock::Result::kHeld : DirLock::Result::kUnavailable;
  if (result == DirLock::Result::kHeld && holder) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) *holder = lockHolder(st.st_dev, st.st_ino);
  }
  ::close(fd);
  return -1;
}

}  // namespace

DirLock::Result DirLock::tryLock(const std::filesystem::path& dir, long* holder) {
  release();
  Result result;
  fd_ = lockDirectory(dir, result, holder);
  return result;
}

void DirLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}

bool DirLock::heldElsewhere(const std::filesystem::path& dir, long* holder) {
  Result result;
  int fd = lockDirectory(dir, result, holder);
  if (fd >= 0) ::close(fd);
  return result == Result::kHeld;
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

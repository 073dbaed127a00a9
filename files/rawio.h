// Small helpers over the system-call table, shared by the readers and writers of files/. A call
// the system interrupts (EINTR, a signal that came meanwhile) is made again.
#pragma once

#include <cerrno>
#include <string>

#include "files/syscalls.h"

namespace lunaplan::rawio {

// Opens path; -1 with errno set on failure.
inline int openFile(const SysCalls& sys, const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = sys.open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes all of text at offset; false with errno set on failure.
inline bool writeAllAt(const SysCalls& sys, int fd, const std::string& text, off_t offset) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n =
        sys.pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Cuts fd to length; false with errno set on failure.
inline bool truncateFile(const SysCalls& sys, int fd, off_t length) {
  int rc;
  do {
    rc = sys.ftruncate(fd, length);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Flushes fd to disk; a file system that cannot (EINVAL) counts as done.
inline bool syncFile(const SysCalls& sys, int fd) {
  int rc;
  do {
    rc = sys.fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 || errno == EINVAL;
}

}  // namespace lunaplan::rawio

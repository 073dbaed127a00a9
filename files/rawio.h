// Small helpers over the system-call table, shared by the readers and writers of files/.
#pragma once

#include <cerrno>
#include <string>

#include "files/syscalls.h"

namespace lunaplan::rawio {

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

// Flushes fd to disk; a file system that cannot (EINVAL) counts as done.
inline bool syncFile(const SysCalls& sys, int fd) {
  return sys.fsync(fd) == 0 || errno == EINVAL;
}

}  // namespace lunaplan::rawio

/*
 * Fills the table of system calls with the real ones; open and fcntl are variadic, so each goes
 * through a wrapper with fixed arguments to fit its pointer type.
 */
#include "files/syscalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace lunaplan {

namespace {

int openFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int controlFile(int fd, int cmd, int arg) {
  return ::fcntl(fd, cmd, arg);
}

}  // namespace

const SysCalls& SysCalls::real() {
  // Filled by position: the order must follow the fields of SysCalls.
  static const SysCalls table = {
      openFile, ::close,  ::read,   ::pread,  ::write,  ::pwrite, ::fsync, ::ftruncate, ::fstat,
      ::stat,   ::fchmod, ::fchown, ::rename, ::unlink, ::access, ::lseek, controlFile,
  };
  return table;
}

}  // namespace lunaplan

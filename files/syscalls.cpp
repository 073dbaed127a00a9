#include "files/syscalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace lunaplan {

namespace {

int openFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

}  // namespace

const SysCalls& SysCalls::real() {
  static const SysCalls table = {
      openFile, ::close, ::read,   ::pread,  ::write,  ::pwrite, ::fsync,  ::ftruncate,
      ::fstat,  ::stat,  ::fchmod, ::fchown, ::rename, ::unlink, ::access,
  };
  return table;
}

}  // namespace lunaplan

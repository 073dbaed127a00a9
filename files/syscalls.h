// The system calls the file layer makes, as a table of function pointers. The program uses
// the real calls; a test swaps in its own table to make a chosen call fail, so every failure
// path of every writer can be walked without a special file system.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace lunaplan {

struct SysCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buf, std::size_t count);
  ssize_t (*pread)(int fd, void* buf, std::size_t count, off_t offset);
  ssize_t (*write)(int fd, const void* buf, std::size_t count);
  ssize_t (*pwrite)(int fd, const void* buf, std::size_t count, off_t offset);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*access)(const char* path, int how);
  off_t (*lseek)(int fd, off_t offset, int whence);
  // fcntl with an int argument (F_GETFL, F_SETFL).
  int (*fcntl)(int fd, int cmd, int arg);

  // The table of the real system calls.
  static const SysCalls& real();
};

}  // namespace lunaplan

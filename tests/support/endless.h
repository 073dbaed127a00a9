// A file system call table whose every file is a regular file of endless bytes: the pattern
// repeated without end, as a device or a broken file system might offer under a file's name.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/syscalls.h"

namespace lunaplan::test {

struct Endless {
  static std::string& pattern() {
    static std::string p;
    return p;
  }
  static long long& served() {
    static long long n = 0;
    return n;
  }
  static int open(const char*, int, mode_t) { return 1000; }
  static int close(int) { return 0; }
  static int fstat(int, struct stat* st) {
    *st = {};
    st->st_mode = S_IFREG | 0644;
    return 0;
  }
  static ssize_t read(int, void* buf, std::size_t n) {
    char* out = static_cast<char*>(buf);
    const std::string& p = pattern();
    for (std::size_t i = 0; i < n; ++i) out[i] = p[static_cast<std::size_t>(served()++) % p.size()];
    return static_cast<ssize_t>(n);
  }
  static SysCalls table() {
    SysCalls t = SysCalls::real();
    t.open = open;
    t.close = close;
    t.fstat = fstat;
    t.read = read;
    return t;
  }
};

}  // namespace lunaplan::test

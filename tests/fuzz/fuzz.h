// What the fuzz targets share. Each target is one source file defining
// LLVMFuzzerTestOneInput; it is built twice: with libFuzzer (clang, -DLUNAPLAN_FUZZ=ON) to
// search for inputs that break it, and in the normal build with replay_main.cpp, which runs
// it on every file of its corpus as an ordinary test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/syscalls.h"

// A finding: the message, then abort(), which libFuzzer (and the replay test) report.
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace lunaplan::fuzz {

// A file system in memory for the file layer: every file opened for reading holds contents()
// and is served in short reads of changing sizes, so that line ends, CR LF pairs and end
// marks fall on every kind of chunk boundary; every file written goes to written(), and a
// rename makes it the file that is read next.
struct MemoryFiles {
  // The file every open for reading gets from now on.
  static void setFile(const std::string& contents);
  // What was written to the last file opened for writing.
  static const std::string& written();
  static const SysCalls& table();
};

}  // namespace lunaplan::fuzz

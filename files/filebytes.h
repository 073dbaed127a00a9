// A data file of the program read whole as bytes (the sky map), from any path: only a regular
// file, and no more than a bound, so that no file under the name can stall the program or
// fill its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "files/syscalls.h"

namespace lunaplan {

struct FileBytes {
  int code = 0;       // the DOS result code: 0, 2 (not found), 5 (not a regular file), 100
  std::string bytes;  // the contents, when code is 0
  std::string error;  // the system's text for the failure
};

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                        const SysCalls& sys = SysCalls::real());

}  // namespace lunaplan

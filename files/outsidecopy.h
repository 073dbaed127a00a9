// Another program's version of a file, caught in the moment between the program's last check
// and the rename that put its own version in place: kept beside the file under a name of its
// own, NAME.outside-YYYY-MM-DDTHHMM (the time in UTC; -2, -3, ... after it when that name is
// taken), so that the user can take from it what the other program wrote. The name is never
// one that exists (the copy is created with O_EXCL and O_NOFOLLOW), does not end in .LPD (the
// merge never offers it), and is no temporary name (the start-up sweep never removes it).
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "files/syscalls.h"

namespace lunaplan {

// The name of the nth copy (1, 2, ...) of the file shown as `file`, made at `now`:
// "SCHED.LPD.outside-2026-12-20T1930", then "SCHED.LPD.outside-2026-12-20T1930-2", ...
std::string outsideCopyName(const std::string& file, std::time_t now, int n);

// Copies every byte of the open file fd into a new file of dir named for `file` (above); the
// name made. A failure removes what it made and throws IoError naming the copy.
std::string keepOutsideCopy(const SysCalls& sys, int fd, const std::filesystem::path& dir,
                            const std::string& file, std::time_t now);

}  // namespace lunaplan

// The names of exchange files: the file a call's schedules are saved to, and which files of
// the directory are offered for merging.
#pragma once

#include <optional>
#include <string>

namespace lunaplan {

inline constexpr const char* kExchangeSuffix = ".LPD";

// The exchange file of a call: the call with each "/" turned into "-", then ".LPD". A call
// that is empty, holds any character but A-Z, 0-9, "-" and "/", or would give a name of the
// program's own files (one that begins with CHRON, INDEX or SCHED) has no exchange file, so
// no call can name a file outside the directory or replace the book.
std::optional<std::string> exchangeFileName(const std::string& call);

// True when a file name begins with CHRON, INDEX or SCHED in any letter case: the program's
// own files, and names that could be taken for them.
bool isOwnFileName(const std::string& name);

}  // namespace lunaplan

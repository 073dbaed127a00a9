// Searching the data directory for files by the end of their names, as a DOS wildcard search
// of ordinary files would: no directories, no hidden (dot) files, letter case not significant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/datadir.h"

namespace lunaplan {

// The names of the regular files of the directory (not symbolic links, wherever they lead: a
// file received from elsewhere is never read through one) whose names end with suffix, compared
// without regard to case, and that do not begin with a point. They come sorted by their names in
// capitals, then by the names themselves, so the same directory always gives the same order. A
// directory that cannot be read has no files to offer.
std::vector<std::string> searchFiles(const DataDir& dir, std::string_view suffix);

}  // namespace lunaplan

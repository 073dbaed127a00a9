/*
 * Reads through a directory, keeps the regular files whose names end with the suffix, and sorts
 * them.
 */
#include "files/dirsearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace lunaplan {

std::vector<std::string> searchFiles(const DataDir& dir, std::string_view suffix) {
  std::vector<std::string> found;
  DIR* d = ::opendir(dir.root().c_str());
  if (!d) return found;
  const std::string wanted = DataDir::upper(std::string(suffix));
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The length test keeps the start given to substr below from wrapping round under zero.
    if (name.empty() || name[0] == '.' || name.size() < wanted.size()) continue;
    if (DataDir::upper(name.substr(name.size() - wanted.size())) != wanted) continue;
    struct stat st {};
    // With links not followed, a symbolic link reports its own type and fails S_ISREG.
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    found.push_back(name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = DataDir::upper(a), ub = DataDir::upper(b);
    // a.LPD and A.lpd tie in capitals; the plain comparison then puts A.lpd first.
    return ua != ub ? ua < ub : a < b;
  });
  return found;
}

}  // namespace lunaplan

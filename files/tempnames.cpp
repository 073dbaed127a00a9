#include "files/tempnames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunaplan {

namespace {

bool ownFileName(const std::string& name) {
  const std::string u = DataDir::upper(name);
  if (u == "EME.PCH" || u == "EME.BAK") return true;
  return u.size() > 4 && u.compare(u.size() - 4, 4, ".LPD") == 0;
}

}  // namespace

bool isTemporaryName(const std::string& name) {
  constexpr std::size_t kSuffix = 6;
  if (name.size() < 2 + kSuffix + 1 || name[0] != '.') return false;
  const std::size_t dot = name.size() - kSuffix - 1;
  if (name[dot] != '.') return false;
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return ownFileName(name.substr(1, dot - 1));
}

int removeStaleTemporaries(const DataDir& dir) {
  DIR* d = ::opendir(dir.root().c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (!isTemporaryName(name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;
    if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace lunaplan

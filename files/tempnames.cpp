/*
 * Makes the names of temporary files and deletes leftovers that bear them. Maker and recogniser
 * share the mark and the suffix length, so a change to the form must reach both. The sweep unlinks
 * only names the recogniser accepts, and that one also asks for one of the program's own file
 * names inside.
 */
#include "files/tempnames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace lunaplan {

namespace {

constexpr const char* kMark = ".lunaplan-tmp-";
// Must equal the length of kMark, since every offset below is counted with it.
constexpr std::size_t kMarkSize = 14;
constexpr std::size_t kSuffix = 6;

bool ownFileName(const std::string& name) {
  const std::string u = DataDir::upper(name);
  if (u == "EME.PCH" || u == "EME.BAK") return true;
  return u.size() > 4 && u.compare(u.size() - 4, 4, ".LPD") == 0;
}

}  // namespace

std::string temporaryName(const std::string& name) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string out = "." + name + kMark;
  // The size less one leaves the closing null out of the choice.
  for (std::size_t i = 0; i < kSuffix; ++i) out += kChars[rd() % (sizeof kChars - 1)];
  return out;
}

bool isTemporaryName(const std::string& name) {
  if (name.size() < 2 + kMarkSize + kSuffix || name[0] != '.') return false;
  // For ".EME.PCH.lunaplan-tmp-abc123", 28 characters, the mark starts at 28 - 6 - 14 = 8 and the
  // name inside is the 7 characters from 1, "EME.PCH".
  const std::size_t mark = name.size() - kSuffix - kMarkSize;
  if (name.compare(mark, kMarkSize, kMark) != 0) return false;
  for (std::size_t i = mark + kMarkSize; i < name.size(); ++i) {
    char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return ownFileName(name.substr(1, mark - 1));
}

int removeStaleTemporaries(DataDir& dir) {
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

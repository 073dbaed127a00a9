#include "commands/outputfile.h"

#include <sys/stat.h>

#include <system_error>

#include "commands/errors.h"

namespace lunaplan {

namespace fs = std::filesystem;

bool isProgramFileName(const std::string& name) {
  std::string up = DataDir::upper(name);
  for (const char* own : {"SCHED.LPD", "INDEX.LPD", "CHRON.LPD", "EME.PCH", "EME.BAK"}) {
    if (up == own) return true;
  }
  return up.size() >= 4 && up.compare(up.size() - 4, 4, ".LPD") == 0;
}

void checkOutputFile(const fs::path& path, const DataDir& dir, const std::string& what) {
  auto refuse = [&]() {
    throw usageError("will not write " + what + " into " + path.string() +
                     ": it is one of the program's own files");
  };
  std::error_code ec;
  // Each link of a chain is looked at, also one that leads to a file not there yet.
  fs::path step = path;
  for (int depth = 0; depth < 40; ++depth) {
    if (isProgramFileName(step.filename().string())) refuse();
    if (!fs::is_symlink(step, ec)) break;
    fs::path target = fs::read_symlink(step, ec);
    if (ec) break;
    step = target.is_absolute() ? target : step.parent_path() / target;
  }
  // Every link on the way is followed; a name that does not exist yet stays as it is.
  fs::path real = fs::weakly_canonical(path, ec);
  if (!ec && isProgramFileName(real.filename().string())) refuse();
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return;
  for (const auto& entry : fs::directory_iterator(dir.root(), ec)) {
    if (!isProgramFileName(entry.path().filename().string())) continue;
    struct stat own {};
    if (::stat(entry.path().c_str(), &own) == 0 && own.st_dev == target.st_dev &&
        own.st_ino == target.st_ino) {
      refuse();
    }
  }
}

}  // namespace lunaplan

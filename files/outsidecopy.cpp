#include "files/outsidecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/datadir.h"
#include "files/rawio.h"

namespace lunaplan {

namespace {

constexpr std::size_t kChunk = 1 << 16;
// Names tried before the copy gives up: a directory this full of copies has other troubles.
constexpr int kMostNames = 1000;

// Copies fd from its first byte into out; false with errno set on failure.
bool copyBytes(const SysCalls& sys, int fd, int out) {
  std::string chunk(kChunk, '\0');
  off_t at = 0;
  for (;;) {
    ssize_t n = sys.pread(fd, &chunk[0], chunk.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return rawio::syncFile(sys, out);
    if (!rawio::writeAllAt(sys, out, chunk.substr(0, static_cast<std::size_t>(n)), at)) {
      return false;
    }
    at += n;
  }
}

}  // namespace

std::string outsideCopyName(const std::string& file, std::time_t now, int n) {
  struct tm utc {};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min);
  std::string name = file + ".outside-" + stamp;
  if (n > 1) name += "-" + std::to_string(n);
  return name;
}

std::string keepOutsideCopy(const SysCalls& sys, int fd, const std::filesystem::path& dir,
                            const std::string& file, std::time_t now) {
  struct stat st {};
  const mode_t mode = sys.fstat(fd, &st) == 0 ? (st.st_mode & 0666) : 0600;
  int err = 0;
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string name = outsideCopyName(file, now, n);
    const std::filesystem::path path = dir / name;
    int out = rawio::openFile(sys, path.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) {
      err = errno;
      break;
    }
    const bool ok = copyBytes(sys, fd, out);
    err = errno;
    // The copy is on disk once flushed: a failing close changes nothing of that.
    sys.close(out);
    if (ok) return name;
    sys.unlink(path.c_str());
    throw IoError(ioCodeFromErrno(err, true), "writing", name, std::strerror(err));
  }
  if (err == 0) err = EEXIST;
  throw IoError(ioCodeFromErrno(err, true), "creating", outsideCopyName(file, now, 1) + "-*",
                std::strerror(err));
}

}  // namespace lunaplan

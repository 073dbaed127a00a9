/*
 * Reads a whole regular file into memory under a byte limit. The size from fstat turns away a file
 * already too large and sets the first buffer; the loop then goes by what read returns, growing
 * the buffer to at most one byte past the limit. Each failure goes through fail, which drops any
 * partial bytes.
 */
#include "files/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/datadir.h"

namespace lunaplan {

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                        const SysCalls& sys) {
  FileBytes out;
  auto fail = [&](int code, std::string error) {
    out.code = code;
    out.bytes.clear();
    out.error = std::move(error);
    return out;
  };
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the type check below then
  // refuses it.
  const int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    const int err = errno;
    return fail(ioCodeFromErrno(err, false), std::strerror(err));
  }
  struct stat st {};
  if (sys.fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    const int err = errno;
    sys.close(fd);
    return fail(ioCodeFromErrno(err, false), std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    sys.close(fd);
    return fail(iocode::kAccessDenied,
                S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    sys.close(fd);
    return fail(iocode::kReadFault, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  // The size may change while the file is read: the read goes on to its end, bounded.
  out.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    // The spare byte lets a file of unchanged size reach its end without growth. With st_size 10
    // and maxBytes 100 the buffer can go 11, 22, 44, 88, 101; filling all 101 shows the file is
    // too long.
    if (got == out.bytes.size()) {
      if (out.bytes.size() > maxBytes) {
        sys.close(fd);
        return fail(iocode::kReadFault, "larger than " + std::to_string(maxBytes) + " bytes");
      }
      out.bytes.resize(std::min(maxBytes + 1, out.bytes.size() * 2));
    }
    const ssize_t n = sys.read(fd, &out.bytes[got], out.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      sys.close(fd);
      return fail(iocode::kReadFault, std::strerror(err));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  sys.close(fd);
  out.bytes.resize(got);
  return out;
}

}  // namespace lunaplan

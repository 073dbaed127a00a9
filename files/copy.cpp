#include "files/copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/rawio.h"

namespace lunaplan {

namespace {

// Closes the descriptor on every way out.
struct Fd {
  const SysCalls& sys;
  int fd = -1;
  ~Fd() {
    if (fd >= 0) sys.close(fd);
  }
};

}  // namespace

int copyFile(DataDir& dir, const std::string& from, const std::string& to) {
  // Opening through the reader first gives the same result codes as every other read of the
  // file (and the failures tests inject there).
  {
    TextReader probe;
    int code = dir.openRead(from, probe);
    if (code != iocode::kOk) return code;
  }
  const SysCalls& sys = dir.sys();
  Fd in{sys};
  in.fd = rawio::openFile(sys, dir.resolve(from).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (in.fd < 0) return ioCodeFromErrno(errno, false);
  struct stat st {};
  if (sys.fstat(in.fd, &st) != 0) return ioCodeFromErrno(errno, false);
  if (!S_ISREG(st.st_mode)) return iocode::kAccessDenied;

  TextWriter out;
  int code = dir.create(to, out);
  if (code != iocode::kOk) throw IoError(code, "creating", DataDir::upper(to), dir.lastError());
  // The copy is as private as the original.
  out.setMode(st.st_mode);
  char buf[65536];
  for (;;) {
    ssize_t n = sys.read(in.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      throw IoError(ioCodeFromErrno(err, false), "reading", DataDir::upper(from),
                    std::strerror(err));
    }
    if (n == 0) break;
    out.write(std::string(buf, static_cast<std::size_t>(n)));
  }
  out.close();
  return iocode::kOk;
}

}  // namespace lunaplan

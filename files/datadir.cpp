#include "files/datadir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "files/rawio.h"

namespace lunaplan {

namespace fs = std::filesystem;

int ioCodeFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return iocode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return iocode::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
      return iocode::kAccessDenied;
    case EROFS:
      return iocode::kWriteProtected;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return iocode::kDriveNotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return iocode::kWriteFault;
    default:
      return writing ? iocode::kWriteFault : iocode::kReadFault;
  }
}

IoError::IoError(int c, std::string a, std::string f, std::string d)
    : std::runtime_error("I/O error " + std::to_string(c) + " " + a + " " + f + ": " + d),
      code(c),
      action(std::move(a)),
      file(std::move(f)),
      detail(std::move(d)) {}

std::string IoError::report() const {
  return what();
}

std::string DataDir::upper(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

DataDir::DataDir(fs::path root) : root_(std::move(root)) {}

fs::path DataDir::resolve(const std::string& name) const {
  const std::string wanted = upper(name);
  std::error_code ec;
  fs::path exact = root_ / name;
  if (fs::exists(exact, ec)) return exact;
  fs::path found;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (upper(entry) == wanted && (found.empty() || entry < found.filename().string())) {
      found = it->path();
    }
  }
  return found.empty() ? root_ / wanted : found;
}

bool DataDir::exists(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(resolve(name), ec);
}

int DataDir::forced(const std::map<std::string, int>& failures, const std::string& name) {
  auto it = failures.find(upper(name));
  return it == failures.end() ? 0 : it->second;
}

std::string ioCodeText(int code) {
  switch (code) {
    case iocode::kFileNotFound:
      return "File not found";
    case iocode::kPathNotFound:
      return "Path not found";
    case iocode::kAccessDenied:
      return "Access denied";
    case iocode::kReadFault:
      return "Read fault";
    case iocode::kWriteFault:
      return "Write fault";
    case iocode::kWriteProtected:
      return "Write-protected";
    case iocode::kDriveNotReady:
      return "Drive not ready";
    default:
      return "Input/output error";
  }
}

namespace {

constexpr const char* kNotRegular = "Not a regular file";

}  // namespace

int DataDir::openRead(const std::string& name, TextReader& reader, std::size_t maxLines) const {
  if (int code = forced(openFailures_, name)) {
    lastError_ = ioCodeText(code);
    return code;
  }
  const fs::path path = resolve(name);
  int fd = sys_->open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    int err = errno;
    std::error_code ec;
    if (err == ENOENT && fs::is_symlink(path, ec)) {
      // The name is there, but leads nowhere (a link to a drive that is not mounted, say):
      // it is no missing file, which a caller would create in the link's place.
      lastError_ = "Symbolic link to a missing file";
      return iocode::kPathNotFound;
    }
    lastError_ = std::strerror(err);
    return ioCodeFromErrno(err, false);
  }
  struct stat st {};
  if (sys_->fstat(fd, &st) != 0) {
    int err = errno;
    sys_->close(fd);
    lastError_ = std::strerror(err);
    return ioCodeFromErrno(err, false);
  }
  if (!S_ISREG(st.st_mode)) {
    sys_->close(fd);
    lastError_ = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegular;
    return iocode::kAccessDenied;
  }
  reader = TextReader(*sys_, fd, upper(name), maxLines);
  return iocode::kOk;
}

fs::path DataDir::writeTarget(const std::string& name) const {
  fs::path target = resolve(name);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  return target;
}

int DataDir::create(const std::string& name, TextWriter& writer) const {
  if (int code = forced(openFailures_, name)) {
    lastError_ = ioCodeText(code);
    return code;
  }
  TextWriter w;
  int code = w.open(*sys_, writeTarget(name), upper(name), lastError_);
  if (code != iocode::kOk) return code;
  w.dir_ = this;
  writer = std::move(w);
  return iocode::kOk;
}

void DataDir::rewrite(const std::string& name, const std::vector<std::string>& lines) const {
  TextWriter w;
  int code = create(name, w);
  if (code != iocode::kOk) throw IoError(code, "creating", upper(name), lastError_);
  for (const auto& line : lines) w.writeLine(line);
  w.close();
}

int DataDir::createEmpty(const std::string& name) const {
  TextWriter w;
  int code = create(name, w);
  if (code != iocode::kOk) return code;
  try {
    w.close();
  } catch (const IoError& e) {
    lastError_ = e.detail;
    return e.code;
  }
  return iocode::kOk;
}

void DataDir::append(const std::string& name, const std::vector<std::string>& lines) const {
  const std::string shown = upper(name);
  if (int code = forced(writeFailures_, name)) {
    throw IoError(code, "writing", shown, ioCodeText(code));
  }
  const SysCalls& sys = *sys_;
  const fs::path path = resolve(name);
  auto fail = [&](const char* action, int err, bool writing) {
    throw IoError(ioCodeFromErrno(err, writing), action, shown, std::strerror(err));
  };
  bool created = false;
  int fd = sys.open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0 && errno == ENOENT) {
    fd = sys.open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) fail("opening", errno, true);
  struct stat st {};
  if (sys.fstat(fd, &st) != 0) {
    int err = errno;
    sys.close(fd);
    fail("opening", err, false);
  }
  if (!S_ISREG(st.st_mode)) {
    sys.close(fd);
    throw IoError(iocode::kAccessDenied, "opening", shown,
                  S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegular);
  }
  const off_t size = st.st_size;

  // Find the end of the text: the first character 26, or the end of the file. What follows
  // the mark is kept in memory, so that a failure can put it back.
  off_t cut = size;
  char last = '\n';
  std::string tail;
  {
    std::string chunk(1 << 16, '\0');
    off_t at = 0;
    while (at < size) {
      ssize_t n = sys.pread(fd, &chunk[0], chunk.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        sys.close(fd);
        fail("reading", err, false);
      }
      if (n == 0) break;
      std::size_t got = static_cast<std::size_t>(n);
      if (cut == size) {
        const void* mark = std::memchr(chunk.data(), 26, got);
        std::size_t before =
            mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - chunk.data()) : got;
        if (before > 0) last = chunk[before - 1];
        if (mark) {
          cut = at + static_cast<off_t>(before);
          tail.append(chunk, before, got - before);
        }
      } else {
        tail.append(chunk, 0, got);
      }
      at += n;
    }
  }

  std::string text;
  if (cut > 0 && last != '\n') text = last == '\r' ? "\n" : "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  const off_t end = cut + static_cast<off_t>(text.size());

  bool ok = rawio::writeAllAt(sys, fd, text, cut);
  if (ok && end < size) ok = sys.ftruncate(fd, end) == 0;
  if (ok) ok = rawio::syncFile(sys, fd);
  if (ok) {
    // The data are on disk: a failing close changes nothing of that.
    sys.close(fd);
    return;
  }
  int err = errno;
  // Put the file back as it was, so that the report is true.
  bool restored;
  if (created) {
    sys.close(fd);
    restored = sys.unlink(path.c_str()) == 0;
  } else {
    restored = rawio::writeAllAt(sys, fd, tail, cut) && sys.ftruncate(fd, size) == 0;
    if (restored) rawio::syncFile(sys, fd);
    sys.close(fd);
  }
  std::string detail = std::strerror(err);
  if (!restored) {
    detail += lines.size() == 1 ? "; the new line may be in the file all the same"
                                : "; the new lines may be in the file all the same";
  }
  throw IoError(ioCodeFromErrno(err, true), "writing", shown, detail);
}

}  // namespace lunaplan

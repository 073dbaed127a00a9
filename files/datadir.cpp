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

FileChanged::FileChanged(std::string name)
    : std::runtime_error(name + " was changed outside the program"), file(std::move(name)) {}

bool FileStamp::operator==(const FileStamp& o) const {
  if (present != o.present) return false;
  if (!present) return true;
  return linkDevice == o.linkDevice && linkInode == o.linkInode && device == o.device &&
         inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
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

bool DataDir::mayBeLink(const std::string& name) {
  const std::string u = upper(name);
  return isWatched(u) || u == "EME.HOR";
}

bool DataDir::isWatched(const std::string& name) {
  const std::string u = upper(name);
  return u == "SCHED.LPD" || u == "INDEX.LPD" || u == "EME.PCH";
}

namespace {

void takeFileIdentity(FileStamp& stamp, const struct stat& st) {
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

FileStamp DataDir::stampOf(const std::string& name) const {
  FileStamp stamp;
  const fs::path path = resolve(name);
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) != 0) return stamp;
  stamp.present = true;
  stamp.linkDevice = lst.st_dev;
  stamp.linkInode = lst.st_ino;
  struct stat st {};
  if (sys_->stat(path.c_str(), &st) == 0) takeFileIdentity(stamp, st);
  return stamp;
}

void DataDir::noteStamp(const std::string& name, const FileStamp& stamp) const {
  if (isWatched(name)) stamps_[upper(name)] = stamp;
}

void DataDir::noteWritten(const std::string& name) const {
  if (isWatched(name)) stamps_[upper(name)] = stampOf(name);
}

void DataDir::checkUnchanged(const std::string& name) const {
  if (!isWatched(name)) return;
  auto it = stamps_.find(upper(name));
  if (it == stamps_.end()) return;
  if (!(stampOf(name) == it->second)) throw FileChanged(upper(name));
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
// The most of what follows a character 26 that an append keeps to put back on failure.
constexpr std::size_t kAppendTailKept = 1 << 16;

}  // namespace

int DataDir::openRead(const std::string& name, TextReader& reader, std::size_t maxLines) const {
  if (int code = forced(openFailures_, name)) {
    lastError_ = ioCodeText(code);
    return code;
  }
  const fs::path path = resolve(name);
  const int noLink = mayBeLink(name) ? 0 : O_NOFOLLOW;
  int fd = sys_->open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noLink, 0);
  if (fd < 0) {
    int err = errno;
    std::error_code ec;
    if (err == ELOOP && noLink) {
      lastError_ = "Symbolic link, not read";
      return iocode::kAccessDenied;
    }
    if (err == ENOENT && fs::is_symlink(path, ec)) {
      // The name is there, but leads nowhere (a link to a drive that is not mounted, say):
      // it is no missing file, which a caller would create in the link's place.
      lastError_ = "Symbolic link to a missing file";
      return iocode::kPathNotFound;
    }
    if (err == ENOENT) noteStamp(name, FileStamp{});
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
  if (isWatched(name)) {
    FileStamp stamp = stampOf(name);
    takeFileIdentity(stamp, st);
    noteStamp(name, stamp);
  }
  reader = TextReader(*sys_, fd, upper(name), maxLines);
  return iocode::kOk;
}

fs::path DataDir::writeTarget(const std::string& name) const {
  fs::path target = resolve(name);
  std::error_code ec;
  if (mayBeLink(name) && fs::is_symlink(target, ec)) {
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
  checkUnchanged(name);
  TextWriter w;
  int code = w.open(*sys_, writeTarget(name), upper(name), lastError_, !mayBeLink(name));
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
  checkUnchanged(name);
  SignalHold signals;
  signals.hold();
  const SysCalls& sys = *sys_;
  const fs::path path = resolve(name);
  auto fail = [&](const char* action, int err, bool writing) {
    throw IoError(ioCodeFromErrno(err, writing), action, shown, std::strerror(err));
  };
  const int noLink = mayBeLink(name) ? 0 : O_NOFOLLOW;
  int fd = sys.open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | noLink, 0);
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
      throw IoError(iocode::kPathNotFound, "opening", shown, "Symbolic link to a missing file");
    }
    {
      // A new file is made whole beside its name and put in place in one step, so that it is
      // never there empty or half written.
      TextWriter w;
      int code = create(name, w);
      if (code != iocode::kOk) throw IoError(code, "creating", shown, lastError_);
      for (const auto& line : lines) w.writeLine(line);
      w.close();
      return;
    }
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
  off_t size = st.st_size;

  // Find the end of the text: the first character 26, or the end of the file. Reading stops
  // at the mark; what follows it is never read as text.
  off_t cut = size;
  char last = '\n';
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
      const void* mark = std::memchr(chunk.data(), 26, got);
      std::size_t before =
          mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - chunk.data()) : got;
      if (before > 0) last = chunk[before - 1];
      if (mark) {
        cut = at + static_cast<off_t>(before);
        break;
      }
      at += n;
    }
  }
  // What follows the mark is kept, to be put back on failure, while it is small; a larger
  // rest is cut away first (the file reads the same without it), so that no file size can
  // fill the memory.
  std::string tail;
  if (cut < size) {
    const off_t rest = size - cut;
    bool ok = true;
    if (rest <= static_cast<off_t>(kAppendTailKept)) {
      tail.resize(static_cast<std::size_t>(rest));
      std::size_t done = 0;
      while (ok && done < tail.size()) {
        ssize_t n = sys.pread(fd, &tail[done], tail.size() - done, cut + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        if (n > 0) done += static_cast<std::size_t>(n);
      }
      if (!ok) {
        int err = errno;
        sys.close(fd);
        fail("reading", err, false);
      }
    } else {
      if (sys.ftruncate(fd, cut) != 0) {
        int err = errno;
        sys.close(fd);
        fail("writing", err, true);
      }
      size = cut;
    }
  }

  std::string text;
  if (cut > 0 && last != '\n') text = last == '\r' ? "\n" : "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  const off_t end = cut + static_cast<off_t>(text.size());
  // Over the old rest the new lines are followed by a character 26, so that until the file is
  // cut to its new end it reads as the old text with the new lines, never with the rest.
  const bool overRest = cut < size;
  if (overRest) text += '\x1a';

  bool ok = rawio::writeAllAt(sys, fd, text, cut);
  if (ok && overRest) ok = sys.ftruncate(fd, end) == 0;
  if (ok) ok = rawio::syncFile(sys, fd);
  if (ok) {
    // The data are on disk: a failing close changes nothing of that.
    sys.close(fd);
    noteWritten(name);
    return;
  }
  int err = errno;
  // Put the file back as it was, so that the report is true: the mark at the old end with the
  // old rest after it, then the old length. Once the mark is back the file reads as before,
  // even if the cut fails.
  if (tail.empty()) tail = std::string(1, '\x1a');
  bool restored = rawio::writeAllAt(sys, fd, tail, cut);
  if (restored) {
    sys.ftruncate(fd, size);
    rawio::syncFile(sys, fd);
  }
  sys.close(fd);
  noteWritten(name);
  std::string detail = std::strerror(err);
  if (!restored) {
    detail += lines.size() == 1 ? "; the new line may be in the file all the same"
                                : "; the new lines may be in the file all the same";
  }
  throw IoError(ioCodeFromErrno(err, true), "writing", shown, detail);
}

}  // namespace lunaplan

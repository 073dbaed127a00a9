#include "files/datadir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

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

std::vector<std::string> splitDosText(const std::string& contents) {
  std::string text = contents.substr(0, contents.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t stop = end;
    if (nl != std::string::npos && stop > pos && text[stop - 1] == '\r') --stop;
    std::string line = text.substr(pos, stop - pos);
    if (line.size() > 255) line.resize(255);
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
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

int DataDir::openRead(const std::string& name, TextReader& reader) const {
  if (int code = forced(openFailures_, name)) {
    lastError_ = ioCodeText(code);
    return code;
  }
  int fd = ::open(resolve(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    lastError_ = std::strerror(err);
    return ioCodeFromErrno(err, false);
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    lastError_ = std::strerror(EISDIR);
    return iocode::kAccessDenied;
  }
  std::string contents;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw IoError(ioCodeFromErrno(err, false), "reading", upper(name), std::strerror(err));
    }
    if (n == 0) break;
    contents.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  reader = TextReader(splitDosText(contents));
  return iocode::kOk;
}

int DataDir::create(const std::string& name, TextWriter& writer) const {
  if (int code = forced(openFailures_, name)) {
    lastError_ = ioCodeText(code);
    return code;
  }
  TextWriter w;
  w.dir_ = this;
  w.name_ = name;
  w.target_ = resolve(name);
  // A file that is a symbolic link is replaced where it really lies; the link stays.
  std::error_code ec;
  if (fs::is_symlink(w.target_, ec)) {
    fs::path real = fs::canonical(w.target_, ec);
    if (!ec) w.target_ = real;
  }
  w.temp_ = w.target_.parent_path() / ("." + w.target_.filename().string() + ".new");
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(w.target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      lastError_ = std::strerror(EISDIR);
      return iocode::kAccessDenied;
    }
    mode = st.st_mode & 07777;
    // The file must be writable, as it would have to be to be opened in place.
    if (::access(w.target_.c_str(), W_OK) != 0) {
      int err = errno;
      lastError_ = std::strerror(err);
      return ioCodeFromErrno(err, true);
    }
  }
  w.fd_ = ::open(w.temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (w.fd_ < 0) {
    int err = errno;
    lastError_ = std::strerror(err);
    return ioCodeFromErrno(err, true);
  }
  ::fchmod(w.fd_, mode);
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
  w.close();
  return iocode::kOk;
}

void DataDir::append(const std::string& name, const std::vector<std::string>& lines) const {
  const fs::path path = resolve(name);
  auto fail = [&](int err) {
    throw IoError(ioCodeFromErrno(err, true), "writing", upper(name), std::strerror(err));
  };
  if (int code = forced(writeFailures_, name)) {
    throw IoError(code, "writing", upper(name), ioCodeText(code));
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) {
    int err = errno;
    ::close(fd);
    fail(err);
  }
  // Cut the end marker: the first character 26 within the last 128 bytes, and what follows.
  off_t from = size > 128 ? size - 128 : 0;
  char tail[128];
  ssize_t got = ::pread(fd, tail, static_cast<std::size_t>(size - from), from);
  if (got > 0) {
    const void* mark = std::memchr(tail, 26, static_cast<std::size_t>(got));
    if (mark) {
      off_t cut = from + (static_cast<const char*>(mark) - tail);
      if (::ftruncate(fd, cut) != 0) {
        int err = errno;
        ::close(fd);
        fail(err);
      }
      size = cut;
    }
  }
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, size + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // Leave the file as it was rather than with half a line.
      if (::ftruncate(fd, size) != 0) { /* the report below names the first failure */
      }
      ::close(fd);
      fail(err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) {
    int err = errno;
    ::close(fd);
    fail(err);
  }
  if (::close(fd) != 0) fail(errno);
}

TextWriter::TextWriter(TextWriter&& o) noexcept {
  *this = std::move(o);
}

TextWriter& TextWriter::operator=(TextWriter&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) {
      ::close(fd_);
      ::unlink(temp_.c_str());
    }
    fd_ = o.fd_;
    name_ = std::move(o.name_);
    target_ = std::move(o.target_);
    temp_ = std::move(o.temp_);
    dir_ = o.dir_;
    o.fd_ = -1;
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void TextWriter::fail(const char* action, int err) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
  }
  throw IoError(ioCodeFromErrno(err, true), action, DataDir::upper(name_), std::strerror(err));
}

void TextWriter::write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("writing", errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void TextWriter::close() {
  if (fd_ < 0) return;
  if (int code = dir_ ? DataDir::forced(dir_->writeFailures_, name_) : 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
    throw IoError(code, "writing", DataDir::upper(name_), ioCodeText(code));
  }
  if (::fsync(fd_) != 0 && errno != EINVAL) fail("writing", errno);
  if (::close(fd_) != 0) {
    fd_ = -1;
    int err = errno;
    ::unlink(temp_.c_str());
    throw IoError(ioCodeFromErrno(err, true), "writing", DataDir::upper(name_), std::strerror(err));
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    int err = errno;
    ::unlink(temp_.c_str());
    throw IoError(ioCodeFromErrno(err, true), "writing", DataDir::upper(name_), std::strerror(err));
  }
}

}  // namespace lunaplan

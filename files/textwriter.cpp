#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "files/datadir.h"
#include "files/rawio.h"

namespace lunaplan {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFlushAt = 1 << 16;
constexpr const char* kTooLarge = "File too large to rewrite in place";

// Six random letters and digits for a temporary name.
std::string randomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string out;
  for (int i = 0; i < 6; ++i) out += kChars[rd() % (sizeof kChars - 1)];
  return out;
}

// Gives the new file fd the owner and group of the file it replaces (st); false when that is
// not permitted, for a file of another user that this one may only write.
bool keepOwner(const SysCalls& sys, int fd, const struct stat& st) {
  struct stat made {};
  if (sys.fstat(fd, &made) != 0) return false;
  if (made.st_uid == st.st_uid && made.st_gid == st.st_gid) return true;
  return sys.fchown(fd, st.st_uid, st.st_gid) == 0;
}

}  // namespace

int TextWriter::open(const SysCalls& sys, const fs::path& path, std::string shown,
                     std::string& error, bool replaceLink) {
  sys_ = &sys;
  target_ = path;
  shown_ = std::move(shown);
  signals_.hold();
  struct stat st {};
  bool exists = sys.stat(path.c_str(), &st) == 0;
  struct stat lst {};
  if (replaceLink && ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // The link is replaced by a file of its own; what it leads to is not this file.
    exists = false;
  }
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
      return iocode::kAccessDenied;
    }
    // The file must be writable, as it would have to be to be opened in place.
    if (sys.access(path.c_str(), W_OK) != 0) {
      int err = errno;
      error = std::strerror(err);
      return ioCodeFromErrno(err, true);
    }
  }
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  int err = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = dir / ("." + path.filename().string() + "." + randomSuffix());
    fd_ = sys.open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   exists ? 0600 : 0666);
    if (fd_ >= 0) {
      mode_ = Mode::kTemp;
      // A replaced file keeps its owner and mode. Where the owner cannot be kept (the file is
      // another user's), renaming would take the file from its owner: write it in place.
      if (!exists) return iocode::kOk;
      if (keepOwner(sys, fd_, st)) {
        sys.fchmod(fd_, st.st_mode & 07777);
        return iocode::kOk;
      }
      discard();
      signals_.hold();
      break;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  temp_.clear();
  // No file can be made beside the target: write it in place.
  if (exists) {
    if (static_cast<std::size_t>(st.st_size) > kInPlaceLimit) {
      error = kTooLarge;
      return iocode::kWriteFault;
    }
    fd_ = sys.open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd_ < 0) {
      err = errno;
      error = std::strerror(err);
      return ioCodeFromErrno(err, true);
    }
    mode_ = Mode::kInPlace;
    struct stat now {};
    if (sys.fstat(fd_, &now) != 0 || !S_ISREG(now.st_mode)) {
      err = S_ISREG(now.st_mode) ? errno : EINVAL;
      discard();
      error = err == EINVAL ? "Not a regular file" : std::strerror(err);
      return err == EINVAL ? iocode::kAccessDenied : ioCodeFromErrno(err, false);
    }
    std::string chunk(kFlushAt, '\0');
    for (;;) {
      ssize_t n = sys.pread(fd_, &chunk[0], chunk.size(), static_cast<off_t>(old_.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        discard();
        error = std::strerror(err);
        return ioCodeFromErrno(err, false);
      }
      if (n == 0) break;
      old_.append(chunk, 0, static_cast<std::size_t>(n));
      if (old_.size() > kInPlaceLimit) {
        // It grew since it was looked at.
        discard();
        error = kTooLarge;
        return iocode::kWriteFault;
      }
    }
    return iocode::kOk;
  }
  fd_ = sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    err = errno;
    error = std::strerror(err);
    return ioCodeFromErrno(err, true);
  }
  mode_ = Mode::kNew;
  return iocode::kOk;
}

TextWriter::TextWriter(TextWriter&& o) noexcept {
  *this = std::move(o);
}

TextWriter& TextWriter::operator=(TextWriter&& o) noexcept {
  if (this != &o) {
    discard();
    sys_ = o.sys_;
    mode_ = o.mode_;
    fd_ = o.fd_;
    target_ = std::move(o.target_);
    temp_ = std::move(o.temp_);
    shown_ = std::move(o.shown_);
    buffer_ = std::move(o.buffer_);
    old_ = std::move(o.old_);
    tooLarge_ = o.tooLarge_;
    wantMode_ = o.wantMode_;
    dir_ = o.dir_;
    signals_ = std::move(o.signals_);
    o.fd_ = -1;
  }
  return *this;
}

TextWriter::~TextWriter() {
  discard();
}

// Closes the writer and removes what it made; an in-place file has not been touched yet.
void TextWriter::discard() {
  if (fd_ >= 0) {
    sys_->close(fd_);
    fd_ = -1;
    if (mode_ == Mode::kTemp) sys_->unlink(temp_.c_str());
    if (mode_ == Mode::kNew) sys_->unlink(target_.c_str());
    buffer_.clear();
    old_.clear();
  }
  signals_.release();
}

// The writer is done, its file in place.
void TextWriter::finished() {
  buffer_.clear();
  old_.clear();
  if (dir_) dir_->noteWritten(shown_);
  signals_.release();
}

void TextWriter::fail(const char* action, int err) {
  discard();
  throw IoError(ioCodeFromErrno(err, true), action, shown_, std::strerror(err));
}

// Hands the buffer to the temporary file.
void TextWriter::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = sys_->write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("writing", errno);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void TextWriter::write(const std::string& text) {
  if (fd_ < 0) return;
  if (mode_ != Mode::kTemp) {
    // In place the whole text is written at the end in one call; beyond the limit it is not
    // held, and close() refuses.
    if (tooLarge_ || buffer_.size() + text.size() > kInPlaceLimit) {
      tooLarge_ = true;
      buffer_.clear();
      return;
    }
  }
  buffer_ += text;
  if (mode_ == Mode::kTemp && buffer_.size() >= kFlushAt) flush();
}

void TextWriter::close() {
  if (fd_ < 0) return;
  if (int code = dir_ ? DataDir::forced(dir_->writeFailures_, shown_) : 0) {
    discard();
    throw IoError(code, "writing", shown_, ioCodeText(code));
  }
  if (tooLarge_) {
    discard();
    throw IoError(iocode::kWriteFault, "writing", shown_, kTooLarge);
  }
  if (mode_ == Mode::kTemp) {
    closeTemp();
  } else {
    closeInPlace();
  }
}

void TextWriter::closeTemp() {
  flush();
  if (wantMode_ >= 0) sys_->fchmod(fd_, static_cast<mode_t>(wantMode_));
  if (!rawio::syncFile(*sys_, fd_)) fail("writing", errno);
  int fd = fd_;
  fd_ = -1;
  if (sys_->close(fd) != 0) {
    int err = errno;
    sys_->unlink(temp_.c_str());
    signals_.release();
    throw IoError(ioCodeFromErrno(err, true), "writing", shown_, std::strerror(err));
  }
  if (sys_->rename(temp_.c_str(), target_.c_str()) != 0) {
    int err = errno;
    sys_->unlink(temp_.c_str());
    signals_.release();
    throw IoError(ioCodeFromErrno(err, true), "writing", shown_, std::strerror(err));
  }
  // The new file is in place; flushing the directory makes the rename last. A failure here
  // changes nothing the program could report truly.
  const fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  int dfd = sys_->open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    sys_->fsync(dfd);
    sys_->close(dfd);
  }
  finished();
}

// In place (or a new file made directly): the new contents over the old in one call, flushed;
// on failure the old contents go back (or the new file is removed). Where the new text is
// shorter, a character 26 follows it, so that between the write and the cut the file reads
// as the new text and not as the new text with the old one's end after it.
void TextWriter::closeInPlace() {
  const SysCalls& sys = *sys_;
  const std::size_t size = buffer_.size();
  const bool shorter = mode_ == Mode::kInPlace && size < old_.size();
  if (shorter) buffer_ += '\x1a';
  bool ok = rawio::writeAllAt(sys, fd_, buffer_, 0);
  if (ok && shorter) ok = sys.ftruncate(fd_, static_cast<off_t>(size)) == 0;
  if (ok && wantMode_ >= 0) sys.fchmod(fd_, static_cast<mode_t>(wantMode_));
  if (ok) ok = rawio::syncFile(sys, fd_);
  if (ok) {
    // The data are on disk: a failing close changes nothing of that.
    sys.close(fd_);
    fd_ = -1;
    finished();
    return;
  }
  int err = errno;
  std::string detail = std::strerror(err);
  if (mode_ == Mode::kInPlace) {
    // The old text, ended by a character 26 while what follows it is still the new one's.
    const std::size_t oldSize = old_.size();
    if (size > oldSize) old_ += '\x1a';
    bool restored = rawio::writeAllAt(sys, fd_, old_, 0) &&
                    sys.ftruncate(fd_, static_cast<off_t>(oldSize)) == 0;
    if (restored) rawio::syncFile(sys, fd_);
    if (!restored) detail += "; the old contents could not be put back";
    if (dir_) dir_->noteWritten(shown_);
  }
  discard();
  throw IoError(ioCodeFromErrno(err, true), "writing", shown_, detail);
}

void replaceFile(const fs::path& path, const std::string& contents, const SysCalls& sys) {
  fs::path target = path;
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  TextWriter w;
  std::string error;
  int code = w.open(sys, target, path.string(), error);
  if (code != iocode::kOk) throw IoError(code, "creating", path.string(), error);
  w.write(contents);
  w.close();
}

}  // namespace lunaplan

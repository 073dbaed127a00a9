#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "files/datadir.h"
#include "files/outsidecopy.h"
#include "files/rawio.h"
#include "files/tempnames.h"

namespace lunaplan {

namespace fs = std::filesystem;

namespace {

// What the writer holds before it hands it to the system: large, so that a long book goes out
// in few calls.
constexpr std::size_t kFlushAt = 1 << 20;
constexpr const char* kTooLarge = "File too large to rewrite in place";
constexpr const char* kNotRegular = "Not a regular file";
// Temporary names tried before the writer gives up on making one.
constexpr int kNamesTried = 100;

// Gives the new file fd the owner and group of the file it replaces (st); false when that is
// not permitted, for a file of another user that this one may only write.
bool keepOwner(const SysCalls& sys, int fd, const struct stat& st) {
  struct stat made {};
  if (sys.fstat(fd, &made) != 0) return false;
  if (made.st_uid == st.st_uid && made.st_gid == st.st_gid) return true;
  return sys.fchown(fd, st.st_uid, st.st_gid) == 0;
}

// The directory a file lies in.
fs::path folderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// Closes a descriptor on every way out.
struct HeldOpen {
  const SysCalls& sys;
  int fd;
  ~HeldOpen() {
    if (fd >= 0) sys.close(fd);
  }
};

}  // namespace

int TextWriter::open(const SysCalls& sys, const fs::path& path, std::string shown,
                     std::string& error, bool replaceLink) {
  sys_ = &sys;
  target_ = path;
  shown_ = std::move(shown);
  signals_.hold();
  struct stat st {};
  bool exists = false;
  if (int code = lookAtTarget(st, exists, replaceLink, error)) return code;
  if (openTemporary(exists ? &st : nullptr)) return iocode::kOk;
  // No file can be made beside the target: write it in place.
  return exists ? openInPlace(st, error) : openNew(error);
}

int TextWriter::lookAtTarget(struct stat& st, bool& exists, bool replaceLink, std::string& error) {
  exists = sys_->stat(target_.c_str(), &st) == 0;
  struct stat lst {};
  if (replaceLink && ::lstat(target_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // The link is replaced by a file of its own; what it leads to is not this file.
    exists = false;
  }
  if (!exists) return iocode::kOk;
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegular;
    return iocode::kAccessDenied;
  }
  // The file must be writable, as it would have to be to be opened in place.
  if (sys_->access(target_.c_str(), W_OK) != 0) {
    int err = errno;
    error = std::strerror(err);
    return ioCodeFromErrno(err, true);
  }
  return iocode::kOk;
}

bool TextWriter::openTemporary(const struct stat* replaced) {
  const fs::path dir = folderOf(target_);
  for (int attempt = 0; attempt < kNamesTried; ++attempt) {
    temp_ = dir / temporaryName(target_.filename().string());
    fd_ =
        rawio::openFile(*sys_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        replaced ? 0600 : 0666);
    if (fd_ < 0 && errno == EEXIST) continue;
    if (fd_ < 0) break;
    mode_ = Mode::kTemp;
    // A replaced file keeps its owner and mode. Where the owner cannot be kept (the file is
    // another user's), renaming would take the file from its owner: write it in place.
    if (!replaced) return true;
    if (keepOwner(*sys_, fd_, *replaced)) {
      sys_->fchmod(fd_, replaced->st_mode & 07777);
      return true;
    }
    discard();
    signals_.hold();
    break;
  }
  temp_.clear();
  return false;
}

int TextWriter::openInPlace(const struct stat& st, std::string& error) {
  if (static_cast<std::size_t>(st.st_size) > kInPlaceLimit) {
    error = kTooLarge;
    return iocode::kWriteFault;
  }
  fd_ = rawio::openFile(*sys_, target_.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd_ < 0) {
    int err = errno;
    error = std::strerror(err);
    return ioCodeFromErrno(err, true);
  }
  mode_ = Mode::kInPlace;
  auto failed = [&](int code, std::string text) {
    discard();
    error = std::move(text);
    return code;
  };
  struct stat now {};
  if (sys_->fstat(fd_, &now) != 0) {
    int err = errno;
    return failed(ioCodeFromErrno(err, false), std::strerror(err));
  }
  if (!S_ISREG(now.st_mode)) return failed(iocode::kAccessDenied, kNotRegular);
  // The old contents, to be put back on failure.
  std::string chunk(kFlushAt, '\0');
  for (;;) {
    ssize_t n = sys_->pread(fd_, &chunk[0], chunk.size(), static_cast<off_t>(old_.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      return failed(ioCodeFromErrno(err, false), std::strerror(err));
    }
    if (n == 0) return iocode::kOk;
    old_.append(chunk, 0, static_cast<std::size_t>(n));
    // It grew since it was looked at.
    if (old_.size() > kInPlaceLimit) return failed(iocode::kWriteFault, kTooLarge);
  }
}

int TextWriter::openNew(std::string& error) {
  fd_ = rawio::openFile(*sys_, target_.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int err = errno;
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

void TextWriter::write(std::string_view text) {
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
  auto failed = [&](int err) {
    sys_->unlink(temp_.c_str());
    signals_.release();
    throw IoError(ioCodeFromErrno(err, true), "writing", shown_, std::strerror(err));
  };
  // An interrupted close has closed the file all the same, and its data are on disk.
  if (sys_->close(fd) != 0 && errno != EINTR) failed(errno);
  HeldOpen replaced{*sys_, openReplaced()};
  if (sys_->rename(temp_.c_str(), target_.c_str()) != 0) failed(errno);
  FileChanged changed(shown_);
  const bool changedMeanwhile = keepChangedOriginal(replaced.fd, changed);
  // The new file is in place; flushing the directory makes the rename last. A failure here
  // changes nothing the program could report truly.
  HeldOpen dir{*sys_, rawio::openFile(*sys_, folderOf(target_).c_str(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)};
  if (dir.fd >= 0) rawio::syncFile(*sys_, dir.fd);
  finished();
  if (changedMeanwhile) throw changed;
}

int TextWriter::openReplaced() {
  if (!dir_ || !DataDir::isWatched(shown_)) return -1;
  int fd = rawio::openFile(*sys_, target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  try {
    dir_->checkUnchanged(shown_);
    struct stat st {};
    if (fd >= 0 && sys_->fstat(fd, &st) == 0) dir_->checkOpened(shown_, st);
  } catch (const FileChanged&) {
    if (fd >= 0) sys_->close(fd);
    sys_->unlink(temp_.c_str());
    signals_.release();
    throw;
  }
  return fd;
}

bool TextWriter::keepChangedOriginal(int replaced, FileChanged& changed) {
  struct stat st {};
  if (replaced < 0 || sys_->fstat(replaced, &st) != 0 || dir_->isKnown(shown_, st)) return false;
  changed.written = true;
  const fs::path folder = folderOf(target_);
  try {
    const std::string name = keepOutsideCopy(*sys_, replaced, folder, shown_, std::time(nullptr));
    // Named as the user finds it: beside the book, or where a link led.
    std::error_code ec;
    changed.keptAs = fs::equivalent(folder, dir_->root(), ec) ? name : (folder / name).string();
  } catch (const IoError& e) {
    changed.keepError = e.detail;
  }
  return true;
}

// In place (or a new file made directly): the new contents over the old in one call, flushed;
// on failure the old contents go back (or the new file is removed). Where the new text is
// shorter, a character 26 follows it, so that between the write and the cut the file reads
// as the new text and not as the new text with the old one's end after it.
void TextWriter::closeInPlace() {
  const SysCalls& sys = *sys_;
  struct stat now {};
  if (mode_ == Mode::kInPlace && dir_ && sys.fstat(fd_, &now) == 0 && !dir_->isKnown(shown_, now)) {
    // Another program changed the file since it was opened: nothing is written over it.
    discard();
    throw FileChanged(shown_);
  }
  const std::size_t size = buffer_.size();
  const bool shorter = mode_ == Mode::kInPlace && size < old_.size();
  if (shorter) buffer_ += '\x1a';
  bool ok = rawio::writeAllAt(sys, fd_, buffer_, 0);
  if (ok && shorter) ok = rawio::truncateFile(sys, fd_, static_cast<off_t>(size));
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
                    rawio::truncateFile(sys, fd_, static_cast<off_t>(oldSize));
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

void writeOutput(const fs::path& path, const std::string& contents, const SysCalls& sys) {
  struct stat st {};
  if (sys.stat(path.c_str(), &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    return replaceFile(path, contents, sys);
  }
  const std::string shown = path.string();
  HeldOpen out{sys, rawio::openFile(sys, path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0)};
  if (out.fd < 0) {
    int err = errno;
    throw IoError(ioCodeFromErrno(err, true), "opening", shown, std::strerror(err));
  }
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = sys.write(out.fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      throw IoError(ioCodeFromErrno(err, true), "writing", shown, std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace lunaplan

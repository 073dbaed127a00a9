#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/datadir.h"
#include "files/rawio.h"

namespace lunaplan {

namespace {

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

TextReader::TextReader(const SysCalls& sys, int fd, std::string file, std::size_t maxLines,
                       std::size_t sizeHint)
    : sys_(&sys),
      fd_(fd),
      file_(std::move(file)),
      atEnd_(false),
      maxLines_(maxLines),
      // A small file is read in one piece of its own size: no more memory is touched.
      chunk_(std::min(kChunk, std::max<std::size_t>(4096, sizeHint + 1))) {}

TextReader TextReader::fromText(std::string text, std::size_t maxLines) {
  TextReader r;
  std::size_t mark = text.find('\x1a');
  if (mark != std::string::npos) text.resize(mark);
  r.buf_ = std::move(text);
  r.atEnd_ = r.buf_.empty();
  r.maxLines_ = maxLines;
  return r;
}

int TextReader::openFile(const std::filesystem::path& path, TextReader& reader, std::string& error,
                         const SysCalls& sys) {
  const int fd = rawio::openFile(sys, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    const int err = errno;
    error = std::strerror(err);
    return ioCodeFromErrno(err, false);
  }
  struct stat st {};
  if (sys.fstat(fd, &st) != 0) {
    const int err = errno;
    sys.close(fd);
    error = std::strerror(err);
    return ioCodeFromErrno(err, false);
  }
  if (!S_ISREG(st.st_mode)) {
    sys.close(fd);
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    return iocode::kAccessDenied;
  }
  reader = TextReader(sys, fd, path.string(), kNoLimit, static_cast<std::size_t>(st.st_size));
  return iocode::kOk;
}

TextReader::TextReader(TextReader&& o) noexcept {
  *this = std::move(o);
}

TextReader& TextReader::operator=(TextReader&& o) noexcept {
  if (this != &o) {
    release();
    sys_ = o.sys_;
    fd_ = o.fd_;
    file_ = std::move(o.file_);
    buf_ = std::move(o.buf_);
    pos_ = o.pos_;
    atEnd_ = o.atEnd_;
    maxLines_ = o.maxLines_;
    linesRead_ = o.linesRead_;
    chunk_ = o.chunk_;
    o.fd_ = -1;
    o.buf_.clear();
    o.pos_ = 0;
    o.atEnd_ = true;
  }
  return *this;
}

TextReader::~TextReader() {
  release();
}

void TextReader::release() const {
  if (fd_ >= 0) sys_->close(fd_);
  fd_ = -1;
}

// Pre: every byte of the buffer has been used.
bool TextReader::fill() const {
  if (atEnd_) return false;
  if (fd_ < 0) {
    atEnd_ = true;
    return false;
  }
  buf_.resize(chunk_);
  pos_ = 0;
  for (;;) {
    ssize_t n = sys_->read(fd_, &buf_[0], chunk_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      buf_.clear();
      atEnd_ = true;
      throw IoError(ioCodeFromErrno(err, false), "reading", file_, std::strerror(err));
    }
    buf_.resize(static_cast<std::size_t>(n));
    break;
  }
  std::size_t mark = buf_.find('\x1a');
  if (mark != std::string::npos) {
    // The text ends here: nothing after the mark is read.
    buf_.resize(mark);
    release();
  }
  if (buf_.empty()) {
    atEnd_ = true;
    return false;
  }
  return true;
}

bool TextReader::eof() const {
  if (linesRead_ >= maxLines_) return true;
  return pos_ >= buf_.size() && !fill();
}

std::string_view TextReader::readLineView() {
  if (eof()) return std::string_view();
  ++linesRead_;
  // Most lines lie whole in the buffer: the view is taken there.
  const char* begin = buf_.data() + pos_;
  const std::size_t avail = buf_.size() - pos_;
  if (const char* nl = static_cast<const char*>(std::memchr(begin, '\n', avail))) {
    std::size_t length = static_cast<std::size_t>(nl - begin);
    pos_ += length + 1;
    if (length > 0 && begin[length - 1] == '\r') --length;
    return std::string_view(begin, std::min(length, kMaxLine));
  }
  // A line across the end of the buffer is gathered, at most one character more than a line
  // may hold (to drop a CR that ends it), the rest skipped while it is read.
  line_.clear();
  std::size_t length = 0;  // of the whole line, also the part that is skipped
  char last = 0;
  bool ended = false;
  while (!ended) {
    if (pos_ >= buf_.size() && !fill()) break;
    const char* from = buf_.data() + pos_;
    const std::size_t left = buf_.size() - pos_;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', left));
    const std::size_t take = nl ? static_cast<std::size_t>(nl - from) : left;
    if (line_.size() <= kMaxLine) line_.append(from, std::min(take, kMaxLine + 1 - line_.size()));
    if (take > 0) last = from[take - 1];
    length += take;
    pos_ += take;
    if (nl) {
      ++pos_;
      ended = true;
    }
  }
  if (ended && last == '\r') --length;
  line_.resize(std::min(length, kMaxLine));
  return line_;
}

std::vector<std::string> splitDosText(const std::string& contents) {
  std::vector<std::string> lines;
  TextReader in = TextReader::fromText(contents);
  while (!in.eof()) lines.push_back(in.readLine());
  return lines;
}

}  // namespace lunaplan

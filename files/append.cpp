// Appending lines to a file of the data directory, in its steps: the file opened and looked at,
// the end of its text found (the first character 26, or the end of the file), what follows a
// mark kept in memory and cut away, the lines written through a descriptor opened with
// O_APPEND and flushed. O_APPEND makes each write land after whatever the file holds at that
// moment, so a line another program appends meanwhile is never written over; the program only
// notes that the file now holds more than it knows, so that its next write reports the change.
// A failure takes back what this append added, as far as nothing of another program follows it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/datadir.h"
#include "files/rawio.h"

namespace lunaplan {

namespace fs = std::filesystem;

namespace {

// The most of what follows a character 26 that is kept to be put back on failure; a larger
// rest is cut away for good (the file reads the same without it).
constexpr std::size_t kTailKept = 1 << 16;
constexpr std::size_t kChunk = 1 << 16;
// How often, and how far apart, the end of a text that ends inside a line is looked at.
constexpr int kLooks = 3;
constexpr useconds_t kSettleMicroseconds = 1000;

// The file being appended to and what was found in it; closed on every way out.
struct Appending {
  Appending(const SysCalls& s, std::string name) : sys(s), shown(std::move(name)) {}
  Appending(const Appending&) = delete;
  Appending& operator=(const Appending&) = delete;
  ~Appending() {
    if (fd >= 0) sys.close(fd);
  }
  [[noreturn]] void fail(const char* action, int err, bool writing) const {
    throw IoError(ioCodeFromErrno(err, writing), action, shown, std::strerror(err));
  }

  const SysCalls& sys;
  std::string shown;      // the file as reports name it
  int fd = -1;            // opened read-write, O_APPEND
  struct stat opened {};  // the file when it was opened
  off_t scanned = 0;      // the bytes looked at for the end of the text
  off_t cut = 0;          // where the text ends: the first character 26, or the end of the file
  bool marked = false;    // a character 26 ends the text
  char last = '\n';       // the last character of the text ('\n' when there is none)
  std::string tail;       // what followed the mark, when it was small enough to keep
};

// What the write of the new text did.
struct Written {
  std::size_t bytes = 0;  // of the new text, in the file
  off_t at = -1;          // where they begin; -1 when not known
  bool together = true;   // no other program's bytes came between them
  int err = 0;            // the failure, 0 for none
};

// Pre: fd is open. The file must be a regular file; notes what it is.
void lookAtOpened(Appending& a) {
  if (a.sys.fstat(a.fd, &a.opened) != 0) a.fail("opening", errno, false);
  if (!S_ISREG(a.opened.st_mode)) {
    throw IoError(iocode::kAccessDenied, "opening", a.shown,
                  S_ISDIR(a.opened.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
  }
}

// Looks at the bytes from a.scanned up to size for the first character 26: the text ends there.
// Nothing after the mark is read as text.
void findTextEnd(Appending& a, off_t size) {
  std::string chunk(kChunk, '\0');
  while (!a.marked && a.scanned < size) {
    ssize_t n = a.sys.pread(a.fd, &chunk[0], chunk.size(), a.scanned);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) a.fail("reading", errno, false);
    if (n == 0) break;
    const std::size_t got = static_cast<std::size_t>(n);
    const void* mark = std::memchr(chunk.data(), 26, got);
    const std::size_t before =
        mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - chunk.data()) : got;
    if (before > 0) a.last = chunk[before - 1];
    a.scanned += static_cast<off_t>(before);
    a.marked = mark != nullptr;
  }
  a.cut = a.scanned;
}

// Pre: findTextEnd found a mark. Keeps what follows it while it is small, then cuts the file at
// the mark: the file reads as before, and new lines can go at its end.
void cutAtMark(Appending& a, off_t size) {
  const off_t rest = size - a.cut;
  if (rest > 0 && rest <= static_cast<off_t>(kTailKept)) {
    a.tail.resize(static_cast<std::size_t>(rest));
    std::size_t done = 0;
    while (done < a.tail.size()) {
      ssize_t n =
          a.sys.pread(a.fd, &a.tail[done], a.tail.size() - done, a.cut + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) a.fail("reading", errno, false);
      if (n == 0) break;  // cut shorter meanwhile
      done += static_cast<std::size_t>(n);
    }
    a.tail.resize(done);
  }
  if (!rawio::truncateFile(a.sys, a.fd, a.cut)) a.fail("writing", errno, true);
  a.marked = false;
}

// Another program may be appending at this moment: the end of the text is looked for in what
// it added too, so that the new lines follow a line end there. A text that seems to end inside
// a line may be another program's write caught half done (a write across a page of the file
// shows in two steps): it is looked at again after a moment, and taken as it is only when it
// stays so. A text that ends with a line end needs no more: whatever is appended after it, the
// new lines land after that.
void catchUp(Appending& a) {
  for (int look = 1;; ++look) {
    struct stat now {};
    if (a.sys.fstat(a.fd, &now) != 0) return;
    if (now.st_size > a.scanned) {
      findTextEnd(a, now.st_size);
      // A mark of the other program's: what follows it is not read either.
      if (a.marked && !rawio::truncateFile(a.sys, a.fd, a.cut)) a.fail("writing", errno, true);
      a.marked = false;
    }
    if (a.last == '\n' || look == kLooks) return;
    ::usleep(kSettleMicroseconds);
  }
}

// The bytes to append: a line end when the text has none, then each line with CR LF.
std::string newText(const Appending& a, const std::vector<std::string>& lines) {
  std::string text;
  if (a.last != '\n') text = a.last == '\r' ? "\n" : "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Writes text at the end of the file, wherever it is now.
Written appendText(Appending& a, const std::string& text) {
  Written w;
  while (w.bytes < text.size()) {
    ssize_t n = a.sys.write(a.fd, text.data() + w.bytes, text.size() - w.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      w.err = errno;
      break;
    }
    w.bytes += static_cast<std::size_t>(n);
    // The offset of an O_APPEND descriptor is the end of what it wrote last.
    const off_t end = a.sys.lseek(a.fd, 0, SEEK_CUR);
    if (end < 0) {
      w.together = false;
    } else if (w.at < 0 && w.together) {
      w.at = end - static_cast<off_t>(w.bytes);
    } else if (end != w.at + static_cast<off_t>(w.bytes)) {
      w.together = false;
    }
  }
  return w;
}

// Pre: the write or its flush failed. Takes the new text back where it is the last thing in
// the file: the old rest (or a mark) written where it begins, then the file cut after that, so
// that once the mark is there the file reads as before even if the cut fails. True when the new
// text is surely not in the file (as read).
bool takeBack(Appending& a, const Written& w) {
  if (w.bytes == 0 && a.tail.empty()) return true;
  struct stat now {};
  if (a.sys.fstat(a.fd, &now) != 0) return w.bytes == 0;
  off_t start = w.bytes == 0 ? now.st_size : w.at;
  if (w.bytes > 0 &&
      (!w.together || w.at < 0 || now.st_size != w.at + static_cast<off_t>(w.bytes))) {
    return false;  // another program's bytes follow: they stay, and so does the new text
  }
  // Positional writes need the descriptor without O_APPEND.
  const int flags = a.sys.fcntl(a.fd, F_GETFL, 0);
  if (flags < 0 || a.sys.fcntl(a.fd, F_SETFL, flags & ~O_APPEND) != 0) {
    return w.bytes == 0 || rawio::truncateFile(a.sys, a.fd, start);
  }
  const std::string back = a.tail.empty() ? std::string(1, '\x1a') : a.tail;
  if (!rawio::writeAllAt(a.sys, a.fd, back, start)) return w.bytes == 0;
  rawio::truncateFile(a.sys, a.fd, start + static_cast<off_t>(a.tail.size()));
  rawio::syncFile(a.sys, a.fd);
  return true;
}

}  // namespace

void DataDir::append(const std::string& name, const std::vector<std::string>& lines) {
  const std::string shown = upper(name);
  checkUnchanged(name);
  SignalHold signals;
  signals.hold();
  const fs::path path = resolve(name);
  Appending a(*sys_, shown);
  const int noLink = mayBeLink(name) ? 0 : O_NOFOLLOW;
  a.fd =
      rawio::openFile(*sys_, path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC | noLink, 0);
  if (a.fd < 0 && errno == ENOENT) return appendToMissing(name, path, lines);
  if (a.fd < 0) a.fail("opening", errno, true);
  lookAtOpened(a);
  checkOpened(name, a.opened);
  findTextEnd(a, a.opened.st_size);
  if (a.marked) cutAtMark(a, a.opened.st_size);
  const off_t knownEnd = a.cut;
  catchUp(a);
  Written w = appendText(a, newText(a, lines));
  if (w.err == 0 && !rawio::syncFile(*sys_, a.fd)) w.err = errno;
  if (w.err != 0) {
    const int err = w.err;
    const bool gone = takeBack(a, w);
    noteWritten(name);
    std::string detail = std::strerror(err);
    if (!gone) {
      detail += lines.size() == 1 ? "; the new line may be in the file all the same"
                                  : "; the new lines may be in the file all the same";
    }
    throw IoError(ioCodeFromErrno(err, true), "writing", shown, detail);
  }
  // The new text right after the old one: the file is what the program knows. Anything else
  // (another program appended first, or between) stays for the next write to report.
  struct stat now {};
  const bool known = w.together && w.at == knownEnd && sys_->fstat(a.fd, &now) == 0 &&
                     now.st_size == w.at + static_cast<off_t>(w.bytes);
  if (known) noteOpened(name, now);
}

void DataDir::appendToMissing(const std::string& name, const fs::path& path,
                              const std::vector<std::string>& lines) {
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    throw IoError(iocode::kPathNotFound, "opening", upper(name), "Symbolic link to a missing file");
  }
  // A new file is made whole beside its name and put in place in one step, so that it is
  // never there empty or half written.
  TextWriter w;
  int code = create(name, w);
  if (code != iocode::kOk) throw IoError(code, "creating", upper(name), lastError_);
  for (const auto& line : lines) w.writeLine(line);
  w.close();
}

}  // namespace lunaplan

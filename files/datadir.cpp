/*
 * Maps the names of one data directory to real paths, opens its files through readers and writers,
 * and keeps stamps of the watched files to notice changes made by others. Opening a watched file
 * for reading records its stamp, or its absence, and create compares that with what the name
 * stands for now before it opens a writer. Failures to open come back as result codes with the
 * system's text in lastError_, while a changed file is reported by throwing FileChanged.
 */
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
    // The direction counts only here: EIO becomes 100 when reading and 101 when writing.
    default:
      return writing ? iocode::kWriteFault : iocode::kReadFault;
  }
}

// The base class is initialized first, so the message is complete before the texts are moved into
// the fields.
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

// Two absent stamps are equal whatever their other fields hold. The inode tells a file renamed
// into place from the one it replaced, even at equal size and time.
bool FileStamp::operator==(const FileStamp& o) const {
  if (present != o.present) return false;
  if (!present) return true;
  return linkDevice == o.linkDevice && linkInode == o.linkInode && device == o.device &&
         inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
}

std::string DataDir::upper(const std::string& name) {
  std::string out = name;
  // std::toupper is undefined for negative values, which a plain char above 127 can be, hence the
  // cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

DataDir::DataDir(fs::path root) : root_(std::move(root)) {}

// The exact spelling wins without a scan. Otherwise the lowest matching entry in byte order is
// taken, so the choice does not depend on the order the directory lists them: with Sched.lpd and
// sched.lpd present, SCHED.LPD gives Sched.lpd. An error ends the scan with what was found so far.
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

namespace {

// What the name itself is (the link where it is one), or nothing present.
FileStamp nameStamp(const fs::path& path) {
  FileStamp stamp;
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) != 0) return stamp;
  stamp.present = true;
  stamp.linkDevice = lst.st_dev;
  stamp.linkInode = lst.st_ino;
  return stamp;
}

}  // namespace

FileStamp DataDir::stampOf(const std::string& name) const {
  const fs::path path = resolve(name);
  FileStamp stamp = nameStamp(path);
  if (!stamp.present) return stamp;
  struct stat st {};
  // When this fails, as for a link that leads nowhere, the stamp stays present with zeros for the
  // file, so it equals neither an absent name nor the file the link once led to.
  if (sys_->stat(path.c_str(), &st) == 0) takeFileIdentity(stamp, st);
  return stamp;
}

void DataDir::noteStamp(const std::string& name, const FileStamp& stamp) const {
  if (isWatched(name)) stamps_[upper(name)] = stamp;
}

void DataDir::noteWritten(const std::string& name) const {
  if (isWatched(name)) stamps_[upper(name)] = stampOf(name);
}

void DataDir::noteOpened(const std::string& name, const struct stat& st) const {
  if (isWatched(name)) noteOpened(name, resolve(name), st);
}

void DataDir::noteOpened(const std::string& name, const fs::path& path,
                         const struct stat& st) const {
  if (!isWatched(name)) return;
  // The file's identity is the open file's; of the name only the link is looked up.
  FileStamp stamp = nameStamp(path);
  takeFileIdentity(stamp, st);
  noteStamp(name, stamp);
}

bool DataDir::isKnown(const std::string& name, const struct stat& st) const {
  if (!isWatched(name)) return true;
  auto it = stamps_.find(upper(name));
  if (it == stamps_.end()) return true;
  const FileStamp& known = it->second;
  // A file that was not there is told from one made since by its name (checkUnchanged).
  FileStamp now = known;
  // The presence and link fields are copied from the known stamp, so the comparison rests on
  // device, inode, size and time alone. A name noted as absent compares equal here whatever st
  // holds.
  takeFileIdentity(now, st);
  return now == known;
}

void DataDir::checkOpened(const std::string& name, const struct stat& st) const {
  if (!isKnown(name, st)) throw FileChanged(upper(name));
}

void DataDir::checkUnchanged(const std::string& name) const {
  if (!isWatched(name)) return;
  auto it = stamps_.find(upper(name));
  if (it == stamps_.end()) return;
  if (!(stampOf(name) == it->second)) throw FileChanged(upper(name));
}

namespace {

constexpr const char* kNotRegular = "Not a regular file";

}  // namespace

int DataDir::openRead(const std::string& name, TextReader& reader, std::size_t maxLines) const {
  const fs::path path = resolve(name);
  const int noLink = mayBeLink(name) ? 0 : O_NOFOLLOW;
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer. The kind is checked
  // afterwards on the descriptor, so the check concerns the very file that will be read.
  int fd = rawio::openFile(*sys_, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noLink, 0);
  if (fd < 0) {
    // Saved at once, since the calls below may change errno.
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
    // Absence is noted too, so that a later create finds out when another program has made the
    // file meanwhile.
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
  // Noted before any line is read, from the open descriptor, so a change made during the reading
  // differs from the stamp at the next write.
  noteOpened(name, path, st);
  reader = TextReader(*sys_, fd, upper(name), maxLines, static_cast<std::size_t>(st.st_size));
  return iocode::kOk;
}

fs::path DataDir::writeTarget(const std::string& name) const {
  fs::path target = resolve(name);
  std::error_code ec;
  if (mayBeLink(name) && fs::is_symlink(target, ec)) {
    // A rename onto the link would replace the link itself, so the path it leads to is used; if
    // that cannot be worked out, the link's own path stays.
    fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  return target;
}

int DataDir::create(const std::string& name, TextWriter& writer) {
  checkUnchanged(name);
  // Opened as a local writer, so the caller's writer is left untouched when opening fails.
  TextWriter w;
  int code = w.open(*sys_, writeTarget(name), upper(name), lastError_, !mayBeLink(name));
  if (code != iocode::kOk) return code;
  // The writer holds a plain pointer to this DataDir, which must therefore outlive it.
  w.dir_ = this;
  writer = std::move(w);
  return iocode::kOk;
}

void DataDir::rewrite(const std::string& name, const std::vector<std::string>& lines) {
  TextWriter w;
  int code = create(name, w);
  if (code != iocode::kOk) throw IoError(code, "creating", upper(name), lastError_);
  // If a line fails to be written, w is destroyed unclosed and the old file stays. An empty list
  // gives an empty file.
  for (const auto& line : lines) w.writeLine(line);
  w.close();
}

int DataDir::createEmpty(const std::string& name) {
  TextWriter w;
  int code = create(name, w);
  if (code != iocode::kOk) return code;
  // Only IoError is turned into a code; a FileChanged from create or close goes on to the caller.
  try {
    w.close();
  } catch (const IoError& e) {
    lastError_ = e.detail;
    return e.code;
  }
  return iocode::kOk;
}

}  // namespace lunaplan

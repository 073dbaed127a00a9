// DOS-style text files in one data directory: names matched without regard to case, lines
// ended by CR LF (a bare LF is read too), character 26 as the end of the text, lines of at
// most 255 characters, whole-file rewrites that never leave a truncated file, and failures
// carried as the DOS I/O result codes the program reports.
//
// Every system call goes through the DataDir's SysCalls table (files/syscalls.h), which a
// test replaces to make any single call fail.
//
// Only regular files are read or written: a FIFO, a device or a directory under one of the
// names is refused with result code 5 (opened without blocking, then checked), so no file can
// stall the program or feed it without end.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/signalhold.h"
#include "files/syscalls.h"

namespace lunaplan {

namespace iocode {
constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kReadFault = 100;
constexpr int kWriteFault = 101;
constexpr int kWriteProtected = 150;
constexpr int kDriveNotReady = 152;
}  // namespace iocode

// The DOS result code for an errno value.
int ioCodeFromErrno(int err, bool writing);

// A fatal input/output failure: the program ends with the code as its exit code.
struct IoError : std::runtime_error {
  IoError(int code, std::string action, std::string file, std::string detail);
  int code;
  std::string action;  // "reading", "writing", "creating", ...
  std::string file;    // the file that failed, as the user knows it
  std::string detail;  // the system's text for the failure
  // "I/O error 101 writing SCHED.LPD: No space left on device"
  std::string report() const;
};

// A file the program read (or last wrote) was changed by another program since. Found before a
// write (written false): the file was left as the other program made it, and nothing was
// written. Found only after the rename that put the program's own version in place (written
// true): the other program's version is kept beside it, in the file keptAs (empty, and
// keepError saying why, when even that could not be written).
struct FileChanged : std::runtime_error {
  explicit FileChanged(std::string name);
  std::string file;  // the file's name, as the user knows it
  bool written = false;
  std::string keptAs;     // a name in the directory of the file
  std::string keepError;  // the system's text, when no copy could be kept
};

// What identifies a file as the one read or written: the name (a link or not), the file it
// leads to, its size and its time of change. Absent: there was no file under the name.
struct FileStamp {
  bool present = false;
  dev_t linkDevice = 0;
  ino_t linkInode = 0;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const FileStamp& o) const;
};

// The lines of a text file, read as a stream in large chunks: CR LF or LF ends a line, the
// first character 26 ends the text, and a line longer than 255 characters gives its first
// 255 (the rest is skipped while reading, so no line is ever held whole). A reader may be
// bounded to a number of lines; past them it is at its end.
class TextReader {
 public:
  static constexpr std::size_t kMaxLine = 255;
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  TextReader() = default;
  // Reads the lines of text held in memory, as a file of these bytes would read.
  static TextReader fromText(std::string text, std::size_t maxLines = kNoLimit);
  // Opens a text file at an exact path (one given on the command line, outside the data
  // directory's names), following links: the result code, and on success the reader; on
  // failure the system's text in error. Anything but a regular file gives 5, as openRead does.
  static int openFile(const std::filesystem::path& path, TextReader& reader, std::string& error,
                      const SysCalls& sys = SysCalls::real());
  TextReader(TextReader&& o) noexcept;
  TextReader& operator=(TextReader&& o) noexcept;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // True when no line is left. A read failure on the way throws IoError.
  bool eof() const;
  // The next line, or an empty text at the end. A read failure throws IoError.
  std::string readLine() { return std::string(readLineView()); }
  // The same line as a view, valid until the next read: no copy is made of a line that lies
  // whole in the reader's buffer (for copying many lines fast).
  std::string_view readLineView();
  // For copying many lines unchanged: the next lines that lie whole in the buffer, each ended by
  // CR LF, no longer than a line may be and accepted by keep (called with the line without its
  // CR LF), as their bytes in the file, counted as read; empty when the next line is not such
  // (readLineView reads it then). Valid until the next read.
  template <class Keep>
  std::string_view readPlainLines(Keep keep);
  // Bounds the reader to n lines in all (those read already included).
  void setMaxLines(std::size_t n) { maxLines_ = n; }
  std::size_t linesRead() const { return linesRead_; }

 private:
  friend class DataDir;
  TextReader(const SysCalls& sys, int fd, std::string file, std::size_t maxLines,
             std::size_t sizeHint);
  bool fill() const;  // more bytes in the buffer; false at the end of the file
  void release() const;

  const SysCalls* sys_ = nullptr;
  mutable int fd_ = -1;  // closed as soon as the end of the text is read
  std::string file_;
  mutable std::string buf_;
  mutable std::size_t pos_ = 0;
  mutable bool atEnd_ = true;  // no byte left: end of file or character 26 reached
  std::string line_;           // a line that did not lie whole in the buffer
  std::size_t maxLines_ = kNoLimit;
  std::size_t linesRead_ = 0;
  std::size_t chunk_ = 0;  // bytes read at a time
};

template <class Keep>
std::string_view TextReader::readPlainLines(Keep keep) {
  if (eof()) return std::string_view();
  const char* begin = buf_.data() + pos_;
  const char* const end = buf_.data() + buf_.size();
  const char* at = begin;
  while (at < end && linesRead_ < maxLines_) {
    const char* nl =
        static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!nl || nl == at || nl[-1] != '\r') break;
    const std::string_view line(at, static_cast<std::size_t>(nl - 1 - at));
    if (line.size() > kMaxLine || !keep(line)) break;
    at = nl + 1;
    ++linesRead_;
  }
  pos_ += static_cast<std::size_t>(at - begin);
  return std::string_view(begin, static_cast<std::size_t>(at - begin));
}

// Splits file contents into lines by the rules of TextReader.
std::vector<std::string> splitDosText(const std::string& contents);

class DataDir;

// A file being written anew; lines go to a fresh temporary file beside it, and close() puts it
// in place in one rename, so a failure on the way leaves the old file as it was:
// - The temporary name is ".NAME.lunaplan-tmp-xxxxxx" (xxxxxx random; files/tempnames.h),
//   created with O_CREAT | O_EXCL | O_NOFOLLOW, so a link or file planted under a name is never
//   written through; a name that exists is never reused.
// - The data are flushed to disk (fsync) before the rename; a replaced file keeps its mode, a
//   new file gets 0666 less the umask.
// - When no file can be created beside the target (a directory the user may not write, the
//   file in it writable), an existing file is rewritten in place: its old contents are kept in
//   memory, the new ones written over them in one call, followed by a character 26 when they
//   are shorter (so that the file reads as the new text before it is cut to its new length),
//   and flushed; on any failure the old contents are written back. Old and new contents are
//   both held in memory there, so a file larger than kInPlaceLimit is not rewritten in place
//   (I/O error 101, the file as it was). A file that did not exist is then created directly,
//   and removed again on failure. Only when both ways fail is the failure reported.
// - A target that is a symbolic link is replaced where it really lies (the link stays) for
//   the files a user may keep elsewhere (DataDir::mayBeLink); for every other file the link
//   itself is replaced by the new file, and what it pointed to is never written.
// - SIGHUP, SIGINT, SIGQUIT and SIGTERM are held back from open to close (SignalHold), so a
//   signal never leaves a torn file or a temporary one.
// - Reports name the target as the user knows it, never the temporary file.
// - A file the data directory watches (DataDir::isWatched) is checked once more just before the
//   rename (or the write in place), and nothing is written when another program changed it
//   (FileChanged). The file replaced is held open across the rename: a change that came between
//   that check and the rename is found there, and its text kept beside the file
//   (files/outsidecopy.h; FileChanged with written set).
// A writer never closed (destroyed, or moved over) removes what it made and changes nothing.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(TextWriter&& o) noexcept;
  TextWriter& operator=(TextWriter&& o) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // The most an in-place rewrite holds of either the old or the new contents.
  static constexpr std::size_t kInPlaceLimit = 4u << 20;

  void write(std::string_view text);
  void writeLine(std::string_view text) {
    write(text);
    write("\r\n");
  }
  // The permissions the file gets (instead of the old file's, or 0666 less the umask).
  void setMode(mode_t mode) { wantMode_ = static_cast<int>(mode & 07777); }
  // Puts the new contents in place; throws IoError (naming the file that failed) when the old
  // contents are still there.
  void close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  friend class DataDir;
  friend void replaceFile(const std::filesystem::path&, const std::string&, const SysCalls&);
  enum class Mode { kTemp, kInPlace, kNew };

  // Opens the writer for the file at path, named shown in reports: the result code, and on
  // failure the system's text in error.
  // With replaceLink, a symbolic link at path is replaced, not followed.
  int open(const SysCalls& sys, const std::filesystem::path& path, std::string shown,
           std::string& error, bool replaceLink = false);
  // The steps of open: the target looked at (a regular file that may be written, or none), a
  // temporary file made beside it, or else the target opened to be written in place, or made.
  int lookAtTarget(struct stat& st, bool& exists, bool replaceLink, std::string& error);
  bool openTemporary(const struct stat* replaced);
  int openInPlace(const struct stat& st, std::string& error);
  int openNew(std::string& error);
  // Pre: the temporary file is written and closed. The file it replaces, open (-1 when it is
  // not watched, or not there); throws FileChanged, removing the temporary file, when another
  // program changed it.
  int openReplaced();
  // Pre: the rename is done, replaced is the old file still open. Keeps the old file's text
  // beside it when another program changed it before the rename; false when it did not.
  bool keepChangedOriginal(int replaced, FileChanged& changed);
  void flush();
  void discard();
  void closeTemp();
  void closeInPlace();
  void finished();
  [[noreturn]] void fail(const char* action, int err);

  const SysCalls* sys_ = nullptr;
  Mode mode_ = Mode::kTemp;
  int fd_ = -1;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string shown_;      // the target as reports name it
  std::string buffer_;     // written, not yet handed to the system
  std::string old_;        // in place: the old contents
  bool tooLarge_ = false;  // in place: more than kInPlaceLimit written
  int wantMode_ = -1;      // setMode's permissions, or -1
  const DataDir* dir_ = nullptr;
  SignalHold signals_;
};

// Replaces the file at path (anywhere, not only in a data directory) with contents, exactly as
// TextWriter does: fresh unique temporary name in the same directory, fsync, rename, mode
// kept or 0666 less the umask, in-place fallback. Throws IoError naming path (or its
// temporary file) on failure; the old file is then as it was.
void replaceFile(const std::filesystem::path& path, const std::string& contents,
                 const SysCalls& sys = SysCalls::real());

// Writes contents to an output a user names (calendar -o FILE): a regular file, or a name that
// is not there yet, is replaced as replaceFile does; a character device or a FIFO (/dev/null, a
// terminal, a pipe) is written straight through as it stands. A directory or any other kind of
// file is refused (IoError, result code 5).
void writeOutput(const std::filesystem::path& path, const std::string& contents,
                 const SysCalls& sys = SysCalls::real());

class DataDir {
 public:
  explicit DataDir(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The system calls this directory's files are handled with (the real ones by default).
  void setSysCalls(const SysCalls& sys) { sys_ = &sys; }
  const SysCalls& sys() const { return *sys_; }

  // The path of a file of the directory: an existing file whose name equals name without
  // regard to case, else the path of a new file with the name in capitals.
  std::filesystem::path resolve(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Opens a file for reading: the result code, and on success the reader, which streams the
  // file and gives at most maxLines lines. Anything but a regular file gives 5.
  int openRead(const std::string& name, TextReader& reader,
               std::size_t maxLines = TextReader::kNoLimit) const;

  // Creates (or replaces) a file for writing; the result code, and on success the writer.
  int create(const std::string& name, TextWriter& writer);
  // Writes a whole file anew, each line ended by CR LF; failures are fatal (IoError).
  void rewrite(const std::string& name, const std::vector<std::string>& lines);
  // Creates an empty file; the result code.
  int createEmpty(const std::string& name);
  // Appends lines to a file (a missing one is created whole, as create() makes files). The
  // first character 26 and everything after it is removed, wherever it stands, since a reader
  // never sees past it; then a line end is added when the text does not end with one. At every
  // moment the file reads as its old text or the old text with all the new lines: over an old
  // rest the lines are written followed by a character 26 and the file is cut after them (a
  // rest too large to keep in memory is cut away first). A failure puts the old end back
  // before it is reported (IoError); when even that fails, the report says that the new lines
  // may be in the file. Terminating signals are held back meanwhile.
  // The lines go through a descriptor opened with O_APPEND, so they land after whatever the
  // file holds when they are written: a line another program appends meanwhile is never written
  // over, and the file is then known to hold more than this program read (the next write of it
  // reports the change).
  void append(const std::string& name, const std::vector<std::string>& lines);

  static std::string upper(const std::string& name);
  // The system's text for the last open or create that failed.
  const std::string& lastError() const { return lastError_; }

  // SCHED.LPD, INDEX.LPD and EME.PCH may be symbolic links a user made (a book kept on
  // another drive): they are read and written where the link leads; so is EME.HOR read,
  // which the program never writes. Every other name is
  // never written through a link (a link there is replaced by a file of its own) and never
  // read through one.
  static bool mayBeLink(const std::string& name);

  // The files another program could change under this one: SCHED.LPD, INDEX.LPD and EME.PCH.
  // Each read or write of one of them notes what the file is (FileStamp); each later write
  // first checks that it is still that file and throws FileChanged, writing nothing, when
  // another program changed, replaced, created or removed it meanwhile. A file never read or
  // written by this DataDir is written without the check.
  static bool isWatched(const std::string& name);
  // What the name stands for now.
  FileStamp stampOf(const std::string& name) const;
  // Notes the file under name as the one this program knows (after a read or a write).
  void noteWritten(const std::string& name) const;
  // Throws FileChanged when the file under name is no longer the one last noted.
  void checkUnchanged(const std::string& name) const;
  // Forgets what was noted (the next read notes it again).
  void forgetStamps() const { stamps_.clear(); }

 private:
  friend class TextWriter;
  void noteStamp(const std::string& name, const FileStamp& stamp) const;
  // Notes the file under name as the open file st (its name as it stands now).
  void noteOpened(const std::string& name, const struct stat& st) const;
  // The same, where the name has been looked up as path already.
  void noteOpened(const std::string& name, const std::filesystem::path& path,
                  const struct stat& st) const;
  // True unless a file was noted under name and st is not that file as it was then.
  bool isKnown(const std::string& name, const struct stat& st) const;
  // Throws FileChanged when !isKnown(name, st): the file opened is not the one last noted.
  void checkOpened(const std::string& name, const struct stat& st) const;
  void appendToMissing(const std::string& name, const std::filesystem::path& path,
                       const std::vector<std::string>& lines);
  // The file to write for name: a symbolic link is followed to the file it points to.
  std::filesystem::path writeTarget(const std::string& name) const;

  std::filesystem::path root_;
  const SysCalls* sys_ = &SysCalls::real();
  mutable std::string lastError_;  // the system's text for the last failed open or create
  mutable std::map<std::string, FileStamp> stamps_;  // by name in capitals
};

}  // namespace lunaplan

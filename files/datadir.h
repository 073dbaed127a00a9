// DOS-style text files in one data directory: names matched without regard to case, lines
// ended by CR LF (a bare LF is read too), character 26 as the end of the text, lines of at
// most 255 characters, whole-file rewrites that never leave a truncated file, and failures
// carried as the DOS I/O result codes the program reports.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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
  std::string file;
  std::string detail;  // the system's text for the failure
  // "I/O error 101 writing SCHED.LPD: No space left on device"
  std::string report() const;
};

// Lines of a text file read whole, taken one at a time.
class TextReader {
 public:
  TextReader() = default;
  explicit TextReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool eof() const { return next_ >= lines_.size(); }
  // The next line, or an empty text at the end.
  std::string readLine() { return eof() ? std::string() : lines_[next_++]; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Splits file contents into lines: CR LF or LF ends a line, the first character 26 ends the
// text, and a line longer than 255 characters keeps its first 255.
std::vector<std::string> splitDosText(const std::string& contents);

class DataDir;

// A file being written anew. Lines go to a temporary file beside it; close() puts it in place
// in one step, so a failure on the way leaves the old file as it was.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(TextWriter&& o) noexcept;
  TextWriter& operator=(TextWriter&& o) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();  // a writer never closed removes its temporary file

  void write(const std::string& text);
  void writeLine(const std::string& text) { write(text + "\r\n"); }
  void close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  friend class DataDir;
  void fail(const char* action, int err);
  int fd_ = -1;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  const DataDir* dir_ = nullptr;
};

class DataDir {
 public:
  explicit DataDir(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The path of a file of the directory: an existing file whose name equals name without
  // regard to case, else the path of a new file with the name in capitals.
  std::filesystem::path resolve(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Opens a file for reading: the result code, and on success its lines in reader.
  int openRead(const std::string& name, TextReader& reader) const;

  // Creates (or replaces) a file for writing; the result code, and on success the writer.
  int create(const std::string& name, TextWriter& writer) const;
  // Writes a whole file anew; failures are fatal.
  void rewrite(const std::string& name, const std::vector<std::string>& lines) const;
  // Creates an empty file; the result code.
  int createEmpty(const std::string& name) const;
  // Appends lines to a file, first removing a character 26 within its last 128 bytes and
  // everything after it; failures are fatal.
  void append(const std::string& name, const std::vector<std::string>& lines) const;

  // Tests make opening or writing a file fail with the given result code, as a drive would.
  void failOpen(const std::string& name, int code) { openFailures_[upper(name)] = code; }
  void failWrite(const std::string& name, int code) { writeFailures_[upper(name)] = code; }

  static std::string upper(const std::string& name);
  // The system's text for the last open or create that failed.
  const std::string& lastError() const { return lastError_; }

 private:
  friend class TextWriter;
  static int forced(const std::map<std::string, int>& failures, const std::string& name);

  std::filesystem::path root_;
  std::map<std::string, int> openFailures_;
  std::map<std::string, int> writeFailures_;
  mutable std::string lastError_;  // the system's text for the last failed open or create
};

// A short text for a result code, for reports where the system gave none.
std::string ioCodeText(int code);

}  // namespace lunaplan

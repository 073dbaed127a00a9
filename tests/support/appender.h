// Another program appending to a file while a test writes it: a child process that appends a
// numbered line through its own O_APPEND descriptor every `pause` microseconds until it is told
// to stop (or has written `most` lines), as a logger or a second tool on the same book would.
// Its lines are ",OUT000000,...", ",OUT000001,...", and so on: longer than a schedule line of
// the tests, so that a line written over shows as a torn remnant, and without Stat A, so that
// the book passes over them and never fills with them.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace lunaplan::test {

class Appender {
 public:
  // The nth line the appender writes, without its line end.
  static std::string line(long n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, ",OUT%06ld,QX8YYY,1,1,0000,,,,note here 40,", n);
    return buf;
  }

  Appender(const std::filesystem::path& file, long pauseMicroseconds, long most = -1) {
    if (::pipe(stop_) != 0 || ::pipe(count_) != 0) return;
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::fcntl(stop_[0], F_SETFL, O_NONBLOCK);
    long n = 0;
    char c;
    while (::read(stop_[0], &c, 1) < 0 && n != most) {
      int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      const std::string text = line(n) + "\r\n";
      if (fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
        ++n;
      }
      if (fd >= 0) ::close(fd);
      ::usleep(static_cast<useconds_t>(pauseMicroseconds));
    }
    // Told to stop, if it is not yet.
    if (n == most) {
      ::fcntl(stop_[0], F_SETFL, 0);
      if (::read(stop_[0], &c, 1) < 0) _exit(1);
    }
    if (::write(count_[1], &n, sizeof n) != sizeof n) _exit(1);
    _exit(0);
  }
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;
  ~Appender() { stop(); }

  // Stops the appender; the number of lines it wrote.
  long stop() {
    if (pid_ <= 0) return written_;
    if (::write(stop_[1], "x", 1) == 1) {
      if (::read(count_[0], &written_, sizeof written_) != sizeof written_) written_ = -1;
    }
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    for (int fd : {stop_[0], stop_[1], count_[0], count_[1]}) ::close(fd);
    return written_;
  }

 private:
  pid_t pid_ = -1;
  int stop_[2] = {-1, -1};
  int count_[2] = {-1, -1};
  long written_ = 0;
};

// Checks the lines of a file written by the test and an Appender: the appender's lines all
// there, whole and in their order, the test's own lines (ours) each there once, and nothing
// else. The text of the first failure, "" when the file is right.
inline std::string checkRacedLines(const std::vector<std::string>& lines, long appended,
                                   const std::vector<std::string>& ours,
                                   const std::vector<std::string>& before = {}) {
  long next = 0;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (i < before.size()) {
      if (l != before[i]) return "line " + std::to_string(i + 1) + " of the old book: " + l;
      continue;
    }
    if (l == Appender::line(next)) {
      ++next;
      continue;
    }
    bool own = false;
    for (const std::string& o : ours) own = own || l == o;
    if (!own) return "a line neither wrote, or torn: \"" + l + "\"";
    for (const std::string& s : seen) {
      if (s == l) return "twice: " + l;
    }
    seen.push_back(l);
  }
  if (next != appended) {
    return "the other program wrote " + std::to_string(appended) + " lines, " +
           std::to_string(next) + " are there in order";
  }
  if (seen.size() != ours.size()) {
    return std::to_string(ours.size()) + " lines added, " + std::to_string(seen.size()) +
           " are there";
  }
  return "";
}

}  // namespace lunaplan::test

// A system-call table for tests: it counts the calls of every kind the file layer makes and
// makes one chosen call (the Nth of its kind) fail with a chosen errno, as a disk would. It
// can also stand for a directory the user may not write: no file can be created, renamed or
// removed in it, while its existing files can still be opened and written.
//
//   FaultInjector::reset();                          // count only
//   FaultInjector::failAt(Call::kWrite, 2, ENOSPC);  // the second write fails
//   FaultInjector::reset(true);                      // a directory that cannot be written,
//   FaultInjector::addFault(Call::kFsync, 1, EIO);   // and its first fsync fails
//   dir.setSysCalls(FaultInjector::table());
//
// It can also raise a signal just before the Nth system call of any kind (counted from the
// last reset, whatever the faults): a kill between two calls, at a chosen point.
//
//   FaultInjector::reset();
//   FaultInjector::signalBefore(5, SIGKILL);         // dies before its fifth call
//
// And it can act as another program would at a chosen moment: just before the Nth call of a
// kind, a function runs (an outside append, say) and the call then goes on as usual.
//
//   FaultInjector::runBefore(Call::kRename, 1, [&] { appendOutside(); });
//
// And it can stand for one file that a drive will not open or write, whatever the order of the
// calls: every open of the file fails, or every read, write or fsync of a descriptor opened on
// it (or on a temporary file beside it, ".NAME.lunaplan-tmp-xxxxxx").
//
//   FaultInjector::failFile("EME.BAK", Call::kWrite, ENOSPC);
//
// The state is one per test process (gtest runs every test in a process of its own here).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/syscalls.h"

namespace lunaplan::test {

enum class Call {
  kOpen,
  kRead,
  kWrite,
  kFsync,
  kRename,
  kTruncate,
  kClose,
  kFstat,
  kSeek,
  kFcntl,
  kCount
};

inline const char* callName(Call c) {
  static const char* const kNames[] = {"open",     "read",  "write", "fsync", "rename",
                                       "truncate", "close", "fstat", "lseek", "fcntl"};
  return kNames[static_cast<int>(c)];
}

class FaultInjector {
 public:
  struct Fault {
    int n = 0;  // the first call that fails; 0 for none
    int err = 0;
    bool after = false;  // every later call of the kind fails too
  };
  struct State {
    std::array<int, static_cast<std::size_t>(Call::kCount)> counts{};
    std::array<Fault, static_cast<std::size_t>(Call::kCount)> faults{};
    bool readOnlyDir = false;
    bool held = false;  // no call fails until restartCounts
    int calls = 0;      // every call, of any kind, since the last reset
    int signalAt = 0;   // the call before which signal is raised; 0 for none
    int signal = 0;
    Call hookKind = Call::kCount;  // the kind of call before which hook runs
    int hookAt = 0;
    std::function<void()> hook;
    struct FileFault {
      std::string name;  // in capitals
      Call kind;
      int err;
    };
    std::vector<FileFault> fileFaults;
    std::map<int, std::string> opened;  // descriptors of files with faults: the file's name
  };
  static State& state() {
    static State s;
    return s;
  }
  // Counting starts again; no call fails.
  static void reset(bool readOnlyDir = false) {
    state() = State{};
    state().readOnlyDir = readOnlyDir;
  }
  // Counting starts again, and the nth call of kind fails with err.
  static void failAt(Call kind, int n, int err) {
    reset();
    addFault(kind, n, err);
  }
  // The nth call of kind (counted from the last reset) fails with err; with after, every later
  // one too. One fault a kind: a second for the same kind replaces the first.
  static void addFault(Call kind, int n, int err, bool after = false) {
    state().faults[static_cast<std::size_t>(kind)] = Fault{n, err, after};
  }
  // Before the nth call of any kind sig is raised.
  static void signalBefore(int n, int sig) {
    state().signalAt = n;
    state().signal = sig;
  }
  // Every call of kind on the file name (any letter case) fails with err, from now on.
  static void failFile(const std::string& name, Call kind, int err) {
    state().fileFaults.push_back({upper(name), kind, err});
  }
  // Just before the nth call of kind, f runs (once).
  static void runBefore(Call kind, int n, std::function<void()> f) {
    state().hookKind = kind;
    state().hookAt = n;
    state().hook = std::move(f);
  }
  static int calls() { return state().calls; }
  // No call fails until restartCounts.
  static void holdFaults() { state().held = true; }
  // Counting starts again; the faults stay, counted from now on.
  static void restartCounts() {
    state().counts = {};
    state().held = false;
  }
  static int count(Call kind) { return state().counts[static_cast<std::size_t>(kind)]; }
  static const SysCalls& table() {
    static const SysCalls t = {open,   close,  read,     pread,  write,    pwrite,
                               fsync,  trunc,  fileStat, ::stat, ::fchmod, ::fchown,
                               rename, unlink, ::access, seek,   control};
    return t;
  }

 private:
  // Counts a call, and raises the signal before the chosen one.
  static void tick() {
    State& s = state();
    if (++s.calls == s.signalAt) ::raise(s.signal);
  }
  static std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // The file with faults that path names (itself or a temporary file beside it); "" for none.
  static std::string faultyFile(const char* path) {
    std::string base = upper(path);
    base = base.substr(base.find_last_of('/') + 1);
    for (const auto& f : state().fileFaults) {
      if (base == f.name || base.rfind("." + f.name + ".LUNAPLAN-TMP-", 0) == 0) return f.name;
    }
    return "";
  }
  // True when a fault of the file makes this call of kind fail (errno is then set).
  static bool fileFails(const std::string& name, Call kind) {
    if (name.empty()) return false;
    for (const auto& f : state().fileFaults) {
      if (f.name == name && f.kind == kind) {
        errno = f.err;
        return true;
      }
    }
    return false;
  }
  static bool fdFails(int fd, Call kind) {
    auto it = state().opened.find(fd);
    return it != state().opened.end() && fileFails(it->second, kind);
  }
  // Counts a call of kind; true when this one is to fail (errno is then set).
  static bool hit(Call kind, int fd = -1) {
    tick();
    State& s = state();
    int k = ++s.counts[static_cast<std::size_t>(kind)];
    if (s.hook && s.hookKind == kind && s.hookAt == k) {
      std::function<void()> hook = std::move(s.hook);
      s.hook = nullptr;
      hook();
    }
    const Fault& f = s.faults[static_cast<std::size_t>(kind)];
    if (!s.held && f.n > 0 && (k == f.n || (f.after && k > f.n))) {
      errno = f.err;
      return true;
    }
    return fd >= 0 && fdFails(fd, kind);
  }
  static int open(const char* path, int flags, mode_t mode) {
    if (hit(Call::kOpen)) return -1;
    const std::string faulty = faultyFile(path);
    if (fileFails(faulty, Call::kOpen)) return -1;
    int fd = openFile(path, flags, mode);
    if (fd >= 0 && !faulty.empty()) state().opened[fd] = faulty;
    return fd;
  }
  static int openFile(const char* path, int flags, mode_t mode) {
    if (state().readOnlyDir && (flags & O_CREAT)) {
      struct stat st {};
      if (::lstat(path, &st) != 0) {
        errno = EACCES;
        return -1;
      }
      if (flags & O_EXCL) {
        errno = EEXIST;
        return -1;
      }
      flags &= ~O_CREAT;
    }
    return ::open(path, flags, mode);
  }
  static int close(int fd) {
    bool fails = hit(Call::kClose);
    state().opened.erase(fd);
    ::close(fd);  // a failing close still releases the descriptor, as on Linux
    return fails ? -1 : 0;
  }
  static ssize_t read(int fd, void* buf, std::size_t n) {
    return hit(Call::kRead, fd) ? -1 : ::read(fd, buf, n);
  }
  static ssize_t pread(int fd, void* buf, std::size_t n, off_t at) {
    return hit(Call::kRead, fd) ? -1 : ::pread(fd, buf, n, at);
  }
  static ssize_t write(int fd, const void* buf, std::size_t n) {
    return hit(Call::kWrite, fd) ? -1 : ::write(fd, buf, n);
  }
  static ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    return hit(Call::kWrite, fd) ? -1 : ::pwrite(fd, buf, n, at);
  }
  static int fsync(int fd) { return hit(Call::kFsync, fd) ? -1 : ::fsync(fd); }
  static int trunc(int fd, off_t len) { return hit(Call::kTruncate) ? -1 : ::ftruncate(fd, len); }
  static int fileStat(int fd, struct stat* st) { return hit(Call::kFstat) ? -1 : ::fstat(fd, st); }
  static off_t seek(int fd, off_t at, int whence) {
    return hit(Call::kSeek) ? -1 : ::lseek(fd, at, whence);
  }
  static int control(int fd, int cmd, int arg) {
    return hit(Call::kFcntl) ? -1 : ::fcntl(fd, cmd, arg);
  }
  static int rename(const char* from, const char* to) {
    if (hit(Call::kRename)) return -1;
    if (state().readOnlyDir) {
      errno = EACCES;
      return -1;
    }
    return ::rename(from, to);
  }
  static int unlink(const char* path) {
    tick();
    if (state().readOnlyDir) {
      errno = EACCES;
      return -1;
    }
    return ::unlink(path);
  }
};

}  // namespace lunaplan::test

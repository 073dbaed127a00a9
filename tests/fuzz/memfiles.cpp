/*
 * Stands in for the file system with a single file in memory, whatever path is named. Reads come
 * from one buffer and writes gather in another, so the input stays intact until a rename makes the
 * written bytes the new contents. All of it shares one static state: setFile comes before a run,
 * and written() holds the output until the next open for writing.
 */
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fuzz.h"

namespace lunaplan::fuzz {

namespace {

constexpr int kReadFd = 1000;
constexpr int kWriteFd = 1001;

struct State {
  std::string contents;
  std::string written;
  std::size_t pos = 0;
  std::size_t reads = 0;
};

State& state() {
  static State s;
  return s;
}

// The access mode is masked out because O_RDONLY is zero and can't be tested as a bit. Any other
// mode empties the written buffer, even without O_TRUNC.
int memOpen(const char*, int flags, mode_t) {
  if (flags & O_DIRECTORY) {
    errno = ENOTDIR;
    return -1;
  }
  if ((flags & O_ACCMODE) == O_RDONLY) {
    state().pos = 0;
    return kReadFd;
  }
  state().written.clear();
  return kWriteFd;
}
int memClose(int) {
  return 0;
}
// Cuts reads to a repeating cycle of sizes, so line ends fall across read borders: asked for 100
// bytes, the third read gives at most 7. Zero means the end.
ssize_t memRead(int, void* buf, std::size_t n) {
  static const std::size_t kSizes[] = {4096, 1, 7, 255, 256, 2, 65536};
  State& s = state();
  std::size_t size = kSizes[s.reads++ % (sizeof kSizes / sizeof kSizes[0])];
  std::size_t take = std::min({n, size, s.contents.size() - s.pos});
  std::memcpy(buf, s.contents.data() + s.pos, take);
  s.pos += take;
  return static_cast<ssize_t>(take);
}
ssize_t memPread(int, void* buf, std::size_t n, off_t at) {
  State& s = state();
  std::size_t from = std::min(s.contents.size(), static_cast<std::size_t>(at));
  std::size_t take = std::min(n, s.contents.size() - from);
  std::memcpy(buf, s.contents.data() + from, take);
  return static_cast<ssize_t>(take);
}
ssize_t memWrite(int, const void* buf, std::size_t n) {
  state().written.append(static_cast<const char*>(buf), n);
  return static_cast<ssize_t>(n);
}
// A gap is filled with zero bytes: 3 bytes at offset 6 of a 4-byte buffer make it 9 long, with
// bytes 4 and 5 zero.
ssize_t memPwrite(int, const void* buf, std::size_t n, off_t at) {
  std::string& w = state().written;
  std::size_t from = static_cast<std::size_t>(at);
  if (w.size() < from + n) w.resize(from + n);
  w.replace(from, n, static_cast<const char*>(buf), n);
  return static_cast<ssize_t>(n);
}
int memFsync(int) {
  return 0;
}
int memTruncate(int, off_t len) {
  state().written.resize(static_cast<std::size_t>(len));
  return 0;
}
int memChown(int, uid_t, gid_t) {
  return 0;
}
int memFstat(int fd, struct stat* st) {
  *st = {};
  st->st_mode = S_IFREG | 0644;
  st->st_size = fd == kReadFd ? static_cast<off_t>(state().contents.size()) : 0;
  return 0;
}
int memStat(const char*, struct stat*) {
  errno = ENOENT;
  return -1;
}
int memChmod(int, mode_t) {
  return 0;
}
int memRename(const char*, const char*) {
  MemoryFiles::setFile(state().written);
  return 0;
}
int memUnlink(const char*) {
  return 0;
}
int memAccess(const char*, int) {
  return 0;
}
off_t memSeek(int fd, off_t, int) {
  return static_cast<off_t>(fd == kWriteFd ? state().written.size() : state().pos);
}
int memControl(int, int, int) {
  return 0;
}

}  // namespace

void MemoryFiles::setFile(const std::string& contents) {
  state().contents = contents;
  state().pos = 0;
  // Restarting the cycle makes the same input meet the same read sizes on each run.
  state().reads = 0;
}

const std::string& MemoryFiles::written() {
  return state().written;
}

const SysCalls& MemoryFiles::table() {
  // Entries go by position, so their order must follow the members of SysCalls.
  static const SysCalls t = {memOpen,   memClose,    memRead,   memPread, memWrite,  memPwrite,
                             memFsync,  memTruncate, memFstat,  memStat,  memChmod,  memChown,
                             memRename, memUnlink,   memAccess, memSeek,  memControl};
  return t;
}

}  // namespace lunaplan::fuzz

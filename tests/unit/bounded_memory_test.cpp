// The memory the file layer takes does not grow with a file's size: an append after a
// character 26 followed by a 2 GB rest, and an in-place rewrite of a 2 GB file (refused), in a
// child process under a memory limit whose peak resident size is measured. The files are
// sparse, so the test takes no disk space and little time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "files/datadir.h"
#include "support/faults.h"
#include "support/tempdir.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUNAPLAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUNAPLAN_ASAN 1
#endif
#endif

namespace lunaplan {
namespace {

using test::FaultInjector;
using test::TempDir;

constexpr off_t kHuge = off_t{2} << 30;
constexpr long kBoundKb = 16 * 1024;

// A field of /proc/self/status in kB (VmHWM, VmSize), or -1.
long statusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Makes name a sparse file of kHuge bytes that begins with text; false when the file system
// would have to store the bytes.
bool makeSparse(const TempDir& t, const std::string& name, const std::string& text) {
  t.write(name, text);
  const std::string path = (t.path() / name).string();
  if (::truncate(path.c_str(), kHuge) != 0) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_blocks * 512 < (1 << 20);
}

TEST(BoundedMemory, HugeFilesAreNeverHeld) {
  TempDir t;
  const std::string book = "A,B,1,1,0100,,,,,\r\n\x1a";
  if (!makeSparse(t, "SCHED.LPD", book) || !makeSparse(t, "INDEX.LPD", "W1AW\r\n")) {
    GTEST_SKIP() << "the file system cannot make sparse files";
  }
  pid_t child = ::fork();
  if (child == 0) {
#ifndef LUNAPLAN_ASAN
    // Far less than either file: holding one would fail at once.
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(statusKb("VmSize") + 256 * 1024) * 1024;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
#endif
    // The peak resident size counts from here.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = statusKb("VmRSS");
    DataDir dir(t.path());
    try {
      dir.append("SCHED.LPD", {"C,D,2,2,0200,,,,,"});
    } catch (...) {
      _exit(1);
    }
    // In a directory that cannot be written, the huge index cannot be rewritten safely in
    // place: refused, as an ordinary write fault.
    FaultInjector::reset(true);
    dir.setSysCalls(FaultInjector::table());
    try {
      dir.rewrite("INDEX.LPD", {"W1AW", "K1AA"});
      _exit(2);
    } catch (const IoError& e) {
      if (e.code != iocode::kWriteFault) _exit(3);
    } catch (...) {
      _exit(3);
    }
    const long peak = statusKb("VmHWM");
    _exit(peak - before < kBoundKb ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  const char* const kWhy[] = {"", "the append failed", "the huge file was rewritten in place",
                              "the refusal was no write fault", "more than 16 MB resident"};
  int code = WEXITSTATUS(status);
  EXPECT_EQ(code, 0) << (code >= 1 && code <= 4 ? kWhy[code] : "the limit could not be set");
  EXPECT_EQ(t.read("SCHED.LPD"), "A,B,1,1,0100,,,,,\r\nC,D,2,2,0200,,,,,\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((t.path() / "INDEX.LPD").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kHuge) << "the refused file as it was";
}

}  // namespace
}  // namespace lunaplan

// The files of the book beside other programs, with the built executables run as a user runs
// them: another program appending while propose --add adds, a directory the lock cannot be
// taken in, and outputs that are devices.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "support/appender.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

const char* const kPrograms[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};

void prepare(const test::TempDir& dir) {
  dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,12,27,2130,144,,,CW,"});
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA ANNA\r\n41.71 N\r\n72.73 W\r\nQX2BBB\r\n52.52 N\r\n13.40 E\r\n\x1a");
}

std::vector<std::string> dosLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// propose --add, run again and again while another program appends to the book: each line it
// says it added is there once, and every line of the other program is there, whole, in order.
TEST(OutsidePrograms, ProposeAddBesideAnAppenderLosesNoLine) {
  test::TempDir dir;
  prepare(dir);
  const std::vector<std::string> before = dosLines(dir.read("SCHED.LPD"));
  std::vector<std::string> added;
  int refused = 0;
  // At most 3000 lines, so that a slow build (the sanitizers') does not read an ever longer
  // book.
  test::Appender other(dir.path() / "SCHED.LPD", 2000, 3000);
  for (int round = 0; round < 200; ++round) {
    test::Result r =
        test::run(LUNAPLAN_EXE, dir.path(), {"propose", "QX1AAA", "QX2BBB", "--add", "1"});
    if (r.code == 0) {
      added.push_back(r.out.substr(0, r.out.size() - 1));
    } else {
      // The book changed between its check and the append: said so, nothing added.
      EXPECT_NE(r.err.find("; nothing added"), std::string::npos) << r.err;
      ++refused;
    }
  }
  const long appended = other.stop();
  EXPECT_GT(appended, 0);
  EXPECT_GT(added.size(), 0u) << refused << " refused";
  EXPECT_EQ(test::checkRacedLines(dosLines(dir.read("SCHED.LPD")), appended, added, before), "");
}

// Runs exe in dir as the user uid (when this test runs as root) or as itself.
test::Result runAs(uid_t uid, const std::string& exe, const std::filesystem::path& dir,
                   const std::vector<std::string>& args) {
  test::TempDir capture;
  const std::string out = (capture.path() / "out").string();
  const std::string err = (capture.path() / "err").string();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) {
      _exit(126);
    }
    setenv("LUNAPLAN_NOW", "2026-12-20T03:00", 1);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::slurp(out), test::slurp(err)};
}

// True when the user may run the executable where it lies.
bool runnableBy(uid_t uid, const std::string& exe) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) {
      _exit(2);
    }
    _exit(access(exe.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A directory that may be entered and written but not read (mode 0311) cannot be opened to be
// locked: neither the book nor propose --add goes on without the lock.
TEST(OutsidePrograms, ADirectoryThatCannotBeLockedIsRefused) {
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();  // root tries it as nobody
  // A build nobody cannot reach (a clone under /root) is run from a copy nobody can reach.
  test::TempDir copies;
  ASSERT_EQ(::chmod(copies.path().c_str(), 0755), 0);
  for (const char* built : kPrograms) {
    const std::string name = std::filesystem::path(built).filename().string();
    SCOPED_TRACE(name);
    std::string exe = built;
    if (!runnableBy(user, exe)) {
      exe = (copies.path() / name).string();
      std::filesystem::copy_file(built, exe);
    }
    test::TempDir dir;
    prepare(dir);
    for (const char* file : {"SCHED.LPD", "EME.PCH"}) {
      ASSERT_EQ(::chown((dir.path() / file).c_str(), user, user), 0);
    }
    const std::string book = dir.read("SCHED.LPD");
    ASSERT_EQ(::chown(dir.path().c_str(), user, user), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0311), 0);
    test::Result r = runAs(user, exe, dir.path(), {});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, name + ": cannot lock the book in this directory: Permission denied\n");
    EXPECT_EQ(r.out, "") << "nothing drawn";
    r = runAs(user, exe, dir.path(), {"propose", "QX1AAA", "QX2BBB", "--add", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, name +
                         ": cannot lock the book in this directory: Permission denied; nothing "
                         "added\n");
    // Reading needs no lock.
    r = runAs(user, exe, dir.path(), {"next"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    EXPECT_EQ(dir.read("SCHED.LPD"), book);
  }
}

// A character device is a fine output for the calendar: written straight through, nothing
// made beside it.
TEST(OutsidePrograms, TheCalendarGoesToACharacterDevice) {
  for (const char* exe : kPrograms) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    test::Result r = test::run(exe, dir.path(), {"calendar", "-o", "/dev/null"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.names().size(), 2u) << "nothing made beside the book";
  }
}

}  // namespace
}  // namespace lunaplan

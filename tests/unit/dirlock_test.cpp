// The lock of the data directory, and the removal of what killed runs left behind.
#include "files/dirlock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "files/tempnames.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Call;
using test::FaultInjector;
using test::TempDir;

// True when another holder has the lock of dir: a lock tried there, as a second program tries
// it, is refused. The lock taken when it is free is let go at once.
bool heldElsewhere(const std::filesystem::path& dir, long* holder = nullptr) {
  DirLock probe;
  return probe.tryLock(dir, holder) == DirLock::Result::kHeld;
}

TEST(DirLock, OneHolderPerDirectoryAndATestThatDoesNotWait) {
  TempDir t;
  EXPECT_FALSE(heldElsewhere(t.path()));
  DirLock first;
  ASSERT_EQ(first.tryLock(t.path()), DirLock::Result::kTaken);
  // A second lock (as a second program would take it) is refused at once, naming the holder.
  DirLock second;
  long holder = 0;
  EXPECT_EQ(second.tryLock(t.path(), &holder), DirLock::Result::kHeld);
  EXPECT_EQ(holder, static_cast<long>(::getpid()));
  EXPECT_FALSE(second.taken());
  holder = 0;
  EXPECT_TRUE(heldElsewhere(t.path(), &holder));
  EXPECT_EQ(holder, static_cast<long>(::getpid()));
  EXPECT_TRUE(heldElsewhere(t.path())) << "the test took nothing away";
  first.release();
  EXPECT_FALSE(heldElsewhere(t.path()));
  EXPECT_FALSE(heldElsewhere(t.path())) << "the test left nothing locked";
  EXPECT_EQ(second.tryLock(t.path()), DirLock::Result::kTaken);
  // A directory that is not there cannot be locked, and the callers are told why.
  DirLock none;
  EXPECT_EQ(none.tryLock(t.path() / "missing"), DirLock::Result::kUnavailable);
  EXPECT_EQ(none.unavailableText(),
            "cannot lock the book in this directory: No such file or directory");
}

// A directory that may be entered but not read (mode 0311) cannot be opened to be locked, as
// the seam makes it for any user, root too.
TEST(DirLock, ADirectoryThatCannotBeOpenedIsNotLocked) {
  TempDir t;
  FaultInjector::failAt(Call::kOpen, 1, EACCES);
  DirLock lock;
  EXPECT_EQ(lock.tryLock(t.path(), nullptr, FaultInjector::table()), DirLock::Result::kUnavailable);
  EXPECT_FALSE(lock.taken());
  EXPECT_EQ(lock.unavailableText(), "cannot lock the book in this directory: Permission denied");
  // An interrupted open is made again.
  FaultInjector::failAt(Call::kOpen, 1, EINTR);
  EXPECT_EQ(lock.tryLock(t.path(), nullptr, FaultInjector::table()), DirLock::Result::kTaken);
}

TEST(DirLock, ALockIsHeldAcrossProcessesUntilTheHolderEnds) {
  TempDir t;
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  if (child == 0) {
    DirLock lock;
    char c = lock.tryLock(t.path()) == DirLock::Result::kTaken ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) _exit(2);
    if (::read(done[0], &c, 1) < 0) _exit(2);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  long holder = 0;
  EXPECT_TRUE(heldElsewhere(t.path(), &holder));
  EXPECT_EQ(holder, static_cast<long>(child));
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_FALSE(heldElsewhere(t.path())) << "released when its holder ended";
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(TempNames, OnlyTheProgramsOwnStaleTemporaryFilesAreRemoved) {
  TempDir t;
  // Names the writers make, for each kind of file of the program, in any letter case.
  std::vector<std::string> stale;
  for (const char* own :
       {"SCHED.LPD", "sched.lpd", "INDEX.LPD", "EME.PCH", "EME.BAK", "W1AW.LPD"}) {
    stale.push_back(temporaryName(own));
  }
  stale.push_back(".CHRON.LPD.lunaplan-tmp-000000");
  const std::vector<std::string> kept = {
      // The user's own hidden copies, named as a user would name them.
      ".SCHED.LPD.backup", ".EME.PCH.keep01", ".eme.pch.mycopy", ".SCHED.LPD.k3x9q2",
      // Near the writers' names, but not theirs.
      ".SCHED.LPD.lunaplan-tmp-k3x9q",    // five characters
      ".SCHED.LPD.lunaplan-tmp-K3X9Q2",   // capitals
      ".SCHED.LPD.lunaplan-tmp-k3x9q2~",  // another end
      ".notes.txt.lunaplan-tmp-k3x9q2",   // not a file of the program
      "SCHED.LPD.lunaplan-tmp-k3x9q2",    // no point first
      "..LPD.lunaplan-tmp-k3x9q2",        // no name
      "SCHED.LPD", "notes.txt", "SCHED.LPD.outside-2026-12-20T1930"};
  for (const std::string& name : stale) {
    EXPECT_TRUE(isTemporaryName(name)) << name;
    t.write(name, "x");
  }
  for (const std::string& name : kept) {
    EXPECT_FALSE(isTemporaryName(name)) << name;
    t.write(name, "x");
  }
  // A link or a folder under such a name is not the program's.
  t.write("elsewhere", "keep");
  std::filesystem::create_symlink("elsewhere", t.path() / ".CHRON.LPD.lunaplan-tmp-link00");
  std::filesystem::create_directory(t.path() / ".CHRON.LPD.lunaplan-tmp-dir000");
  DataDir dir(t.path());
  EXPECT_EQ(removeStaleTemporaries(dir), static_cast<int>(stale.size()));
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".CHRON.LPD.lunaplan-tmp-dir000",
                                   ".CHRON.LPD.lunaplan-tmp-link00", "elsewhere"});
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names = t.names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(t.read("elsewhere"), "keep");
}

}  // namespace
}  // namespace lunaplan

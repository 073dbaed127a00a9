// Whole-file rewrites: fresh temporary files, modes, the in-place way in a directory that
// cannot be written, the exact-path writer, and reports that name the file that failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <regex>

#include "files/datadir.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Call;
using test::FaultInjector;
using test::TempDir;

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Every file the writers create, with its flags.
struct OpenLog {
  struct Entry {
    std::string path;
    int flags;
  };
  static std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
  }
  static int open(const char* path, int flags, mode_t mode) {
    if (flags & O_CREAT) entries().push_back({path, flags});
    return ::open(path, flags, mode);
  }
};

TEST(Rewrite, TheTemporaryFileIsFreshAndNeverFollowsALink) {
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "old,\r\n");
  t.write("victim", "keep\n");
  // Links planted under the names a rewrite might pick.
  std::filesystem::create_symlink(t.path() / "victim", t.path() / ".SCHED.LPD.new");
  std::filesystem::create_symlink(t.path() / "victim", t.path() / ".SCHED.LPD.tmp");
  SysCalls sys = SysCalls::real();
  sys.open = OpenLog::open;
  dir.setSysCalls(sys);
  dir.rewrite("SCHED.LPD", {"one,"});
  dir.rewrite("SCHED.LPD", {"two,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "two,\r\n");
  EXPECT_EQ(t.read("victim"), "keep\n");
  const auto& log = OpenLog::entries();
  ASSERT_EQ(log.size(), 2u);
  for (const auto& e : log) {
    std::filesystem::path p(e.path);
    EXPECT_EQ(p.parent_path(), t.path());
    std::string name = DataDir::upper(p.filename().string());
    EXPECT_EQ(name.rfind(".SCHED.LPD.", 0), 0u) << name;
    EXPECT_NE(name.substr(name.size() - 4), ".LPD") << name;
    EXPECT_EQ(e.flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
  }
  EXPECT_NE(log[0].path, log[1].path) << "every rewrite takes a fresh name";
  EXPECT_EQ(t.names().size(), 4u) << "no temporary file is left";
}

TEST(Rewrite, ANameThatExistsIsNeverReused) {
  TempDir t;
  DataDir dir(t.path());
  // The first name tried is taken: the writer must go on to another one.
  FaultInjector::failAt(Call::kOpen, 1, EEXIST);
  dir.setSysCalls(FaultInjector::table());
  dir.rewrite("CHRON.LPD", {"x"});
  EXPECT_EQ(t.read("CHRON.LPD"), "x\r\n");
  EXPECT_EQ(t.names(), std::vector<std::string>{"CHRON.LPD"});
}

TEST(Rewrite, NewFilesFollowTheUmaskAndRewrittenOnesKeepTheirMode) {
  struct Case {
    mode_t umask;
    mode_t created;
  };
  for (Case c : {Case{022, 0644}, Case{077, 0600}, Case{0, 0666}, Case{027, 0640}}) {
    TempDir t;
    DataDir dir(t.path());
    mode_t old = ::umask(c.umask);
    dir.rewrite("CHRON.LPD", {"x"});
    dir.createEmpty("SCHED.LPD");
    dir.append("EME.PCH", {"x"});
    replaceFile(t.path() / "out.txt", "x\n");
    t.write("BOOK.LPD", "old\r\n");
    ::chmod((t.path() / "BOOK.LPD").c_str(), 0604);
    dir.rewrite("BOOK.LPD", {"new"});
    ::umask(old);
    for (const char* name : {"CHRON.LPD", "SCHED.LPD", "EME.PCH", "out.txt"}) {
      EXPECT_EQ(modeOf(t.path() / name), c.created) << name << " umask " << c.umask;
    }
    EXPECT_EQ(modeOf(t.path() / "BOOK.LPD"), 0604u);
  }
}

TEST(Rewrite, InADirectoryThatCannotBeWrittenTheFileIsRewrittenInPlace) {
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "a long old line,\r\nsecond,\r\n");
  struct stat before {};
  ::stat((t.path() / "SCHED.LPD").c_str(), &before);
  FaultInjector::reset(true);
  dir.setSysCalls(FaultInjector::table());
  dir.rewrite("SCHED.LPD", {"new,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "new,\r\n");
  struct stat after {};
  ::stat((t.path() / "SCHED.LPD").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"});

  // A failure on the way puts the old contents back and is reported.
  FaultInjector::reset(true);
  FaultInjector::addFault(Call::kWrite, 1, ENOSPC);
  EXPECT_THROW(dir.rewrite("SCHED.LPD", {"newer, and longer than before,"}), IoError);
  EXPECT_EQ(t.read("SCHED.LPD"), "new,\r\n");
  // When even that fails, the report says so.
  FaultInjector::reset(true);
  FaultInjector::addFault(Call::kWrite, 1, EIO, true);
  try {
    dir.rewrite("SCHED.LPD", {"newest,"});
    FAIL() << "not reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.report(),
              "I/O error 101 writing SCHED.LPD: Input/output error; the old contents could not "
              "be put back");
  }
  // A file that cannot be looked at once opened says why, as the system said it.
  FaultInjector::reset(true);
  FaultInjector::addFault(Call::kFstat, 1, EIO);
  try {
    dir.rewrite("SCHED.LPD", {"newest,"});
    FAIL() << "not reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.report(), "I/O error 100 creating SCHED.LPD: Input/output error");
  }
  EXPECT_EQ(t.read("SCHED.LPD"), "new,\r\n");
  // A file that is not there cannot be made at all.
  FaultInjector::reset(true);
  try {
    dir.rewrite("CHRON.LPD", {"x"});
    FAIL() << "not reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.report(), "I/O error 5 creating CHRON.LPD: Permission denied");
  }
}

// A rewrite by a user other than the file's owner (root, or a member of a group that may
// write it) must not take the file from its owner: the new file gets the old one's owner, and
// where that is not permitted the file is rewritten in place.
TEST(Rewrite, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "old,\r\n");
  const auto path = t.path() / "SCHED.LPD";
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  auto ownerOf = [&] {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return std::make_pair(st.st_uid, st.st_gid);
  };
  dir.rewrite("SCHED.LPD", {"new,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "new,\r\n");
  EXPECT_EQ(ownerOf(), std::make_pair(uid_t{65534}, gid_t{65534}));

  static SysCalls refused = SysCalls::real();
  refused.fchown = [](int, uid_t, gid_t) {
    errno = EPERM;
    return -1;
  };
  dir.setSysCalls(refused);
  struct stat before {};
  ::stat(path.c_str(), &before);
  dir.rewrite("SCHED.LPD", {"newer,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "newer,\r\n");
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
  EXPECT_EQ(ownerOf(), std::make_pair(uid_t{65534}, gid_t{65534}));
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"}) << "no temporary file left";
}

TEST(Rewrite, AReportNamesTheFileThatFailed) {
  struct Case {
    Call kind;
    int err;
    const char* report;  // a pattern; never the temporary file's name, which the user never saw
  };
  const Case cases[] = {
      {Call::kWrite, ENOSPC, "I/O error 101 writing SCHED\\.LPD: No space left on device"},
      {Call::kFsync, EIO, "I/O error 101 writing SCHED\\.LPD: Input/output error"},
      {Call::kClose, EIO, "I/O error 101 writing SCHED\\.LPD: Input/output error"},
      {Call::kRename, EACCES, "I/O error 5 writing SCHED\\.LPD: Permission denied"},
  };
  for (const Case& c : cases) {
    TempDir t;
    DataDir dir(t.path());
    t.write("SCHED.LPD", "old,\r\n");
    FaultInjector::failAt(c.kind, 1, c.err);
    dir.setSysCalls(FaultInjector::table());
    try {
      dir.rewrite("SCHED.LPD", {"new,"});
      ADD_FAILURE() << c.report << ": not reported";
    } catch (const IoError& e) {
      EXPECT_TRUE(std::regex_match(e.report(), std::regex(c.report))) << e.report();
    }
    EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\n");
    EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"});
  }
}

TEST(ReplaceFile, WritesTheExactPathAtomically) {
  TempDir t;
  std::filesystem::create_directories(t.path() / "out" / "real");
  const std::filesystem::path file = t.path() / "out" / "cal.txt";
  replaceFile(file, "line 1\nline 2\n");
  EXPECT_EQ(t.read("out/cal.txt"), "line 1\nline 2\n") << "the bytes as given";
  ::chmod(file.c_str(), 0640);
  replaceFile(file, "again\n");
  EXPECT_EQ(t.read("out/cal.txt"), "again\n");
  EXPECT_EQ(modeOf(file), 0640u);
  // Through a link the file it points to is replaced; the link stays.
  t.write("out/real/target.txt", "old\n");
  std::filesystem::create_symlink("real/target.txt", t.path() / "out" / "link.txt");
  replaceFile(t.path() / "out" / "link.txt", "new\n");
  EXPECT_TRUE(std::filesystem::is_symlink(t.path() / "out" / "link.txt"));
  EXPECT_EQ(t.read("out/real/target.txt"), "new\n");
  // A failure names the path as given and leaves the old file.
  FaultInjector::failAt(Call::kFsync, 1, EIO);
  try {
    replaceFile(file, "lost\n", FaultInjector::table());
    FAIL() << "not reported";
  } catch (const IoError& e) {
    EXPECT_TRUE(
        std::regex_match(e.report(), std::regex("I/O error 101 writing " + file.string() + ": .*")))
        << e.report();
  }
  EXPECT_EQ(t.read("out/cal.txt"), "again\n");
  EXPECT_THROW(replaceFile(t.path() / "missing" / "x.txt", "x"), IoError);
}

}  // namespace
}  // namespace lunaplan

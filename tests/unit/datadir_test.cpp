#include "files/datadir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::TempDir;

TEST(DosText, LineEndsEndMarkerAndLongLines) {
  EXPECT_EQ(splitDosText("a\r\nb\nc\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(splitDosText("a\r\nlast"), (std::vector<std::string>{"a", "last"}));
  EXPECT_EQ(splitDosText("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(splitDosText("a\r\nb\x1a"
                         "c\r\nd\r\n"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(splitDosText("\x1a"), std::vector<std::string>{});
  EXPECT_EQ(splitDosText(""), std::vector<std::string>{});
  std::vector<std::string> longLine = splitDosText(std::string(300, 'x') + "\r\nnext\r\n");
  ASSERT_EQ(longLine.size(), 2u);
  EXPECT_EQ(longLine[0], std::string(255, 'x'));
  EXPECT_EQ(longLine[1], "next");
}

TEST(DataDir, NamesAreMatchedWithoutRegardToCase) {
  TempDir t;
  DataDir dir(t.path());
  t.write("sched.lpd", "one,\r\n");
  EXPECT_EQ(dir.resolve("SCHED.LPD").filename(), "sched.lpd");
  TextReader in;
  ASSERT_EQ(dir.openRead("Sched.Lpd", in), iocode::kOk);
  EXPECT_EQ(in.readLine(), "one,");
  EXPECT_TRUE(in.eof());
  dir.rewrite("SCHED.LPD", {"two,"});
  EXPECT_EQ(t.read("sched.lpd"), "two,\r\n") << "the existing file is replaced, not a twin made";
  EXPECT_FALSE(t.exists("SCHED.LPD") && t.names().size() > 1);
  EXPECT_EQ(dir.resolve("chron.lpd").filename(), "CHRON.LPD") << "a new file is named in capitals";
}

TEST(DataDir, OpenFailuresGiveResultCodes) {
  TempDir t;
  DataDir dir(t.path());
  TextReader in;
  EXPECT_EQ(dir.openRead("MISSING.LPD", in), iocode::kFileNotFound);
  std::filesystem::create_directory(t.path() / "INDEX.LPD");
  EXPECT_EQ(dir.openRead("INDEX.LPD", in), iocode::kAccessDenied);
  dir.failOpen("SCHED.LPD", iocode::kDriveNotReady);
  EXPECT_EQ(dir.openRead("sched.lpd", in), iocode::kDriveNotReady);
}

TEST(DataDir, ErrnoMapsToDosCodes) {
  EXPECT_EQ(ioCodeFromErrno(ENOENT, false), 2);
  EXPECT_EQ(ioCodeFromErrno(ENOTDIR, false), 3);
  EXPECT_EQ(ioCodeFromErrno(EACCES, true), 5);
  EXPECT_EQ(ioCodeFromErrno(EIO, false), 100);
  EXPECT_EQ(ioCodeFromErrno(EIO, true), 101);
  EXPECT_EQ(ioCodeFromErrno(ENOSPC, true), 101);
  EXPECT_EQ(ioCodeFromErrno(EROFS, true), 150);
  EXPECT_EQ(ioCodeFromErrno(ENXIO, false), 152);
}

TEST(DataDir, RewriteEndsLinesWithCrLfAndLeavesNoTemporaryFile) {
  TempDir t;
  DataDir dir(t.path());
  dir.rewrite("CHRON.LPD", {"a", "", "b"});
  EXPECT_EQ(t.read("CHRON.LPD"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(t.names(), std::vector<std::string>{"CHRON.LPD"});
}

TEST(DataDir, RewritingThroughASymbolicLinkKeepsTheLink) {
  TempDir t;
  DataDir dir(t.path());
  std::filesystem::create_directory(t.path() / "sync");
  t.write("sync/book.lpd", "old,\r\n");
  std::filesystem::create_symlink("sync/book.lpd", t.path() / "SCHED.LPD");
  dir.rewrite("SCHED.LPD", {"new,"});
  EXPECT_TRUE(std::filesystem::is_symlink(t.path() / "SCHED.LPD"));
  EXPECT_EQ(t.read("sync/book.lpd"), "new,\r\n");
}

TEST(DataDir, AFailedRewriteLeavesTheOldFile) {
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "old,\r\n");
  dir.failWrite("SCHED.LPD", iocode::kWriteFault);
  try {
    dir.rewrite("SCHED.LPD", {"new,"});
    FAIL() << "the write failure must be reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_EQ(e.report(), "I/O error 101 writing SCHED.LPD: Write fault");
  }
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\n");
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"});
}

TEST(DataDir, AppendCutsTheEndMarkerNearTheEnd) {
  TempDir t;
  DataDir dir(t.path());
  t.write("EME.PCH", "head\r\n\x1a");
  dir.append("EME.PCH", {"W1AW"});
  EXPECT_EQ(t.read("EME.PCH"), "head\r\nW1AW\r\n");
  // A marker further than 128 bytes from the end is left alone.
  std::string early = "x\x1a" + std::string(200, 'y');
  t.write("OLD.LPD", early);
  dir.append("OLD.LPD", {"z"});
  EXPECT_EQ(t.read("OLD.LPD"), early + "z\r\n");
  // Everything after the first marker of the last 128 bytes goes.
  t.write("TWO.LPD", "a\r\n\x1a junk \x1a");
  dir.append("TWO.LPD", {"b"});
  EXPECT_EQ(t.read("TWO.LPD"), "a\r\nb\r\n");
}

TEST(DataDir, AppendToAMissingFileCreatesIt) {
  TempDir t;
  DataDir dir(t.path());
  dir.append("SCHED.LPD", {"A,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "A,\r\n");
}

TEST(DataDir, AFailedAppendIsFatalAndChangesNothing) {
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "old,\r\n");
  dir.failWrite("SCHED.LPD", iocode::kWriteFault);
  EXPECT_THROW(dir.append("SCHED.LPD", {"new,"}), IoError);
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\n");
}

}  // namespace
}  // namespace lunaplan

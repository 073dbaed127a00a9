/*
 * Checks how data files are read and written as DOS text, where lines end in CR LF, a byte 0x1A
 * ends the text and a line holds at most 255 characters. Tests act on files through DataDir and
 * compare the lines read or the bytes left behind. Failures are staged by giving DataDir a table
 * of system calls from FaultInjector or Endless, whose settings are shared and so are made before
 * the table is installed. Opening reports a result code, while rewrite and append throw IoError.
 */
#include "files/datadir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/endless.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::TempDir;

// The end marker cuts the text wherever it stands, but a line begun before it still counts: "b" is
// kept, while a marker as the first byte leaves no lines.
TEST(DosText, LineEndsEndMarkerAndLongLines) {
  EXPECT_EQ(splitDosText("a\r\nb\nc\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(splitDosText("a\r\nlast"), (std::vector<std::string>{"a", "last"}));
  EXPECT_EQ(splitDosText("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  // The literal is split because a hex escape takes in as many hex digits as follow, so the c
  // would become part of it.
  EXPECT_EQ(splitDosText("a\r\nb\x1a"
                         "c\r\nd\r\n"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(splitDosText("\x1a"), std::vector<std::string>{});
  EXPECT_EQ(splitDosText(""), std::vector<std::string>{});
  // Characters past the 255th are dropped, not carried into a line of their own, so "next" stays
  // the second line.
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
  // On a file system that ignores case, SCHED.LPD exists under either spelling, so it counts as a
  // twin only when the directory holds more than one name.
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
  // The injector's settings are shared by the whole program, so whatever an earlier test left is
  // cleared first.
  test::FaultInjector::reset();
  test::FaultInjector::failFile("SCHED.LPD", test::Call::kOpen, ENXIO);
  dir.setSysCalls(test::FaultInjector::table());
  EXPECT_EQ(dir.openRead("sched.lpd", in), iocode::kDriveNotReady);
}

// The flag tells a write from a read, which matters for EIO: 100 when reading, 101 when writing.
// The codes are spelled as numbers, so a changed constant would show up here.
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
  // Replacing the name SCHED.LPD itself would leave a plain file here and the old text in
  // sync/book.lpd, so both the link and its target are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(t.path() / "SCHED.LPD"));
  EXPECT_EQ(t.read("sync/book.lpd"), "new,\r\n");
}

TEST(DataDir, AFailedRewriteLeavesTheOldFile) {
  TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "old,\r\n");
  test::FaultInjector::reset();
  test::FaultInjector::failFile("SCHED.LPD", test::Call::kWrite, ENOSPC);
  dir.setSysCalls(test::FaultInjector::table());
  try {
    dir.rewrite("SCHED.LPD", {"new,"});
    // FAIL leaves the test by a return, not an exception, so the handler below does not swallow
    // it.
    FAIL() << "the write failure must be reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 101);
    EXPECT_EQ(e.report(), "I/O error 101 writing SCHED.LPD: No space left on device");
  }
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\n");
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"});
}

TEST(DataDir, AppendedLinesAreWhatTheNextReadSees) {
  // The text before the first end marker, wherever it stands, is kept; a line end is added
  // when it has none; then the new line follows.
  struct Case {
    std::string before, after;
  };
  // A lone LF counts as a line end, so "a,b\n" gets no second one. The last case puts the marker
  // more than 65536 bytes into the file, with a long tail behind it that has to go.
  const Case cases[] = {
      {"head\r\n\x1a", "head\r\nz\r\n"},
      {"x\r\n\x1a" + std::string(200, 'y'), "x\r\nz\r\n"},
      {"a\r\n\x1a junk \x1a", "a\r\nz\r\n"},
      {"a,b", "a,b\r\nz\r\n"},
      {"a,b\x1a", "a,b\r\nz\r\n"},
      {"a,b\r", "a,b\r\nz\r\n"},
      {"a,b\n", "a,b\nz\r\n"},
      {"", "z\r\n"},
      {"\x1a\x1a", "z\r\n"},
      {std::string(70000, 'q') + "\r\n\x1a" + std::string(70000, 'j'),
       std::string(70000, 'q') + "\r\nz\r\n"},
  };
  for (const Case& c : cases) {
    TempDir t;
    DataDir dir(t.path());
    t.write("SCHED.LPD", c.before);
    dir.append("SCHED.LPD", {"z"});
    EXPECT_EQ(t.read("SCHED.LPD"), c.after) << c.before.substr(0, 20);
    // Checks the same result from the reader's side: the lines seen before the append, plus "z",
    // must be the lines seen after it.
    std::vector<std::string> lines = splitDosText(c.before);
    // A CR left at the end becomes the line end it was meant to be.
    if (!lines.empty() && !lines.back().empty() && lines.back().back() == '\r') {
      // splitDosText keeps a final CR without its LF as part of the line, here "a,b\r". The append
      // supplies the LF, after which the line reads "a,b".
      lines.back().pop_back();
    }
    lines.push_back("z");
    EXPECT_EQ(splitDosText(t.read("SCHED.LPD")), lines);
  }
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
  test::FaultInjector::reset();
  test::FaultInjector::failFile("SCHED.LPD", test::Call::kWrite, ENOSPC);
  dir.setSysCalls(test::FaultInjector::table());
  EXPECT_THROW(dir.append("SCHED.LPD", {"new,"}), IoError);
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\n");
}

}  // namespace
}  // namespace lunaplan

namespace lunaplan {
namespace {

using test::Call;
using test::Endless;
using test::FaultInjector;
using test::TempDir;

// EXPECT_EQ is used for the open because ASSERT_EQ returns without a value, which does not compile
// in a function that returns one.
std::vector<std::string> readAll(DataDir& dir, const std::string& name,
                                 std::size_t maxLines = TextReader::kNoLimit) {
  TextReader in;
  EXPECT_EQ(dir.openRead(name, in, maxLines), iocode::kOk);
  std::vector<std::string> lines;
  while (!in.eof()) lines.push_back(in.readLine());
  return lines;
}

TEST(TextReader, AFileReadsAsItsTextSplitInMemory) {
  // Chunk boundaries fall inside lines, between a CR and its LF, and before an end marker.
  std::string crAtBoundary;
  while (crAtBoundary.size() + 12 <= 65532) crAtBoundary += "0123456789\r\n";
  // The loop stops at 5461 groups of 12, which is 65532 bytes. Three z bring that to 65535, so the
  // CR is byte 65536, the last of the first chunk, and its LF opens the second.
  crAtBoundary += std::string(65535 - crAtBoundary.size(), 'z') + "\r\nafter\r\n";
  const std::string files[] = {
      crAtBoundary,
      std::string(100000, 'x') + "\r\nnext\r\n" + std::string(70000, 'y') + "\x1a" + "hidden\r\n",
      std::string(65536, '\n') + "last",
      std::string(65536, 'w') + "\x1a",
      std::string(65535, 'v') + "\r",
  };
  for (const std::string& text : files) {
    TempDir t;
    DataDir dir(t.path());
    t.write("SCHED.LPD", text);
    std::vector<std::string> lines = readAll(dir, "SCHED.LPD");
    EXPECT_EQ(lines, splitDosText(text));
    for (const auto& line : lines) EXPECT_LE(line.size(), 255u);
  }
  // The split is the yardstick above, so it is itself held to known lines here; otherwise an error
  // common to both would pass.
  std::vector<std::string> lines = splitDosText(crAtBoundary);
  EXPECT_EQ(lines.back(), "after");
  EXPECT_EQ(lines[lines.size() - 2], "zzz") << "its CR ends one chunk, its LF begins the next";
  EXPECT_EQ(splitDosText(std::string(65535, 'v') + "\r").back().size(), 255u);
}

TEST(TextReader, ABoundStopsTheReader) {
  TempDir t;
  DataDir dir(t.path());
  t.writeLines("INDEX.LPD", {"a", "b", "c", "d"});
  EXPECT_EQ(readAll(dir, "INDEX.LPD", 2), (std::vector<std::string>{"a", "b"}));
  TextReader in = TextReader::fromText("1\r\n2\r\n3\r\n");
  in.readLine();
  // The bound counts from the start of the text, so the line already read uses up one of the 2.
  in.setMaxLines(2);
  EXPECT_EQ(in.readLine(), "2");
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(in.readLine(), "");
}

TEST(TextReader, ALineWithoutEndIsCutWhileItIsRead) {
  Endless::pattern() = "x";
  Endless::served() = 0;
  SysCalls sys = Endless::table();
  // The directory need not exist, because the opens and reads go to Endless and not to the disk.
  DataDir dir("/nonexistent");
  dir.setSysCalls(sys);
  TextReader in;
  ASSERT_EQ(dir.openRead("SCHED.LPD", in, 3), iocode::kOk);
  // An endless line is never held whole: stop the source after 20 MB.
  sys.read = [](int fd, void* buf, std::size_t n) -> ssize_t {
    // Returning 0 from a read means end of file; 20 << 20 is 20971520 bytes.
    return Endless::served() >= (20 << 20) ? 0 : Endless::read(fd, buf, n);
  };
  EXPECT_EQ(in.readLine(), std::string(255, 'x'));
  EXPECT_TRUE(in.eof());
}

TEST(DataDir, OnlyRegularFilesAreOpened) {
  // A FIFO would block the open; a device would feed the reader without end.
  TempDir t;
  DataDir dir(t.path());
  ASSERT_EQ(mkfifo((t.path() / "SCHED.LPD").c_str(), 0644), 0);
  std::filesystem::create_symlink("SCHED.LPD", t.path() / "INDEX.LPD");
  // The two links show that the check looks at what a link points to, not at the link.
  std::filesystem::create_symlink("/dev/zero", t.path() / "EME.PCH");
  alarm(20);  // a blocked open fails the test instead of hanging it
  for (const char* name : {"SCHED.LPD", "INDEX.LPD", "EME.PCH"}) {
    TextReader in;
    EXPECT_EQ(dir.openRead(name, in), iocode::kAccessDenied) << name;
    EXPECT_EQ(dir.lastError(), "Not a regular file");
    try {
      dir.append(name, {"x"});
      ADD_FAILURE() << name << ": appended";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, iocode::kAccessDenied);
      EXPECT_EQ(e.report(), "I/O error 5 opening " + std::string(name) + ": Not a regular file");
    }
    // create reports by code where append throws. It too must refuse before replacing anything,
    // which the FIFO check at the end confirms.
    TextWriter w;
    EXPECT_EQ(dir.create(name, w), iocode::kAccessDenied) << name;
  }
  // Left pending, the alarm would end the process during a later test.
  alarm(0);
  EXPECT_TRUE(std::filesystem::is_fifo(t.path() / "SCHED.LPD"));
}

TEST(DataDir, AFailedAppendIsCutBackBeforeItIsReported) {
  struct Case {
    const char* what;
    Call kind;
    bool alsoTruncate;  // the cut back fails too
    const char* after;
    const char* report;  // "" when nothing is reported
  };
  // When the cut fails as well, an end marker is written over the first new byte: "new," becomes
  // 0x1A and "ew,", and a reader stops after "old,". The failed close comes once the data are on
  // disk, so the append counts as done and nothing is thrown.
  const Case cases[] = {
      {"fsync", Call::kFsync, false, "old,\r\n",
       "I/O error 101 writing SCHED.LPD: Input/output error"},
      {"write", Call::kWrite, false, "old,\r\n",
       "I/O error 101 writing SCHED.LPD: Input/output error"},
      // The mark at the old end makes the file read as before although it cannot be cut.
      {"fsync and cut", Call::kFsync, true,
       "old,\r\n\x1a"
       "ew,\r\n",
       "I/O error 101 writing SCHED.LPD: Input/output error"},
      {"close after the data are on disk", Call::kClose, false, "old,\r\nnew,\r\n", ""},
  };
  for (const Case& c : cases) {
    TempDir t;
    DataDir dir(t.path());
    t.write("SCHED.LPD", "old,\r\n");
    FaultInjector::failAt(c.kind, 1, EIO);
    if (c.alsoTruncate) FaultInjector::addFault(Call::kTruncate, 1, EIO);
    dir.setSysCalls(FaultInjector::table());
    // Stays empty when nothing is thrown, so one comparison covers the successful case too.
    std::string report;
    try {
      dir.append("SCHED.LPD", {"new,"});
    } catch (const IoError& e) {
      report = e.report();
    }
    EXPECT_EQ(report, c.report) << c.what;
    EXPECT_EQ(t.read("SCHED.LPD"), c.after) << c.what;
  }
}

}  // namespace
}  // namespace lunaplan

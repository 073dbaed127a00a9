// Another program writing the same file at the moment this one writes it: an outside append
// in the middle of an append, a change while a rewrite is flushed or just before it is put in
// place. Nothing the other program wrote is lost, nothing of it is torn, and the user hears
// of every change the program's own table does not hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "files/datadir.h"
#include "support/appender.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::FaultInjector;
using test::TempDir;

// Appends text to file as another program would, through a descriptor of its own.
void appendOutside(const fs::path& file, const std::string& text) {
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0) << file;
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

// Reads the whole of name through dir, as the program reads a book before it changes it.
void readThrough(DataDir& dir, const std::string& name) {
  TextReader in;
  ASSERT_EQ(dir.openRead(name, in), iocode::kOk);
  while (!in.eof()) in.readLine();
}

TEST(OutsideWrites, AnAppendLandsAfterWhatAnotherProgramAppendedMeanwhile) {
  struct Case {
    const char* what;
    std::string before;  // SCHED.LPD when the append begins
    std::string text;    // SCHED.LPD as a reader sees it before the outside line
  };
  const Case cases[] = {
      {"a book", "old,\r\n", "old,\r\n"},
      {"an empty book", "", ""},
      {"an end marker and a rest",
       "old,\r\n\x1a"
       "junk",
       "old,\r\n"},
  };
  for (const Case& c : cases) {
    // Shorter and longer than the line appended: neither may be overwritten, nor leave its tail.
    for (const std::string outside :
         {"X,Y,,,,,,,,\r\n", "QX9ZZZ,QX8YYY,1,1,0000,,,,note here 40,\r\n"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + outside.substr(0, 6));
      TempDir t;
      t.write("SCHED.LPD", c.before);
      DataDir dir(t.path());
      FaultInjector::reset();
      FaultInjector::runBefore(Call::kWrite, 1,
                               [&] { appendOutside(t.path() / "SCHED.LPD", outside); });
      dir.setSysCalls(FaultInjector::table());
      dir.append("SCHED.LPD", {"NEW,"});
      EXPECT_EQ(t.read("SCHED.LPD"), c.text + outside + "NEW,\r\n");
    }
  }
}

// The program's table holds its own line but not the other program's: the next write must not
// put the table over the file, which would lose that line.
TEST(OutsideWrites, AnOutsideLineMetInAnAppendStopsTheNextWrite) {
  TempDir t;
  t.write("SCHED.LPD", "old,\r\n");
  DataDir dir(t.path());
  readThrough(dir, "SCHED.LPD");
  FaultInjector::reset();
  FaultInjector::runBefore(Call::kWrite, 1,
                           [&] { appendOutside(t.path() / "SCHED.LPD", "OUT,\r\n"); });
  dir.setSysCalls(FaultInjector::table());
  dir.append("SCHED.LPD", {"NEW,"});
  EXPECT_THROW(dir.rewrite("SCHED.LPD", {"old,", "NEW,"}), FileChanged);
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\nOUT,\r\nNEW,\r\n");
  // Without a change from outside the program goes on writing its own file.
  readThrough(dir, "SCHED.LPD");
  dir.append("SCHED.LPD", {"TWO,"});
  dir.rewrite("SCHED.LPD", {"ONE,"});
  EXPECT_EQ(t.read("SCHED.LPD"), "ONE,\r\n");
}

// Names of the files beside SCHED.LPD that keep another program's version of it.
std::vector<std::string> keptCopies(const TempDir& t) {
  std::vector<std::string> out;
  for (const std::string& name : t.names()) {
    if (name.rfind("SCHED.LPD.outside-", 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OutsideWrites, AChangeWhileTheNewFileIsFlushedIsNotWrittenOver) {
  TempDir t;
  t.write("SCHED.LPD", "old,\r\n");
  DataDir dir(t.path());
  readThrough(dir, "SCHED.LPD");
  FaultInjector::reset();
  // A slow disk: the other program's append comes while the new book is flushed.
  FaultInjector::runBefore(Call::kFsync, 1,
                           [&] { appendOutside(t.path() / "SCHED.LPD", "OUT,\r\n"); });
  dir.setSysCalls(FaultInjector::table());
  try {
    dir.rewrite("SCHED.LPD", {"NEW,"});
    ADD_FAILURE() << "written over the other program's change";
  } catch (const FileChanged& e) {
    EXPECT_EQ(e.file, "SCHED.LPD");
    EXPECT_EQ(e.keptAs, "") << "nothing was written";
  }
  EXPECT_EQ(t.read("SCHED.LPD"), "old,\r\nOUT,\r\n");
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"}) << "no temporary file is left";
}

TEST(OutsideWrites, AChangeJustBeforeTheRenameIsKeptBesideTheBook) {
  TempDir t;
  t.write("SCHED.LPD", "old,\r\n");
  DataDir dir(t.path());
  std::vector<std::string> seen;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    readThrough(dir, "SCHED.LPD");
    const std::string other = t.read("SCHED.LPD") + "OUT" + std::to_string(round) + ",\r\n";
    FaultInjector::reset();
    FaultInjector::runBefore(Call::kRename, 1, [&] {
      appendOutside(t.path() / "SCHED.LPD", "OUT" + std::to_string(round) + ",\r\n");
    });
    dir.setSysCalls(FaultInjector::table());
    try {
      dir.rewrite("SCHED.LPD", {"NEW" + std::to_string(round) + ","});
      ADD_FAILURE() << "the change from outside went by unseen";
    } catch (const FileChanged& e) {
      EXPECT_EQ(e.file, "SCHED.LPD");
      EXPECT_TRUE(std::regex_match(
          e.keptAs, std::regex(R"(SCHED\.LPD\.outside-\d{4}-\d\d-\d\dT\d{4}(-\d+)?)")))
          << e.keptAs;
      EXPECT_EQ(t.read(e.keptAs), other) << "the other program's version, byte for byte";
      seen.push_back(e.keptAs);
    }
    EXPECT_EQ(t.read("SCHED.LPD"), "NEW" + std::to_string(round) + ",\r\n") << "the change saved";
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]) << "an earlier copy is never written over";
  EXPECT_EQ(keptCopies(t).size(), 2u);
  EXPECT_EQ(t.names().size(), 3u) << "no temporary file is left";
}

// A real process appending every 0.2 ms while the program appends a thousand times, each time
// as a fresh run (propose --add) would: no line of either is lost or torn.
TEST(OutsideWrites, AnAppenderProcessRacingAThousandAppendsLosesNothing) {
  TempDir t;
  const std::string first = "QX1AAA,QX2BBB,1,1,0100,,,,,";
  t.write("SCHED.LPD", first + "\r\n");
  std::vector<std::string> ours;
  test::Appender other(t.path() / "SCHED.LPD", 200);
  for (int i = 0; i < 1000; ++i) {
    DataDir dir(t.path());
    ours.push_back("NEW" + std::to_string(i) + ",QX2BBB,12,20,2030,144,,,proposed,");
    dir.append("SCHED.LPD", {ours.back()});
  }
  const long appended = other.stop();
  EXPECT_GT(appended, 0);
  EXPECT_EQ(test::checkRacedLines(splitDosText(t.read("SCHED.LPD")), appended, ours, {first}), "");
}

}  // namespace
}  // namespace lunaplan

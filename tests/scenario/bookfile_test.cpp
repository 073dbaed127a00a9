// SCHED.LPD as the running program keeps it: lines beyond the table, files that are no
// regular files, a directory that cannot be written, and reading without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "support/appender.h"
#include "support/endless.h"
#include "support/faults.h"

namespace lunaplan::test {
namespace {

std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    out.push_back("K" + std::to_string(i) + ",G4XYZ,1,1,0100,,,,,");
  }
  return out;
}

TEST(BookFile, LinesBeyondTheTableAreKeptAndWrittenBack) {
  std::vector<std::string> book = numbered(1, 629);
  book.insert(book.begin(), "W1AW,K0,1,1,0100,,,,,");
  // Kept as they stand: text after the last comma, a field too long for the table.
  std::vector<std::string> beyond = {"K631,W1AW,1,1,0100,,,,,5", "K632TOOLONGCALL,W1AW,,,,,,,,",
                                     "K633,W1AW,1,1,0100,,,,,"};
  std::vector<std::string> file = book;
  file.push_back("");  // passed over, as it would be in the table
  file.insert(file.end(), beyond.begin(), beyond.end());
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", file);
  r.start("w1aw<Enter><Up><Del>y");
  EXPECT_EQ(r.program.book.keptLineCount, beyond.size());
  EXPECT_EQ(r.io.screensAtKeys().at(0).rowText(23).substr(0, 57),
            "3 lines beyond 630 kept in SCHED.LPD: delete to load them");
  // The deletion rewrote the book: 629 lines of the table, then the kept ones unchanged.
  std::vector<std::string> expected = numbered(1, 629);
  expected.insert(expected.end(), beyond.begin(), beyond.end());
  EXPECT_EQ(r.fileLines(), expected);
  EXPECT_TRUE(r.fileMatchesTable());

  // The next start loads what now fits.
  ProgramRun again;
  again.dir.writeLines("INDEX.LPD", {"W1AW"});
  again.dir.write("SCHED.LPD", r.dir.read("SCHED.LPD"));
  again.start("");
  EXPECT_EQ(again.program.book.table[630].statA(), "K631");
  EXPECT_EQ(again.program.book.keptLineCount, 2u);
  EXPECT_EQ(again.row(23).substr(0, 10), "2 lines be");
}

TEST(BookFile, ALineStoredBesideKeptLinesStaysInTheTable) {
  // A deletion frees a slot; the next line stored goes into the table's part of the file,
  // not after the kept lines, where the next start would leave it out of the table.
  std::vector<std::string> file = numbered(1, 628);
  file.insert(file.begin(), {"W1AW,K0,1,1,0100,,,,,", "W1AW,K00,1,1,0200,,,,,"});
  file.push_back("K631,G4XYZ,1,1,0100,,,,,");
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", file);
  r.start("w1aw<Enter><Up><Del>yk9aa<Tab>1<Tab>1<Tab>0300<Tab><Enter>");
  std::vector<std::string> lines = r.fileLines();
  ASSERT_EQ(lines.size(), 631u);
  EXPECT_EQ(lines[629], "W1AW,K9AA,1,1,0300,,,,,");
  EXPECT_EQ(lines[630], "K631,G4XYZ,1,1,0100,,,,,");
  EXPECT_TRUE(r.fileMatchesTable());
}

TEST(BookFile, AnEndlessFileIsReadNoFurtherThanTheBookCanUse) {
  Endless::pattern() = "A,B,,,,,,,,\r\n";
  Endless::served() = 0;
  SysCalls sys = Endless::table();
  ProgramRun r;
  r.data.setSysCalls(sys);
  r.start("");
  EXPECT_EQ(r.program.book.table.firstEmpty(), ScheduleTable::kSlots + 1);
  EXPECT_EQ(r.program.book.keptLineCount, kMaxKeptLines);
  EXPECT_TRUE(r.program.book.keptLinesCut);
  EXPECT_LT(Endless::served(), 20 << 20);
  EXPECT_EQ(r.trimmed(23), "over 100000 lines beyond 630 kept in SCHED.LPD: delete to load them");
}

TEST(BookFile, AFifoIsRefusedAtOnce) {
  alarm(20);  // a blocked open fails the test instead of hanging it
  ProgramRun r;
  ASSERT_EQ(mkfifo((r.dir.path() / "SCHED.LPD").c_str(), 0644), 0);
  try {
    r.start("");
    FAIL() << "a FIFO book must end the run with its I/O error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.report(), "I/O error 5 opening SCHED.LPD: Not a regular file");
  }
  EXPECT_EQ(r.trimmed(22), "                             ******** ERROR ********");
  // A link to one as the index: the index is unreadable, so ROLL mode is not available.
  ProgramRun index;
  ASSERT_EQ(mkfifo((index.dir.path() / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("pipe", index.dir.path() / "INDEX.LPD");
  index.start("<Esc>");
  EXPECT_FALSE(index.program.calls.indexAvailable);
  std::string shown = index.io.screensAtKeys().at(0).rowText(13);
  EXPECT_NE(shown.find("Sorry! INDEX.LPD is"), std::string::npos) << shown;
  alarm(0);
}

// A book that is a link leading nowhere (to a drive that is not mounted, say) is no missing
// book: starting with a new empty one in its place would hide the real one from the user.
TEST(BookFile, ALinkLeadingNowhereIsNotReplacedByANewBook) {
  ProgramRun r;
  const auto link = r.dir.path() / "SCHED.LPD";
  std::filesystem::create_symlink("mnt/elsewhere/SCHED.LPD", link);
  try {
    r.start("");
    FAIL() << "the run must end with the I/O error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.report(), "I/O error 3 opening SCHED.LPD: Symbolic link to a missing file");
  }
  EXPECT_EQ(r.trimmed(22), "                             ******** ERROR ********");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(r.dir.names(), std::vector<std::string>{"SCHED.LPD"});
}

TEST(BookFile, ADirectoryThatCannotBeWrittenStillTakesTheEdits) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", {"W1AW,K1AA,1,1,0100,,,,,", "W1AW,K2AA,1,1,0200,,,,,"});
  FaultInjector::reset(true);
  r.data.setSysCalls(FaultInjector::table());
  // A line stored (appended), then the last listed one deleted (the book rewritten).
  r.start("w1aw<Enter>k3aa<Tab>1<Tab>1<Tab>0000<Tab><Enter><Up><Del>y");
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "W1AW,K1AA,1,1,0100,,,,,\r\nW1AW,K3AA,1,1,0000,,,,,\r\n");
  EXPECT_TRUE(r.fileMatchesTable());
  EXPECT_EQ(r.dir.names().size(), 2u);
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

// Every line beyond the table goes through an edit, however many there are, and none is
// held in memory meanwhile.
TEST(BookFile, ALargeBookKeepsEveryLineThroughAnEdit) {
  std::vector<std::string> file = numbered(1, 150006);
  file[0] = "W1AW,K0,1,1,0100,,,,,";
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", file);
  r.start("w1aw<Enter><Up><Del>y");
  // Counted up to a bound only (a file without end would never be done), all copied.
  EXPECT_EQ(r.io.screensAtKeys().at(0).rowText(23).substr(0, 67),
            "over 100000 lines beyond 630 kept in SCHED.LPD: delete to load them");
  std::vector<std::string> expected(file.begin() + 1, file.end());
  EXPECT_EQ(r.fileLines(), expected) << "the deleted line only is gone";
}

// Another program changed the book between the load and a write: its change stays, the user
// is told that the file was changed outside and reads the book again, and the line typed is
// reported as not saved.
TEST(BookFile, AChangeByAnotherProgramIsKeptAndTheUserTold) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", {"W1AW,K1AA,1,1,0100,,,,,"});
  int keys = 0;
  r.io.onKeyRead([&] {
    // Before the Enter that stores the line: an editor adds a schedule.
    if (++keys == 14)
      r.dir.writeLines("SCHED.LPD", {"W1AW,K1AA,1,1,0100,,,,,", "G4ABC,W1AW,2,2,0200,,,,,"});
  });
  r.start("w1aw<Enter>k3aa<Tab>1<Tab>1<Tab>0300<Tab><Enter> ");
  EXPECT_EQ(r.fileLines(),
            (std::vector<std::string>{"W1AW,K1AA,1,1,0100,,,,,", "G4ABC,W1AW,2,2,0200,,,,,"}));
  bool told = false;
  for (const Screen& s : r.io.screensAtKeys()) {
    told =
        told || s.rowText(10).find("SCHED.LPD was changed outside LUNAPLAN.") != std::string::npos;
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(r.tableLines(),
            (std::vector<std::string>{"W1AW,K1AA,1,1,0100,,,,,", "G4ABC,W1AW,2,2,0200,,,,,"}))
      << "the book read again";
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

// Appends text to the file as another program would.
void appendOutside(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

// Another program appended to the book in the moment between the last check and the rename of
// a delete: the delete is saved, the other program's book is kept beside it, and the box says
// where.
TEST(BookFile, AChangeTooLateToStopTheWriteIsKeptAndTheUserTold) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", {"W1AW,K1AA,1,1,0100,,,,,", "W1AW,K2AA,1,1,0200,,,,,"});
  FaultInjector::reset();
  FaultInjector::runBefore(Call::kRename, 1, [&] {
    appendOutside(r.dir.path() / "SCHED.LPD", "G4ABC,W1AW,2,2,0200,,,,,\r\n");
  });
  r.data.setSysCalls(FaultInjector::table());
  r.start("w1aw<Enter><Up><Del>y ");
  EXPECT_EQ(r.fileLines(), std::vector<std::string>{"W1AW,K1AA,1,1,0100,,,,,"}) << "deleted";
  std::string kept;
  for (const std::string& name : r.dir.names()) {
    if (name.rfind("SCHED.LPD.outside-", 0) == 0) kept = name;
  }
  ASSERT_NE(kept, "");
  EXPECT_EQ(r.dir.read(kept),
            "W1AW,K1AA,1,1,0100,,,,,\r\nW1AW,K2AA,1,1,0200,,,,,\r\nG4ABC,W1AW,2,2,0200,,,,,\r\n");
  const Screen* box = nullptr;
  for (const Screen& s : r.io.screensAtKeys()) {
    if (s.rowText(10).find("SCHED.LPD was changed outside LUNAPLAN.") != std::string::npos) {
      box = &s;
    }
  }
  ASSERT_NE(box, nullptr) << "the user is told";
  EXPECT_NE(box->rowText(11).find("Your change is saved; what the other program wrote"),
            std::string::npos);
  EXPECT_NE(box->rowText(12).find("is kept in " + kept + "."), std::string::npos)
      << box->rowText(12);
  EXPECT_EQ(r.tableLines(), std::vector<std::string>{"W1AW,K1AA,1,1,0100,,,,,"})
      << "the book read again";
  EXPECT_EQ(r.dir.names().size(), 3u) << "no temporary file is left";
}

// Line entry while another program appends to the book every 0.1 ms: a line stored is there
// once, a line not stored was reported so (the box of a change outside), and every line of the
// other program is there, whole and in its order.
TEST(BookFile, LineEntryBesideAnAppenderLosesNoLine) {
  const std::string mine = "W1AW,K3AA,1,1,0300,,,,,";
  int stored = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", {"W1AW,K1AA,1,1,0100,,,,,"});
    Appender other(r.dir.path() / "SCHED.LPD", 100);
    r.start("w1aw<Enter>k3aa<Tab>1<Tab>1<Tab>0300<Tab><Enter>");
    const long appended = other.stop();
    bool told = false;
    for (const Screen& s : r.io.screensAtKeys()) {
      told = told || s.rowText(10).find("was changed outside LUNAPLAN.") != std::string::npos;
    }
    stored += !told;
    EXPECT_EQ(checkRacedLines(r.fileLines(), appended,
                              told ? std::vector<std::string>{} : std::vector<std::string>{mine},
                              {"W1AW,K1AA,1,1,0100,,,,,"}),
              "");
  }
  RecordProperty("stored", stored);
}

}  // namespace
}  // namespace lunaplan::test

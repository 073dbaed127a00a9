/*
 * Runs the program on small schedule books and checks how the schedules of one call are gathered,
 * sorted by date and shown in the upper and lower windows, and how the book is loaded and written.
 * The usual course is to write INDEX.LPD and SCHED.LPD into the run's directory, start the run
 * with a script of keys, and compare the screen, the table in memory and the file. Table and file
 * are compared separately because listing a call in the upper window turns records in memory,
 * while the file changes only when something rewrites it. The last tests make opening or writing
 * the book fail and check the error screen, the reported code and what is left on disk.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "screens/rollcall.h"
#include "support/faults.h"

namespace lunaplan::test {
namespace {

// These are the characters expected from markerAt at row 1 for the upper window and row 14 for the
// lower one. The tests expect kUp when a list has more schedules than its window has rows, and
// kDown when all of them fit, an empty list included.
const char kUp = 30;
const char kDown = 31;

// W1AW has three schedules, one of them stored with W1AW as Stat B.
const std::vector<std::string> kBook = {
    "W1AW,K2XYZ,12,23,1230,432,P,,first,",
    "DL7ABC,W1AW,1,5,0100,144,X,Y,second,",
    "OH2DG,G4ABC,3,3,0300,,,,,",
    "W1AW,OH2DG,,,,,,,undated,",
};

// The upper window has eight rows, screen rows 2 to 9, and fills from the bottom. Three schedules
// therefore stand on rows 7 to 9 in date order: 1/5, 12/23, then the one without a date.
TEST(Listing, TheUpperWindowTurnsAndOrdersTheCallsSchedules) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"w1aw"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("<Up>");
  EXPECT_EQ(r.row(12).substr(14, 11), "w1aw       ") << "the roll shows the entry as it is";
  EXPECT_EQ(r.program.choice.currentCall, "W1AW") << "and lists it in capitals";
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(r.trimmed(row), "") << row;
  EXPECT_EQ(r.row(7), listRow({"W1AW", "DL7ABC", "1", "5", "0100", "144", "Y", "X", "second"}));
  EXPECT_EQ(r.row(8), listRow({"W1AW", "K2XYZ", "12", "23", "1230", "432", "P", "", "first"}));
  EXPECT_EQ(r.row(9), listRow({"W1AW", "OH2DG", "", "", "", "", "", "", "undated"}));
  EXPECT_EQ(r.row(10), listRow({"W1AW"})) << "the idle entry line";
  EXPECT_EQ(r.row(11).substr(0, 7), "  [3]  ");
  EXPECT_EQ(markerAt(r.screen(), 1), std::string(1, kDown));
  EXPECT_EQ(r.trimmed(12),
            "   Roll Call: w1aw       (Type ALT-X to exit, <RETURN> Entry mode, ALT-P =Pass)");
  // The schedule stored with W1AW as Stat B is turned in the table, not yet in the file.
  EXPECT_EQ(r.tableLines()[1], "W1AW,DL7ABC,1,5,0100,144,Y,X,second,");
  // Listing must not write: the file still has DL7ABC first. The third record has W1AW at neither
  // end, so it stays as stored even in the table.
  EXPECT_EQ(r.fileLines(), kBook);
  EXPECT_EQ(r.tableLines()[2], kBook[2]);
}

// The answer y to Alt-P forces a rewrite, which also carries the turn into the file. The DL7ABC
// record held the marks X,Y; the turn makes them Y,X, and the tag then replaces the first, which
// gives P,X.
TEST(Listing, TheNextRewriteSavesTheTurnedRecords) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("<Up><AltP>y");
  const std::vector<std::string> expected = {
      "W1AW,K2XYZ,12,23,1230,432,P,,first,",
      "W1AW,DL7ABC,1,5,0100,144,P,X,second,",
      "OH2DG,G4ABC,3,3,0300,,,,,",
      "W1AW,OH2DG,,,,,P,,undated,",
  };
  EXPECT_EQ(r.fileLines(), expected);
  EXPECT_EQ(r.tableLines(), expected);
}

// The day equals the running number, so the order in the file is also the date order and K1AA is
// the earliest. Above 31 the day is no calendar date; the test with 120 lines needs just the
// number of schedules.
std::vector<std::string> schedulesOf(const std::string& call, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    lines.push_back(call + ",K" + std::to_string(i) + "AA,1," + std::to_string(i) + ",0100,,,,,");
  }
  return lines;
}

// Eight schedules fill the window exactly and nine are one too many, so these two runs pin the
// limit from both sides.
TEST(Listing, TheMoreMarkerChangesBetweenEightAndNineSchedules) {
  ProgramRun eight;
  eight.dir.writeLines("INDEX.LPD", {"W1AW"});
  eight.dir.writeLines("SCHED.LPD", schedulesOf("W1AW", 8));
  eight.start("<Up>");
  EXPECT_EQ(markerAt(eight.screen(), 1), std::string(1, kDown));
  EXPECT_EQ(eight.row(2), listRow({"W1AW", "K1AA", "1", "1", "0100"}));
  EXPECT_EQ(eight.row(9), listRow({"W1AW", "K8AA", "1", "8", "0100"}));
  ProgramRun nine;
  nine.dir.writeLines("INDEX.LPD", {"W1AW"});
  nine.dir.writeLines("SCHED.LPD", schedulesOf("W1AW", 9));
  nine.start("<Up>");
  EXPECT_EQ(markerAt(nine.screen(), 1), std::string(1, kUp));
  EXPECT_EQ(nine.row(2), listRow({"W1AW", "K2AA", "1", "2", "0100"})) << "the earliest is out";
  EXPECT_EQ(nine.row(11).substr(0, 5), "  [9]");
}

// A call that is in the index but not in the book gives a count of 0 and blank rows, not an error.
TEST(Listing, ACallWithoutSchedulesAndTheEmptyCall) {
  ProgramRun u;
  u.dir.writeLines("INDEX.LPD", {"NOBODY"});
  u.dir.writeLines("SCHED.LPD", kBook);
  u.start("<Up>");
  EXPECT_EQ(u.row(11).substr(0, 5), "  [0]");
  EXPECT_EQ(markerAt(u.screen(), 1), std::string(1, kDown));
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(u.trimmed(row), "");
  // ... then Enter on an empty Call Entry window: nothing listed, nothing changed.
  ProgramRun e;
  e.dir.writeLines("INDEX.LPD", {"W1AW"});
  // Both records have an empty Stat B, which equals the empty call. If the empty call were looked
  // up like any other, they would be listed and turned.
  e.dir.writeLines("SCHED.LPD", {"W1AW,,1,1,0100,,,,,", "K2XYZ,,1,1,0200,,,,,"});
  e.start("<Enter>");
  EXPECT_EQ(e.row(11).substr(0, 5), "  [0]");
  EXPECT_EQ(e.tableLines(),
            (std::vector<std::string>{"W1AW,,1,1,0100,,,,,", "K2XYZ,,1,1,0200,,,,,"}));
}

// The month "1 " with a blank after it still has to sort as January, between 1/2 and 2/1. SAME1
// and SAME2 share date and time, so a sort that is not stable could swap them, and likewise UND1
// and UND2.
TEST(Listing, SchedulesWithTheSameDateKeepTheirOrderAndUndatedOnesComeLast) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"A1"});
  r.dir.writeLines("SCHED.LPD", {
                                    "A1,UND1,,,,,,,,",
                                    "A1,SAME1,2,1,0100,,,,,",
                                    "A1,DEC,12,30,0000,,,,,",
                                    "A1,SAME2,2,1,0100,,,,,",
                                    "A1,JAN,1,2,0000,,,,,",
                                    "A1,MO0,1 ,15,0000,,,,,",
                                    "A1,UND2,,,,,,,,",
                                });
  r.start("<Up>");
  std::vector<std::string> order;
  for (int row = 3; row <= 9; ++row) order.push_back(r.row(row).substr(12, 6));
  EXPECT_EQ(order, (std::vector<std::string>{"JAN   ", "MO0   ", "SAME1 ", "SAME2 ", "DEC   ",
                                             "UND1  ", "UND2  "}));
}

TEST(Listing, TheWholeTableIsGatheredToItsLastSlot) {
  // Slots 601 to 630 hold schedules like any other: they are listed, counted and turned.
  std::vector<std::string> lines;
  for (int i = 1; i <= 629; ++i) {
    lines.push_back(std::string(i > 600 ? "LATE" : "FILL") + ",X,1,1,0100,,,,,");
  }
  lines.push_back("X,LATE,1,2,0100,,A,B,,");
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"LATE"});
  r.dir.writeLines("SCHED.LPD", lines);
  r.start("<Up>");
  EXPECT_EQ(r.row(11).substr(0, 6), "  [30]");
  EXPECT_EQ(r.cells(1, 70, 78), "[630/630]");
  EXPECT_EQ(r.program.lists.upperList[30].slot, 630);
  EXPECT_EQ(r.program.book.table[630].statA(), "LATE");
  EXPECT_EQ(r.program.book.table[630].pa(), "B");
}

// There are 121 matching schedules for a list of 100. The one in slot 121 has BUSY as Stat B, so
// it would visibly change in the table if the gathering went on past the limit.
TEST(Listing, AListHoldsAtMostOneHundredSchedules) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"BUSY"});
  std::vector<std::string> lines = schedulesOf("BUSY", 120);
  lines.push_back("OTHER,BUSY,12,31,2359,,P,,,");
  r.dir.writeLines("SCHED.LPD", lines);
  r.start("<Up>");
  EXPECT_EQ(r.row(11).substr(0, 7), "  [100]");
  EXPECT_EQ(r.program.lists.upperCount, 100);
  EXPECT_EQ(r.tableLines().back(), "OTHER,BUSY,12,31,2359,,P,,,")
      << "a schedule past the hundredth is neither listed nor turned";
}

// The lower window has nine rows, 15 to 23. Its rows show K2XYZ first and the marks A,B as B,A,
// but that exchange is made for display and must not reach the table.
TEST(Listing, TheLowerWindowListsTheOtherStationWithoutTurningTheTable) {
  std::vector<std::string> lines = {"W1AW,K2XYZ,1,1,0100,,P,,,"};
  for (int i = 1; i <= 9; ++i) {
    lines.push_back("G" + std::to_string(i) + "AA,K2XYZ,2," + std::to_string(i) + ",0200,,A,B,,");
  }
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", lines);
  r.start("<Up><Enter>K2XYZ<Tab>");
  // Ten schedules: the earliest (with W1AW) has scrolled out of the nine rows.
  EXPECT_EQ(r.row(15), listRow({"K2XYZ", "G1AA", "2", "1", "0200", "", "B", "A"}));
  EXPECT_EQ(r.row(16), listRow({"K2XYZ", "G2AA", "2", "2", "0200", "", "B", "A"}));
  EXPECT_EQ(r.row(23), listRow({"K2XYZ", "G9AA", "2", "9", "0200", "", "B", "A"}));
  EXPECT_EQ(r.row(24).substr(0, 6), "  [10]");
  EXPECT_EQ(markerAt(r.screen(), 14), std::string(1, kUp)) << "ten schedules: more than fit";
  // Without the G9AA line nine schedules remain, which just fit. The earliest, with W1AW, is then
  // back on row 15 with its P shown in the second mark column.
  std::vector<std::string> nine(lines.begin(), lines.end() - 1);
  EXPECT_EQ(r.tableLines(), lines) << "the table keeps the records as they were";
  ProgramRun n;
  n.dir.writeLines("INDEX.LPD", {"W1AW"});
  n.dir.writeLines("SCHED.LPD", nine);
  n.start("<Up><Enter>K2XYZ<Tab>");
  EXPECT_EQ(markerAt(n.screen(), 14), std::string(1, kDown));
  EXPECT_EQ(n.row(15), listRow({"K2XYZ", "W1AW", "1", "1", "0100", "", "", "P"}));
  EXPECT_EQ(n.row(24).substr(0, 5), "  [9]");
}

// The input mixes both line endings, an empty line, a line without Stat A and a short line. In
// "A3,B3" no comma follows B3, so it is not taken as a field and the rewrite leaves it out. Alt-P
// on A2 is there to cause the rewrite.
TEST(ScheduleFile, LinesWithoutStatAArePassedOverAndTheRewriteDropsThem) {
  ProgramRun r;
  r.dir.write("SCHED.LPD",
              "A1,B1,1,1,0100,,,,,\r\n\r\n,NOSTATA,1,1,,,,,,\r\nA2,B2,1,2,0100,,,,,\nA3,B3\r\n");
  r.dir.writeLines("INDEX.LPD", {"A2"});
  r.start("<Up><AltP>y");
  EXPECT_EQ(r.fileLines(), (std::vector<std::string>{"A1,B1,1,1,0100,,,,,", "A2,B2,1,2,0100,,P,,,",
                                                     "A3,,,,,,,,,"}));
  EXPECT_EQ(r.cells(1, 70, 76), "[3/630]");
}

TEST(ScheduleFile, NoMoreThan630LinesAreLoaded) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 700; ++i) lines.push_back("C" + std::to_string(i) + ",X,,,,,,,,");
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"C1"});
  r.dir.writeLines("SCHED.LPD", lines);
  r.start("");
  EXPECT_EQ(r.tableLines().size(), 630u);
  EXPECT_EQ(r.tableLines().back(), "C630,X,,,,,,,,");
  EXPECT_EQ(r.cells(1, 70, 78), "[630/630]");
}

// ENXIO on opening counts as a drive that is not ready: the run shows the screen and ends by
// itself with exit code 0, and no IoError reaches the caller.
TEST(ScheduleFile, ADriveThatIsNotReadyShowsTheErrorScreenAndEnds) {
  ProgramRun r;
  FaultInjector::reset();
  FaultInjector::failFile("SCHED.LPD", Call::kOpen, ENXIO);
  r.data.setSysCalls(FaultInjector::table());
  r.start("");
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.trimmed(22), "                             ******** ERROR ********");
  EXPECT_EQ(r.trimmed(23), "            Something wrong with this file!, maybe the A: drive door!");
  EXPECT_EQ(r.trimmed(24), "              You will have to start over from DOS prompt - sorry!");
  EXPECT_EQ(r.io.beeps(), std::vector<Beep>{Beep::kError});
  EXPECT_EQ(r.io.tones(), (std::vector<ToneStep>{{300, 70}, {600, 70}}));
}

// A directory in place of the book makes the open fail in another way. The same screen is shown,
// but the run then throws an IoError, so the test needs the try block.
TEST(ScheduleFile, OtherOpenFailuresShowTheScreenAndReportTheCode) {
  ProgramRun r;
  std::filesystem::create_directory(r.dir.path() / "SCHED.LPD");
  try {
    r.start("");
    FAIL() << "an unreadable book must end the run with its I/O error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, iocode::kAccessDenied);
  }
  EXPECT_EQ(r.trimmed(22), "                             ******** ERROR ********");
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

TEST(ScheduleFile, AWriteFailureDuringTheRunIsFatalAndLeavesTheBookWhole) {
  // The two scripts reach the disk by different ways: Alt-P rewrites the whole book, while Enter
  // in ENTRY mode stores one new line. Both must report code 101 under the book's own name.
  for (const char* keys : {"w1aw<AltP>y", "w1aw<Enter>k2<Enter>"}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", {"W1AW,G0AAA,1,1,0100,,,,,"});
    FaultInjector::reset();
    FaultInjector::failFile("SCHED.LPD", Call::kWrite, ENOSPC);
    r.data.setSysCalls(FaultInjector::table());
    try {
      r.start(keys);
      FAIL() << keys << ": the failure must end the run";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 101) << keys;
      EXPECT_EQ(e.report(), "I/O error 101 writing SCHED.LPD: No space left on device") << keys;
    }
    EXPECT_EQ(r.dir.read("SCHED.LPD"), "W1AW,G0AAA,1,1,0100,,,,,\r\n") << keys;
    // The two names are INDEX.LPD and SCHED.LPD; a third would be a partly written file left
    // behind by the failed save.
    EXPECT_EQ(r.dir.names().size(), 2u) << keys << ": no temporary file is left";
  }
}

}  // namespace
}  // namespace lunaplan::test

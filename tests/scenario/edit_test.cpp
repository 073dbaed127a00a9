/*
 * Drives EDIT mode and the keys around it: moving the highlight, changing and deleting schedules,
 * tagging all schedules of a call with Alt-P, and scrolling both windows. A run starts in ROLL
 * mode, where a typed call and Enter lead to ENTRY mode, and Up from there leads to EDIT mode on
 * the last listed line. A changed line goes into the table when it is left, but the file is
 * rewritten on leaving EDIT mode, so many tests compare the two at different moments. Keys are
 * given as one script, and the state is examined after the last key.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace lunaplan::test {
namespace {

// W1AW's schedules on 1 January at 01:00, 02:00, ... as Stat A.
std::vector<std::string> hourly(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string time = (i < 10 ? "0" : "") + std::to_string(i) + "00";
    lines.push_back("W1AW,K" + std::to_string(i) + "AA,1,1," + time + ",,,,,");
  }
  return lines;
}

// The keys passed in begin in ENTRY mode with the call W1AW. A first <Up> therefore enters EDIT
// mode, and only the Ups after it move the highlight: "<Up><Up>" is one move.
ProgramRun& editRun(ProgramRun& r, const std::vector<std::string>& book, const std::string& keys) {
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", book);
  return r.start("w1aw<Enter>" + keys);
}

// The window row (1..8) of the upper window drawn in colour 9, or 0.
int highlightedRow(const Screen& s) {
  for (int row = 2; row <= 9; ++row) {
    if (s.foreground(1, row) == 9 && s.cell(1, row).ch != ' ') return row - 1;
  }
  return 0;
}

// Stat B stands in columns 13 to 22. The text is cut at the first blank; a call that fills all ten
// columns has none, and substr then returns it whole. An empty row gives an empty string.
std::string stationOnRow(const ProgramRun& r, int windowRow) {
  std::string s = r.cells(windowRow + 1, 13, 22);
  return s.substr(0, s.find(' '));
}

// K3AA has two schedules, one of them with W1AW, and the lower window lists both from its top row.
// The cursor column is 13, where Stat B starts, plus the four characters of K3AA.
TEST(Edit, EnteringHighlightsTheLastLineAndListsItsStatB) {
  std::vector<std::string> book = hourly(3);
  book.push_back("K3AA,DL1AA,5,5,0500,,,,,");
  ProgramRun r;
  editRun(r, book, "<Up>");
  EXPECT_TRUE(r.program.edit.editMode);
  EXPECT_EQ(highlightedRow(r.screen()), 8);
  EXPECT_EQ(r.screen().foreground(13, 9), 9);
  EXPECT_EQ(r.screen().foreground(13, 8), 0);
  EXPECT_EQ(r.row(15), listRow({"K3AA", "W1AW", "1", "1", "0300"}));
  EXPECT_EQ(r.row(16), listRow({"K3AA", "DL1AA", "5", "5", "0500"}));
  EXPECT_EQ(r.screen().cursorRow(), 9);
  EXPECT_EQ(r.screen().cursorCol(), 17) << "after the Stat B text";
  EXPECT_EQ(r.trimmed(12),
            "   Roll Call: W1AW       (<ENTER> to exit Edit Mode, ALT-P = Pass All.)");
}

// Three schedules fill window rows 6 to 8, so the highlight has to stop at row 6 and must not go
// on into the empty rows above.
TEST(Edit, WithThreeSchedulesUpStopsAtTheFirst) {
  struct Case {
    const char* keys;
    int row;
    const char* station;
  };
  const Case cases[] = {
      {"<Up><Up>", 7, "K2AA"},         {"<Up><Up><Up>", 6, "K1AA"},
      {"<Up><Up><Up><Up>", 6, "K1AA"}, {"<Up><Up><Up><Down>", 7, "K2AA"},
      {"<Up><Down>", 8, "K3AA"},  // Down on the last line does nothing
  };
  for (const Case& c : cases) {
    ProgramRun r;
    editRun(r, hourly(3), c.keys);
    EXPECT_EQ(highlightedRow(r.screen()), c.row) << c.keys;
    EXPECT_EQ(stationOnRow(r, c.row), c.station) << c.keys;
    // The highlight, the line loaded for editing and the lower window have to move together. If
    // the loaded line lagged behind, the next key typed would change another schedule than the one
    // highlighted.
    EXPECT_EQ(r.program.line.field(kStatB), c.station) << c.keys;
    EXPECT_EQ(r.cells(15, 1, 4), c.station) << c.keys << ": the lower window follows";
  }
}

TEST(Edit, TheTwentyScheduleWalk) {
  // Entering shows K13AA..K20AA with K20AA highlighted on row 8.
  struct Case {
    int ups;
    int downs;
    int row;          // the highlighted window row
    const char* top;  // the schedule on window row 1
  };
  const Case cases[] = {
      {7, 0, 1, "K13AA"},  // seven Ups reach row 1 without clearing
      {8, 0, 1, "K12AA"},  // the eighth shows the highlighted line on row 1, seven below
      {9, 0, 1, "K11AA"}, {8, 1, 1, "K13AA"},  // a Down shows the next line on row 1 the same way
      {8, 2, 2, "K13AA"},                      // the Down after that moves the highlight to row 2
      {8, 3, 3, "K13AA"}, {9, 2, 1, "K13AA"},
  };
  for (const Case& c : cases) {
    std::string keys = "<Up>";
    for (int i = 0; i < c.ups; ++i) keys += "<Up>";
    for (int i = 0; i < c.downs; ++i) keys += "<Down>";
    ProgramRun r;
    editRun(r, hourly(20), keys);
    EXPECT_EQ(highlightedRow(r.screen()), c.row) << c.ups << " up, " << c.downs << " down";
    EXPECT_EQ(stationOnRow(r, 1), c.top) << c.ups << " up, " << c.downs << " down";
    int highlighted = 20 - c.ups + c.downs;
    EXPECT_EQ(stationOnRow(r, c.row), "K" + std::to_string(highlighted) + "AA");
    EXPECT_EQ(r.program.edit.editLine, highlighted);
    for (int row = 1; row <= 8; ++row) {
      EXPECT_EQ(stationOnRow(r, row).empty(), false) << "row " << row << " is filled";
      int shown = std::stoi(stationOnRow(r, row).substr(1));
      // Looks for gaps and repeated rows after a redraw: with K12AA on top, row 8 must show 12 + 8
      // - 1 = 19.
      EXPECT_EQ(shown, std::stoi(std::string(c.top).substr(1)) + row - 1) << "rows in order";
    }
  }
}

// Three Tabs lead from Stat B over month and day to the time. Enter then stores the line, sorts
// the list again and leaves EDIT mode.
TEST(Edit, AChangedTimeMovesOnEnterAndTheFileIsRewritten) {
  ProgramRun r;
  // K3AA (03:00) is the last; change its time to 0030 so that it sorts first.
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.write("SCHED.LPD",
              "W1AW,K1AA,1,1,0100,,,,,\nW1AW,K2AA,1,1,0200,,,,,\nW1AW,K3AA,1,1,0300,,,,,\n");
  r.start("w1aw<Enter><Up><Tab><Tab><Tab><BS><BS><BS><BS>0030<Enter>");
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_TRUE(r.program.edit.entryMode);
  EXPECT_EQ(r.row(7), listRow({"W1AW", "K3AA", "1", "1", "0030"}));
  EXPECT_EQ(r.row(9), listRow({"W1AW", "K2AA", "1", "1", "0200"}));
  // The new time changes the place in the list but not the slot in the table, so K3AA is still the
  // third line of the file. The line ends are now CR LF where the test wrote LF, which shows that
  // the whole book was rewritten.
  EXPECT_EQ(r.dir.read("SCHED.LPD"),
            "W1AW,K1AA,1,1,0100,,,,,\r\nW1AW,K2AA,1,1,0200,,,,,\r\nW1AW,K3AA,1,1,0030,,,,,\r\n");
  EXPECT_TRUE(r.fileMatchesTable());
  EXPECT_EQ(r.trimmed(12),
            "   Roll Call: W1AW       (<ESC> to exit, \u2191 to EditMode, ALT-P = Pass All)")
      << "the ENTRY prompt is back";
}

TEST(Edit, MovesAloneRewriteNothing) {
  // The line ends are bare LF on purpose. A rewrite would make them CR LF, so the comparison of
  // bytes below notices one even if no schedule has changed.
  const std::string original =
      "W1AW,K1AA,1,1,0100,,,,,\nW1AW,K2AA,1,1,0200,,,,,\nW1AW,K3AA,1,1,0300,,,,,\n";
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.write("SCHED.LPD", original);
  r.start("w1aw<Enter><Up><Up><Up><Down><Tab><Left><Right><F7><F8><Esc><Enter>");
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_EQ(r.dir.read("SCHED.LPD"), original) << "bytes unchanged: no rewrite";
  EXPECT_EQ(r.io.count(Beep::kWarning), 1) << "Esc only beeps";
}

TEST(Edit, EscNeverLeavesEditMode) {
  ProgramRun r;
  // The x makes the line a changed one before the third Esc, so both the unchanged and the changed
  // state are covered. Three Escs give three beeps and the x adds none.
  editRun(r, hourly(2), "<Up><Esc><Esc>x<Esc>");
  EXPECT_TRUE(r.program.edit.editMode);
  EXPECT_EQ(r.io.count(Beep::kWarning), 3);
}

// Leaving a changed line with Up stores it in the table without sorting: K3AA now has the earliest
// time, 0030, but stays on the bottom row, so lines do not jump while the user moves through them.
TEST(Edit, AChangedLineLeftWithUpKeepsItsPlace) {
  ProgramRun r;
  editRun(r, hourly(3), "<Up><Tab><Tab><Tab><BS><BS><BS><BS>0030<Up>");
  EXPECT_EQ(r.row(9), listRow({"W1AW", "K3AA", "1", "1", "0030"})) << "stored in place";
  EXPECT_EQ(r.screen().foreground(1, 9), 0);
  EXPECT_EQ(r.tableLines()[2], "W1AW,K3AA,1,1,0030,,,,,");
  EXPECT_EQ(r.fileLines()[2], "W1AW,K3AA,1,1,0300,,,,,") << "the file waits for the end";
  ProgramRun end;
  // Here Enter is pressed on K2AA, which has no changes of its own. The rewrite must still happen
  // because of the change stored earlier from K3AA.
  editRun(end, hourly(3), "<Up><Tab><Tab><Tab><BS><BS><BS><BS>0030<Up><Enter>");
  EXPECT_EQ(end.fileLines()[2], "W1AW,K3AA,1,1,0030,,,,,") << "leaving after typing rewrites";
  EXPECT_TRUE(end.fileMatchesTable());
}

// Erasing Stat B resets the typed state of the current line, so the pending rewrite cannot depend
// on that state alone. Seven Tabs reach the notes of K3AA; the five backspaces on the next line
// take away K2AA and the added x. Without a separate memory of the stored change, HI would be in
// the table but not in the file.
TEST(Edit, ALineStoredInPlaceIsSavedAlthoughAStatBWasErasedAfterwards) {
  ProgramRun r;
  // Change K3AA's notes, move up (stored in place), type into K2AA's Stat B and erase it.
  editRun(r, hourly(3),
          "<Up><Tab><Tab><Tab><Tab><Tab><Tab><Tab>hi<Up>x<BS><BS><BS><BS><BS><Enter>");
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_EQ(r.fileLines()[2], "W1AW,K3AA,1,1,0300,,,,HI,");
  EXPECT_TRUE(r.fileMatchesTable());
}

TEST(Edit, UpOnTheFirstLineWithChangesKeepsTypingInTheSameField) {
  ProgramRun r;
  // The time 0100 becomes 01 after two backspaces and 013 after the 3. Up has nowhere to go on the
  // only line, so the 0 must complete it to 0130.
  editRun(r, hourly(1), "<Up><Tab><Tab><Tab><BS><BS>3<Up>0<Enter>");
  EXPECT_EQ(r.fileLines(), std::vector<std::string>{"W1AW,K1AA,1,1,0130,,,,,"})
      << "the time field, not the notes, takes the next character";
  EXPECT_TRUE(r.fileMatchesTable());
}

TEST(Edit, EnterOnAnEmptyStatBLeavesWithoutStoring) {
  ProgramRun r;
  // With Stat B empty, Tab is refused with one beep. Enter in the second run beeps as well but
  // does leave, and K2AA keeps its stored record instead of being saved with an empty station.
  editRun(r, hourly(2), "<Up><BS><BS><BS><BS><Tab>");
  EXPECT_EQ(r.io.count(Beep::kWarning), 1) << "Tab on an empty Stat B";
  ProgramRun e;
  editRun(e, hourly(2), "<Up><BS><BS><BS><BS><Enter>");
  EXPECT_FALSE(e.program.edit.editMode);
  EXPECT_EQ(e.io.count(Beep::kWarning), 1);
  EXPECT_EQ(e.fileLines(), hourly(2)) << "erasing Stat B clears the typing: nothing is written";
}

TEST(Edit, ClashesWithOtherListedLines) {
  ProgramRun r;
  // K2AA's time goes from 0200 to 0100, the same date and time as K1AA, and the Tab out of the
  // time field sounds the alarm.
  editRun(r, {"W1AW,K1AA,1,1,0100,,,,,", "W1AW,K2AA,1,1,0200,,,,,"},
          "<Up><Tab><Tab><Tab><BS><BS><BS><BS>0100<Tab>");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 1) << "the edited line itself does not count";
}

// Three runs cover the question left open, the answer n, and Del on a line with typed changes. The
// LF line ends again make a rewrite after n visible.
TEST(Edit, DeleteThenNoLeavesEverything) {
  const std::string original = "W1AW,K1AA,1,1,0100,,,,,\nW1AW,K2AA,1,1,0200,,,,,\n";
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.write("SCHED.LPD", original);
  r.start("w1aw<Enter><Up><Del>");
  EXPECT_EQ(r.trimmed(12).substr(25), "(Deleting a line! Are you sure ? [Y/N])");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 1);
  ProgramRun n;
  n.dir.writeLines("INDEX.LPD", {"W1AW"});
  n.dir.write("SCHED.LPD", original);
  n.start("w1aw<Enter><Up><Del>n");
  EXPECT_FALSE(n.program.edit.editMode) << "EDIT mode is left either way";
  EXPECT_TRUE(n.program.edit.entryMode);
  EXPECT_EQ(n.dir.read("SCHED.LPD"), original);
  EXPECT_EQ(n.cells(11, 1, 5), "  [2]");
  ProgramRun changed;
  changed.dir.writeLines("INDEX.LPD", {"W1AW"});
  changed.dir.write("SCHED.LPD", original);
  // The x after Stat B marks the line as changed, so Del must not even ask; staying in EDIT mode
  // is the sign, since both answers to the question would leave it.
  changed.start("w1aw<Enter><Up>x<Del>");
  EXPECT_TRUE(changed.program.edit.editMode) << "Del is ignored while the line has changes";
}

// W1AW's schedules are in slots 2 and 4, and the second Up selects the one in slot 2. Deleting it
// must close the gap without disturbing the order of the other stations' lines, and list entries
// that point to later slots have to follow the shift, as K2AA on row 9 shows.
TEST(Edit, DeletingFromTheMiddleOfTheTable) {
  const std::vector<std::string> book = {"A1,B,1,1,0100,,,,,", "W1AW,K1AA,1,1,0100,,,,,",
                                         "A2,B,1,1,0200,,,,,", "W1AW,K2AA,1,1,0200,,,,,",
                                         "A3,B,1,1,0300,,,,,"};
  ProgramRun r;
  editRun(r, book, "<Up><Up><Del>y");
  EXPECT_EQ(r.fileLines(),
            (std::vector<std::string>{"A1,B,1,1,0100,,,,,", "A2,B,1,1,0200,,,,,",
                                      "W1AW,K2AA,1,1,0200,,,,,", "A3,B,1,1,0300,,,,,"}));
  EXPECT_TRUE(r.fileMatchesTable());
  EXPECT_EQ(r.cells(1, 70, 76), "[4/630]");
  EXPECT_EQ(r.cells(11, 1, 5), "  [1]");
  EXPECT_EQ(r.row(9), listRow({"W1AW", "K2AA", "1", "1", "0200"}));
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_TRUE(r.program.edit.entryMode);
}

// K1AA also appears in G4AB's schedule, which must survive: the deletion goes by the record and
// not by the station. The capital Y is accepted like the small one.
TEST(Edit, DeletingTheLastScheduleOfTheCall) {
  ProgramRun r;
  editRun(r, {"W1AW,K1AA,1,1,0100,,,,,", "G4AB,K1AA,1,1,0100,,,,,"}, "<Up><Del>Y");
  EXPECT_EQ(r.fileLines(), std::vector<std::string>{"G4AB,K1AA,1,1,0100,,,,,"});
  EXPECT_EQ(r.cells(11, 1, 5), "  [0]");
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(r.trimmed(row), "");
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_EQ(r.cells(1, 70, 76), "[1/630]");
  EXPECT_TRUE(r.fileMatchesTable());
}

TEST(Edit, DeletingFromAFullBook) {
  std::vector<std::string> book;
  for (int i = 1; i <= 629; ++i) book.push_back("C" + std::to_string(i) + ",X,1,1,0100,,,,,");
  book.push_back("W1AW,X,1,1,0100,,,,,");
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", book);
  // Slot 630 lies past the listing's reach, so delete C1 (slot 1) instead.
  r.start("c1<Enter><Up><Del>y");
  // The book was full, so removing slot 1 shifts the other 629 lines by one. C2 becomes the first,
  // and the line from slot 630 must arrive at the end without being lost or doubled.
  EXPECT_EQ(r.fileLines().size(), 629u);
  EXPECT_EQ(r.fileLines().front(), "C2,X,1,1,0100,,,,,");
  EXPECT_EQ(r.fileLines().back(), "W1AW,X,1,1,0100,,,,,");
  EXPECT_TRUE(r.fileMatchesTable());
}

// Five schedules of W1AW, two of them stored with W1AW as Stat B.
const std::vector<std::string> kPassBook = {
    "W1AW,K1AA,1,1,0100,,,,,", "K2AA,W1AW,1,1,0200,M,,,,",  "W1AW,K3AA,1,1,0300,,Q,,,",
    "K4AA,W1AW,1,1,0400,,,,,", "W1AW,K5AA,1,1,0500,P,P,,,", "G0XX,K9AA,1,1,0600,,,,,",
};
const std::vector<std::string> kPassed = {
    "W1AW,K1AA,1,1,0100,P,,,,", "W1AW,K2AA,1,1,0200,P,M,,,", "W1AW,K3AA,1,1,0300,P,Q,,,",
    "W1AW,K4AA,1,1,0400,P,,,,", "W1AW,K5AA,1,1,0500,P,P,,,", "G0XX,K9AA,1,1,0600,,,,,",
};

std::vector<std::string> withPassMarks(const std::vector<std::string>& lines) {
  // kPassBook has the marks in the freq column for brevity; move them to pa, pb.
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // Reads from s and writes to t, so clearing freq does not lose the mark that pa still needs.
    // "W1AW,K5AA,1,1,0500,P,P,,," becomes "W1AW,K5AA,1,1,0500,,P,P,,". A mark already in pb would
    // be overwritten, so the input has to leave that column empty.
    Schedule s = parseScheduleLine(l);
    Schedule t = s;
    t.set(kFreq, "");
    t.set(kPa, s.freq());
    t.set(kPb, s.pa());
    out.push_back(scheduleLine(t));
  }
  return out;
}

TEST(PassAll, TagsEveryScheduleOfTheCallInEveryMode) {
  const std::vector<std::string> book = withPassMarks(kPassBook);
  // pa of the turned schedules is the other station's mark before the turn: it moves to pb.
  const std::vector<std::string> passed = {
      "W1AW,K1AA,1,1,0100,,P,,,", "W1AW,K2AA,1,1,0200,,P,M,,", "W1AW,K3AA,1,1,0300,,P,Q,,",
      "W1AW,K4AA,1,1,0400,,P,,,", "W1AW,K5AA,1,1,0500,,P,P,,", "G0XX,K9AA,1,1,0600,,,,,",
  };
  // The four scripts press Alt-P in ROLL mode, in ENTRY mode, in EDIT mode on the last line and in
  // EDIT mode after two moves up. All must give the same book, with the G0XX line untouched since
  // W1AW is not in it.
  for (const char* keys : {"w1aw<AltP>y", "w1aw<Enter><AltP>y", "w1aw<Enter><Up><AltP>y",
                           "w1aw<Enter><Up><Up><Up><AltP>y"}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", book);
    r.start(keys);
    EXPECT_EQ(r.fileLines(), passed) << keys;
    EXPECT_EQ(r.tableLines(), passed) << keys;
    EXPECT_EQ(r.cells(9, 47, 50), "P  P") << keys;
    EXPECT_TRUE(r.fileMatchesTable()) << keys;
  }
}

TEST(PassAll, TheQuestionAndItsAnswers) {
  ProgramRun q;
  q.dir.writeLines("INDEX.LPD", {"W1AW"});
  q.dir.writeLines("SCHED.LPD", hourly(1));
  // The script ends at the open question. Its 28 characters and 19 blanks cover 47 of the 48
  // characters of the ENTRY prompt, so that prompt's closing bracket stays on the screen.
  q.start("w1aw<Enter><AltP>");
  // The blanks after the question cover the ENTRY prompt only as far as a ten-character call
  // would reach.
  EXPECT_EQ(q.row(12).substr(25, 54),
            "(Tagging P for W1AW ? [Y/N])" + std::string(19, ' ') + ")      ");
  EXPECT_EQ(q.screen().foreground(27, 12), 8) << "Tagging P in high intensity";
  // Esc and Enter count as no here, as n does. The file written with LF would show CR LF if any of
  // them caused a rewrite.
  for (const char* no : {"n", "<Esc>", "<Enter>"}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.write("SCHED.LPD", "W1AW,K1AA,1,1,0100,,,,,\n");
    r.start(std::string("w1aw<Enter><AltP>") + no);
    EXPECT_EQ(r.dir.read("SCHED.LPD"), "W1AW,K1AA,1,1,0100,,,,,\n") << no;
    EXPECT_TRUE(r.program.edit.entryMode) << no;
    EXPECT_EQ(r.trimmed(12).substr(25), "(<ESC> to exit, \u2191 to EditMode, ALT-P = Pass All)")
        << no << ": the ENTRY prompt is put back";
  }
  ProgramRun roll;
  roll.dir.writeLines("INDEX.LPD", {"W1AW"});
  roll.dir.writeLines("SCHED.LPD", hourly(1));
  // The x after the answer checks that control returns to typing the call: it is added to W1AW and
  // is not taken as another answer.
  roll.start("w1aw<AltP>nx");
  EXPECT_EQ(roll.trimmed(12).substr(25), "(Type ALT-X to exit, <RETURN> Entry mode, ALT-P =Pass)")
      << "in ROLL/SORT mode its own prompt comes back";
  EXPECT_EQ(roll.program.choice.currentCall, "W1AWX") << "and the keys go on typing the call";
}

TEST(PassAll, InEditModeBeforeAnyMoveTheHighlightStays) {
  ProgramRun r;
  editRun(r, hourly(3), "<Up><AltP>y");
  EXPECT_TRUE(r.program.edit.editMode);
  EXPECT_EQ(highlightedRow(r.screen()), 8);
  EXPECT_EQ(r.screen().cursorRow(), 9);
  EXPECT_EQ(r.screen().cursorCol(), 17);
  ProgramRun moved;
  editRun(moved, hourly(20), "<Up><Up><Up><Up><Up><Up><Up><Up><Up><AltP>y");
  EXPECT_EQ(highlightedRow(moved.screen()), 1);
  EXPECT_EQ(stationOnRow(moved, 1), "K12AA");
  EXPECT_EQ(stationOnRow(moved, 8), "K19AA");
  EXPECT_EQ(moved.cells(2, 47, 47), "P");
}

// Ten schedules leave two outside the eight rows. F5 moves the view one line towards the earliest
// and F6 one towards the latest; both stop at the ends, so a third F5 or F6 changes nothing.
TEST(Scroll, TheUpperWindow) {
  struct Case {
    const char* keys;
    const char* top;
    const char* bottom;
  };
  const Case cases[] = {
      {"", "K3AA", "K10AA"},
      {"<F5>", "K2AA", "K9AA"},
      {"<F5><F5>", "K1AA", "K8AA"},
      {"<F5><F5><F5>", "K1AA", "K8AA"},
      {"<F5><F5><F6><F6>", "K3AA", "K10AA"},
      {"<F5><F5><F6><F6><F6>", "K3AA", "K10AA"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    editRun(r, hourly(10), std::string("k2<Left>") + c.keys);
    EXPECT_EQ(stationOnRow(r, 1), c.top) << c.keys;
    EXPECT_EQ(stationOnRow(r, 8), c.bottom) << c.keys;
    // Left has moved the cursor back into the typed K2, and a scroll key puts it behind the text
    // at column 13 + 2 = 15. Without a scroll key that does not happen, so the first case is left
    // out of this check.
    if (*c.keys) {
      EXPECT_EQ(r.screen().cursorCol(), 15) << c.keys << ": the cursor after the field's text";
      EXPECT_EQ(r.screen().cursorRow(), 10);
    }
  }
  ProgramRun eight;
  editRun(eight, hourly(8), "<F5>");
  EXPECT_EQ(stationOnRow(eight, 1), "K1AA");
  ProgramRun typed;
  editRun(typed, hourly(10), "k2<Left><F5>x");
  EXPECT_EQ(typed.program.line.field(kStatB), "K2X") << "the next character lands after the text";
}

// Nine of the twelve schedules fit, so the view begins at the fourth and F7 can go back three
// lines at most. The cursor must return to the entry line in the upper window, on the field that
// Tab had reached.
TEST(Scroll, TheLowerWindow) {
  std::vector<std::string> book;
  for (int i = 1; i <= 12; ++i) {
    book.push_back("K2XYZ,G" + std::to_string(i) + "AA,2," + std::to_string(i) + ",0100,,,,,");
  }
  struct Case {
    const char* keys;
    int first;
  };
  const Case cases[] = {
      {"", 4},
      {"<F7>", 3},
      {"<F7><F7><F7>", 1},
      {"<F7><F7><F7><F7>", 1},
      {"<F7><F7><F7><F8>", 2},
      {"<F8>", 4},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    editRun(r, book, std::string("k2xyz<Tab>") + c.keys);
    EXPECT_EQ(r.row(15), listRow({"K2XYZ", "G" + std::to_string(c.first) + "AA", "2",
                                  std::to_string(c.first), "0100"}))
        << c.keys;
    EXPECT_EQ(r.row(23), listRow({"K2XYZ", "G" + std::to_string(c.first + 8) + "AA", "2",
                                  std::to_string(c.first + 8), "0100"}))
        << c.keys;
    EXPECT_EQ(r.screen().cursorRow(), 10) << c.keys;
    EXPECT_EQ(r.screen().cursorCol(), 25) << c.keys;
  }
}

TEST(Scroll, InEditModeOnlyTheLowerWindowScrolls) {
  std::vector<std::string> book = hourly(10);
  for (int i = 1; i <= 11; ++i) {
    book.push_back("K10AA,G" + std::to_string(i) + "AA,2," + std::to_string(i) + ",0100,,,,,");
  }
  ProgramRun r;
  editRun(r, book, "<Up><F5><F6><F7>");
  EXPECT_EQ(stationOnRow(r, 1), "K3AA") << "F5 and F6 are ignored";
  EXPECT_EQ(r.cells(15, 13, 16), "G2AA") << "twelve lines for K10AA: 4..12, then F7 3..11";
  EXPECT_EQ(r.screen().cursorRow(), 9) << "the cursor is back on the highlighted line";
  EXPECT_EQ(r.screen().cursorCol(), 18);
}

}  // namespace
}  // namespace lunaplan::test

/*
 * Drives the entry of new schedules with scripted keys, from choosing a call to the stored record.
 * entryRun prepares the data folder and runs the whole script; the tests then look at the line
 * buffer, the screen, the beeps, the table and SCHED.LPD. A line lives in the buffer until Enter
 * stores it, so tests that stop earlier read the buffer and the others read the file. Where a
 * script is tried with different endings, a fresh ProgramRun is used for each.
 */
#include <gtest/gtest.h>

#include "console/layout.h"
#include "harness.h"
#include "screens/capacity.h"
#include "screens/rollcall.h"

namespace lunaplan::test {
namespace {

// The files must exist before start(), which loads them. An empty book leaves SCHED.LPD unwritten,
// so such a run begins without the file. Returns r so that a call can be chained.
ProgramRun& entryRun(ProgramRun& r, const std::vector<std::string>& book, const std::string& keys) {
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  if (!book.empty()) r.dir.writeLines("SCHED.LPD", book);
  return r.start(keys);
}

TEST(Entry, TypingALineIntoAnEmptyBook) {
  ProgramRun r;
  // The doubled Tab after p leaves one field empty. The comma in the notes is stored as a
  // semicolon, because commas separate the fields of a record.
  entryRun(r, {},
           "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>1230<Tab>432<Tab>p<Tab><Tab>test, one<Enter>");
  EXPECT_EQ(r.fileLines(), std::vector<std::string>{"W1AW,K2XYZ,12,23,1230,432,P,,TEST; ONE,"});
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "W1AW,K2XYZ,12,23,1230,432,P,,TEST; ONE,\r\n");
  // Table and file are written separately, so the tests that store a line compare the two as well.
  EXPECT_TRUE(r.fileMatchesTable());
  EXPECT_EQ(r.row(9), listRow({"W1AW", "K2XYZ", "12", "23", "1230", "432", "P", "", "TEST; ONE"}));
  EXPECT_EQ(r.row(10), listRow({"W1AW"})) << "the next line starts with the call";
  EXPECT_EQ(r.cells(11, 1, 5), "  [1]");
  EXPECT_EQ(r.cells(1, 70, 76), "[1/630]");
  EXPECT_EQ(r.screen().cursorRow(), 10);
  EXPECT_EQ(r.screen().cursorCol(), 13) << "the cursor waits in Stat B";
  EXPECT_TRUE(r.program.edit.entryMode);
  EXPECT_EQ(r.trimmed(12),
            "   Roll Call: W1AW       (<ESC> to exit, \u2191 to EditMode, ALT-P = Pass All)")
      << "the ENTRY prompt starts one column after the ROLL/SORT prompt";
}

TEST(Entry, FieldLimitsOvertypeAndBackspace) {
  struct Case {
    const char* keys;
    int field;
    const char* text;
  };
  // Worked example for the cursor: after "k2xyz" it stands behind z, three Lefts put it on x, and
  // "ab" replaces x and y, giving K2ABZ. With two Lefts it stands on y, and BackSpace takes out
  // the x before it.
  const Case cases[] = {
      {"abcdefghijk", kStatB, "ABCDEFGHIJ"},           // the eleventh is refused
      {"k2<Tab>123", kMo, "12"},                       // the third into mo
      {"k2<Tab><Tab><Tab><Tab><Tab>pq", kPa, "P"},     // one character into pa
      {"k2xyz<Left><Left><Left>ab", kStatB, "K2ABZ"},  // typing overwrites
      {"k2xyz<Left><Left><BS>", kStatB, "K2YZ"},       // BackSpace left of the cursor
      {"k2<Left><Left><BS>", kStatB, "K2"},            // nothing left of the cursor
      {"k2<Left><Left><Right>x", kStatB, "KX"},
      {"k2<Tab><Tab><Tab><Tab><Tab><Tab><Tab>a,b,c", kNotes, "A;B;C"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    entryRun(r, {}, std::string("w1aw<Enter>") + c.keys);
    EXPECT_EQ(r.program.line.field(c.field), c.text) << c.keys;
  }
}

TEST(Entry, TabVisitsStatBToNotesAndBackToStatB) {
  ProgramRun r;
  // Seven Tabs lead from Stat B to the notes and the eighth wraps round to Stat B, passing over
  // Stat A.
  entryRun(r, {}, "w1aw<Enter>k2<Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab>x");
  EXPECT_EQ(r.program.line.fieldNo, kStatB);
  EXPECT_EQ(r.program.line.field(kStatB), "K2X") << "back in Stat B with the cursor after its text";
  EXPECT_EQ(r.program.line.field(kStatA), "W1AW") << "Stat A is never edited";
}

TEST(Entry, TabFromStatBListsTheOtherStation) {
  ProgramRun r;
  // The Tab that leaves Stat B looks up the typed call and fills the lower window from row 15,
  // while the cursor goes on to mo in the upper one.
  entryRun(r, {"K2XYZ,G4ABC,3,4,0500,,,,,", "W1AW,G0AAA,1,1,0100,,,,,"}, "w1aw<Enter>k2xyz<Tab>");
  EXPECT_EQ(r.row(15), listRow({"K2XYZ", "G4ABC", "3", "4", "0500"}));
  EXPECT_EQ(r.cells(24, 1, 5), "  [1]");
  EXPECT_EQ(r.program.line.fieldNo, kMo);
  EXPECT_EQ(r.screen().cursorCol(), 25);
  EXPECT_EQ(r.screen().cursorRow(), 10);
  ProgramRun empty;
  entryRun(empty, {"K2XYZ,G4ABC,3,4,0500,,,,,"}, "w1aw<Enter><Tab>");
  EXPECT_EQ(empty.program.line.fieldNo, kMo) << "an empty Stat B goes on to mo";
  EXPECT_EQ(empty.trimmed(15), "");
}

TEST(Entry, OneClashCheckSoundsAtMostThreeAlarms) {
  // Each alarm takes its time with no key served: a hundred would freeze the program.
  std::vector<std::string> book(100, "W1AW,G0AAA,12,23,1230,,,,,");
  ProgramRun r;
  // The Tab that leaves the time field runs the check; the line need not be stored for the alarms
  // to sound.
  entryRun(r, book, "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>1230<Tab>");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 3);
  ProgramRun two;
  entryRun(two, {"W1AW,G0AAA,12,23,1230,,,,,", "W1AW,G0AAB,12,23,1230,,,,,"},
           "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>1230<Tab>");
  EXPECT_EQ(two.io.count(Beep::kAlarm), 2) << "below the bound every clash is heard";
}

TEST(Entry, ALineThatClashesSoundsTheAlarmAndIsStored) {
  // The first record clashes through W1AW, the second through K2XYZ. The third is a minute later
  // and must not count, hence two alarms.
  const std::vector<std::string> book = {
      "W1AW,G0AAA,12,23,1230,,,,,", "K2XYZ,DL1AA,12,23,1230,,,,,", "K2XYZ,DL2AA,12,23,1231,,,,,"};
  ProgramRun r;
  entryRun(r, book, "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>1230<Tab>");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 2) << "once for the upper and once for the lower clash";
  ProgramRun stored;
  entryRun(stored, book, "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>1230<Tab><Enter>");
  EXPECT_EQ(stored.fileLines().size(), 4u);
  EXPECT_TRUE(stored.fileMatchesTable());
  ProgramRun other;
  // The time field holds four characters, so of 01230 the last 0 is refused and 0123 remains.
  entryRun(other, book, "w1aw<Enter>k2xyz<Tab>12<Tab>23<Tab>01230<Tab>");
  EXPECT_EQ(other.program.line.field(kTime), "0123");
  EXPECT_EQ(other.io.count(Beep::kAlarm), 0) << "the texts must be equal: 0123 is not 1230";
  ProgramRun one;
  entryRun(one, book, "w1aw<Enter>k2xyz<Tab>1<Tab>23<Tab>1230<Tab>");
  EXPECT_EQ(one.io.count(Beep::kAlarm), 0) << "1 and 12 differ";
}

TEST(Entry, ErasingStatBThenEnterStoresNothingAndLeaves) {
  ProgramRun r;
  // With nothing else typed, Enter in an empty Stat B means leaving. The next test types other
  // fields first, and there the same key keeps ENTRY mode and merely drops the line.
  entryRun(r, {"W1AW,G0AAA,1,1,0100,,,,,"}, "w1aw<Enter>k2<BS><BS><Enter>");
  EXPECT_FALSE(r.program.edit.entryMode);
  EXPECT_EQ(r.fileLines(), std::vector<std::string>{"W1AW,G0AAA,1,1,0100,,,,,"});
  EXPECT_EQ(r.trimmed(12),
            "   Roll Call: W1AW       (Type ALT-X to exit, <RETURN> Entry mode, ALT-P =Pass)");
}

TEST(Entry, EnterInAnEmptyStatBAfterOtherFieldsStoresNothing) {
  ProgramRun r;
  // After the day, six Tabs pass the remaining fields and come back to Stat B, which is still
  // empty when Enter is pressed.
  entryRun(r, {}, "w1aw<Enter><Tab>12<Tab>23<Tab><Tab><Tab><Tab><Tab><Tab><Enter>");
  EXPECT_TRUE(r.program.edit.entryMode) << "ENTRY mode goes on";
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "");
  EXPECT_EQ(r.program.line.field(kMo), "") << "the line buffer is emptied";
  EXPECT_EQ(r.row(10), listRow({"W1AW", "", "12", "23"})) << "the old text stays on row 10";
}

TEST(Entry, EscLeavesWithoutStoring) {
  ProgramRun r;
  entryRun(r, {}, "w1aw<Enter>k2xyz<Tab>12<Esc>");
  EXPECT_FALSE(r.program.edit.entryMode);
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "");
  EXPECT_EQ(r.row(10), listRow({"W1AW"}));
}

TEST(Entry, AnEmptyCallGetsNoEntryMode) {
  ProgramRun r;
  entryRun(r, {}, "<Enter>k2xyz");
  EXPECT_FALSE(r.program.edit.entryMode);
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "") << "no schedule without Stat A is ever stored";
  EXPECT_EQ(r.program.choice.currentCall, "K2XYZ") << "the keys type a call instead";
}

TEST(Entry, UpWithoutListedSchedulesGivesTheErrorBeep) {
  ProgramRun r;
  entryRun(r, {}, "w1aw<Enter><Up>");
  EXPECT_EQ(r.io.beeps(), std::vector<Beep>{Beep::kError});
  EXPECT_FALSE(r.program.edit.editMode);
}

TEST(Entry, AHalfTypedLineComesBackAfterEditMode) {
  ProgramRun r;
  // Up leaves the line unfinished for EDIT mode and the Enter after it comes back. What the next
  // key is decides the line's fate: Enter drops it, while a typed character takes it up again,
  // here turning day 2 into 25.
  entryRun(r, {"W1AW,G0AAA,1,1,0100,,,,,"}, "w1aw<Enter>k2xyz<Tab>12<Tab>2<Up><Enter>");
  EXPECT_FALSE(r.program.edit.editMode);
  EXPECT_EQ(r.row(10), listRow({"W1AW", "K2XYZ", "12", "2"}));
  EXPECT_EQ(r.program.line.fieldNo, kDay);
  EXPECT_EQ(r.screen().cursorCol(), 31) << "after the day typed so far";
  ProgramRun left;
  entryRun(left, {"W1AW,G0AAA,1,1,0100,,,,,"}, "w1aw<Enter>k2xyz<Tab>12<Tab>2<Up><Enter><Enter>");
  EXPECT_FALSE(left.program.edit.entryMode) << "Enter before any typing leaves and drops the line";
  EXPECT_EQ(left.fileLines(), std::vector<std::string>{"W1AW,G0AAA,1,1,0100,,,,,"});
  ProgramRun more;
  entryRun(more, {"W1AW,G0AAA,1,1,0100,,,,,"}, "w1aw<Enter>k2xyz<Tab>12<Tab>2<Up><Enter>5<Enter>");
  EXPECT_EQ(more.fileLines().back(), "W1AW,K2XYZ,12,25,,,,,,") << "typing on goes on with the line";
  EXPECT_TRUE(more.fileMatchesTable());
}

TEST(Entry, InSortModeANewCallJoinsTheSortCallList) {
  ProgramRun r;
  entryRun(r, {"W1AW,K2XYZ,1,1,0100,,,,,"}, "<F9>g4new<Enter>dl1aa<Tab>1<Enter>");
  // The list stays sorted, so G4NEW goes in front of the calls that the book already gave.
  EXPECT_EQ(r.program.calls.sortCalls.calls, (std::vector<std::string>{"G4NEW", "K2XYZ", "W1AW"}));
  EXPECT_EQ(r.cells(12, 15, 22), "--none--") << "the lookup of a missing call says so";
  EXPECT_EQ(r.fileLines().back(), "G4NEW,DL1AA,1,,,,,,,");
  EXPECT_TRUE(r.fileMatchesTable());
}

// The Stat A calls are all different and none is W1AW, so the filler records neither show in its
// list nor clash with it.
std::vector<std::string> fullBook(int records) {
  std::vector<std::string> lines;
  for (int i = 1; i <= records; ++i) lines.push_back("C" + std::to_string(i) + ",X,1,1,0100,,,,,");
  return lines;
}

// The book holds 630 records. From 628, the first new line makes 629 and brings the warning, the
// second fills slot 630, and the third is refused with an error beep, leaving G0AAA's line as the
// last in the file.
TEST(Entry, TheLastSlotsOfTheBook) {
  ProgramRun r;
  entryRun(r, fullBook(628), "w1aw<Enter>k2xyz<Enter>");
  EXPECT_EQ(r.fileLines().size(), 629u);
  EXPECT_EQ(r.cells(1, 70, 78), "[629/630]");
  EXPECT_EQ(r.cells(13, 5, 61), kCapacityWarning) << "one slot left: the warning stays in sight";
  EXPECT_TRUE(r.io.beeps().empty());
  ProgramRun last;
  entryRun(last, fullBook(628), "w1aw<Enter>k2xyz<Enter>g0aaa<Enter>");
  EXPECT_EQ(last.fileLines().size(), 630u) << "the last slot is used";
  EXPECT_EQ(last.cells(1, 70, 78), "[630/630]");
  EXPECT_TRUE(last.fileMatchesTable());
  ProgramRun full;
  entryRun(full, fullBook(628), "w1aw<Enter>k2xyz<Enter>g0aaa<Enter>dl1aa<Enter>");
  EXPECT_EQ(full.fileLines().size(), 630u) << "a full book takes no more";
  EXPECT_EQ(full.fileLines().back(), "W1AW,G0AAA,,,,,,,,");
  EXPECT_EQ(full.cells(13, 5, 61), kCapacityWarning);
  EXPECT_EQ(full.io.count(Beep::kError), 1);
  EXPECT_TRUE(full.fileMatchesTable());
  EXPECT_TRUE(full.program.edit.entryMode);
  EXPECT_EQ(full.program.line.field(kStatB), "") << "the refused line is not kept";
}

TEST(Entry, TheWarningAt629RecordsAtStartUp) {
  ProgramRun r;
  entryRun(r, fullBook(629), "");
  EXPECT_EQ(r.cells(1, 70, 78), "[629/630]");
  // 629 records leave slot 630 free, and that is the slot the next line would take.
  EXPECT_EQ(r.program.book.firstFree, 630);
}

}  // namespace
}  // namespace lunaplan::test

/*
 * Checks how a station is chosen on the call line in the two modes that F9 switches between. ROLL
 * mode steps through INDEX.LPD in file order, and SORT mode steps through a sorted list made from
 * the calls of the book. The tests write the files first, play a script of keys, and then compare
 * the program's current call with the cells on screen, since the two can differ. SORT mode is also
 * tested with star patterns, which PgDn and PgUp search for again from the last call found.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "screens/rollcall.h"

namespace lunaplan::test {
namespace {

// The calls of this book, in order: AB1, AB2, CAB3, K2XYZ, W1AW, XY9AB.
const std::vector<std::string> kBook = {
    "W1AW,K2XYZ,1,1,0100,,,,,", "CAB3,W1AW,1,2,0100,,,,,",   "AB2,,1,3,0100,,,,,",
    "AB1,XY9AB,1,4,0100,,,,,",  "K2XYZ,K2XYZ,1,5,0100,,,,,",
};

// Eleven cells, one more than the longest call shown. Expected texts are padded to the same width,
// so letters left over from a longer call make the comparison fail.
std::string callShown(const ProgramRun& r) {
  return r.cells(12, 15, 25);
}

TEST(RollCall, AnIndexWithAnEmptyLineAndALongLine) {
  const std::string index = "w1abc\r\n\r\nk2xyz\r\nABCDEFGHIJKLMN\r\n";
  ProgramRun r;
  r.dir.write("INDEX.LPD", index);
  r.start("");
  // The empty line is not counted. The position starts on the last entry, so the first Up wraps to
  // entry 1.
  EXPECT_EQ(r.program.calls.indexCount, 3);
  EXPECT_EQ(r.program.calls.rollPosition, 3);
  struct Step {
    const char* key;
    const char* shown;
  };
  // The screen keeps the spelling of the index, cut to ten characters, while the current call is
  // in upper case. The sequence wraps in both directions: Up from entry 3 shows entry 1, and Down
  // from there shows entry 3 again.
  const Step steps[] = {
      {"<Up>", "w1abc"}, {"<Up>", "k2xyz"},        {"<Up>", "ABCDEFGHIJ"},
      {"<Up>", "w1abc"}, {"<Down>", "ABCDEFGHIJ"}, {"<Down>", "k2xyz"},
  };
  std::string script;
  for (const Step& s : steps) {
    // The script grows by one key per step, and a fresh program plays it from the beginning, so
    // the state can be checked after each key.
    script += s.key;
    ProgramRun step;
    step.dir.write("INDEX.LPD", index);
    step.start(script);
    std::string want = s.shown;
    want.resize(11, ' ');
    EXPECT_EQ(callShown(step), want) << script;
    EXPECT_EQ(step.program.choice.currentCall, DataDir::upper(s.shown)) << script;
    EXPECT_FALSE(step.program.edit.entryMode);
  }
  ProgramRun down;
  down.dir.write("INDEX.LPD", "w1abc\r\n\r\nk2xyz\r\n");
  // With two entries the position starts at 2, so Down goes to entry 1 and not to the last one.
  down.start("<Down>");
  EXPECT_EQ(down.program.choice.currentCall, "W1ABC") << "the first Down shows entry count - 1";
}

// An empty index is not a missing one: the program stays in ROLL mode without an alarm, and Up and
// Down leave the typed call as it is.
TEST(RollCall, AnEmptyIndexKeepsRollModeButStepsNowhere) {
  ProgramRun r;
  r.dir.write("INDEX.LPD", "");
  r.start("abc<Up><Down>");
  EXPECT_TRUE(r.program.calls.indexAvailable);
  EXPECT_FALSE(r.program.calls.sortMode);
  EXPECT_EQ(r.program.choice.currentCall, "ABC");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 0) << "no message for an empty index";
}

TEST(RollCall, UpAndDownNeverEnterEntryMode) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
  r.dir.writeLines("SCHED.LPD", kBook);
  // After Up the next character starts a new call, so x replaces W1AW. After Up and Enter the same
  // key goes into Stat B of the entry line.
  r.start("<Up>x");
  EXPECT_EQ(r.program.choice.currentCall, "X") << "the next key types a call again";
  ProgramRun e;
  e.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
  e.dir.writeLines("SCHED.LPD", kBook);
  e.start("<Up><Enter>x");
  EXPECT_TRUE(e.program.edit.entryMode) << "Enter does";
  EXPECT_EQ(e.program.line.field(kStatB), "X");
}

TEST(SortCall, TheListIsOrderedAndDistinct) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("<F9>");
  EXPECT_TRUE(r.program.calls.sortMode);
  // Calls are collected from both station fields. The five schedules hold nine names, because AB2
  // has an empty Stat B that adds nothing, and six of them are distinct.
  EXPECT_EQ(r.program.calls.sortCalls.calls,
            (std::vector<std::string>{"AB1", "AB2", "CAB3", "K2XYZ", "W1AW", "XY9AB"}));
  // Position 0 lies before the first call, which is why a first Up gives AB1 and a first Down
  // wraps to XY9AB.
  EXPECT_EQ(r.program.calls.sortCalls.position, 0);
  EXPECT_EQ(r.trimmed(12), "   Sort Call:            (Type ALT-X to exit.)")
      << "the label covers columns 1-24 only";
  EXPECT_EQ(r.screen().foreground(4, 12), 1);
  ProgramRun back;
  back.dir.writeLines("INDEX.LPD", {"W1AW"});
  back.dir.writeLines("SCHED.LPD", kBook);
  back.start("<F9><F9>");
  EXPECT_FALSE(back.program.calls.sortMode);
  EXPECT_TRUE(back.program.calls.sortCalls.calls.empty());
  EXPECT_EQ(back.trimmed(12), "   Roll Call:            (Type ALT-X to exit.)");
}

TEST(SortCall, SteppingWrapsAtBothEnds) {
  struct Case {
    const char* keys;
    const char* call;
  };
  // Up moves forward through the sorted list and Down moves back. Up, Down goes from position 0 to
  // 1 and then wraps to the last call.
  const Case cases[] = {
      {"<Up>", "AB1"},         {"<Down>", "XY9AB"},      {"<Down><Up>", "AB1"},
      {"<Up><Down>", "XY9AB"}, {"<Up><Up><Up>", "CAB3"}, {"<Down><Down>", "W1AW"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", kBook);
    r.start(std::string("<F9>") + c.keys);
    EXPECT_EQ(r.program.choice.currentCall, c.call) << c.keys;
    EXPECT_FALSE(r.program.edit.entryMode);
  }
}

TEST(SortCall, AnEmptyBookGivesAnEmptyCall) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  // Stepping in an empty list clears the typed ABC, unlike ROLL mode with an empty index, where it
  // stays.
  r.start("<F9>abc<Up>");
  EXPECT_EQ(r.program.choice.currentCall, "");
}

TEST(SortCall, PatternsWithAStar) {
  struct Case {
    const char* typed;
    const char* found;
  };
  // A leading star searches anywhere in the call; otherwise the rest is matched as a prefix. The
  // first hit in sorted order wins, so *XY finds K2XYZ before XY9AB.
  const Case cases[] = {
      {"*AB", "AB1"},  // anywhere: AB1 is the first call holding AB
      {"*XY", "K2XYZ"}, {"*9A", "XY9AB"}, {"CA*", "CAB3"},  // at the start
      {"AB*", "AB1"},   {"*", "AB1"},                       // the empty pattern matches every call
      {"A*B", "AB1"},  // the star is removed wherever it is: prefix AB
  };
  for (const Case& c : cases) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", kBook);
    r.start(std::string("<F9>") + c.typed + "<Enter>");
    EXPECT_EQ(r.program.choice.currentCall, c.found) << c.typed;
    std::string want = c.found;
    want.resize(11, ' ');
    EXPECT_EQ(callShown(r), want) << c.typed;
    EXPECT_FALSE(r.program.edit.entryMode) << c.typed << ": no ENTRY mode after a pattern";
    EXPECT_GT(r.program.lists.upperCount, 0) << c.typed << ": the found call is listed";
  }
}

TEST(SortCall, APatternWithoutMatchShowsNone) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("<F9>*QQ<Enter>");
  EXPECT_EQ(callShown(r).substr(0, 8), "--none--");
  EXPECT_EQ(r.program.choice.currentCall, "QQ") << "the pattern without its star";
}

TEST(SortCall, ASecondEnterAfterAPatternEntersEntryMode) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  // The first Enter runs the search and stops at AB1; the second takes that call into Stat A of
  // the entry line on row 10.
  r.start("<F9>*AB<Enter><Enter>");
  EXPECT_TRUE(r.program.edit.entryMode);
  EXPECT_EQ(r.program.choice.currentCall, "AB1");
  EXPECT_EQ(r.row(10).substr(0, 3), "AB1");
}

TEST(SortCall, ExactEnter) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("<F9>k2xyz<Enter>");
  EXPECT_TRUE(r.program.edit.entryMode);
  // Positions count from 1 once a call is chosen: K2XYZ is fourth after AB1, AB2 and CAB3.
  EXPECT_EQ(r.program.calls.sortCalls.position, 4);
  EXPECT_EQ(r.program.lists.upperCount, 3) << "K2XYZ twice from one schedule, once from another";
  ProgramRun n;
  n.dir.writeLines("INDEX.LPD", {"W1AW"});
  n.dir.writeLines("SCHED.LPD", kBook);
  n.start("<F9>G0NEWCALL1<Enter>");
  EXPECT_TRUE(n.program.edit.entryMode) << "a call not in the list starts a new station";
  // The eight characters of the mark cover G0NEWCAL and leave the last two of the ten typed, then
  // a blank.
  EXPECT_EQ(callShown(n), "--none--L1 ") << "the mark is written over the typed call";
}

TEST(SortCall, SearchingAgainWithPgDnAndPgUp) {
  struct Case {
    const char* keys;
    const char* result;
  };
  // The repeated search does not wrap: *AB passes AB1, AB2, CAB3 and XY9AB and then fails. Here
  // the mark also becomes the current call, whereas a failed first search leaves the pattern
  // there. The position stays on XY9AB, so the next Up wraps to AB1. With AB* the search ends
  // after AB2, as CAB3 does not start with AB.
  const Case cases[] = {
      {"*AB<Enter><PgDn>", "AB2"},
      {"*AB<Enter><PgDn><PgDn>", "CAB3"},
      {"*AB<Enter><PgDn><PgDn><PgDn>", "XY9AB"},
      {"*AB<Enter><PgDn><PgDn><PgDn><PgDn>", "--none--"},
      {"*AB<Enter><PgDn><PgDn><PgDn><PgDn><Up>", "AB1"},  // Up moves on from the last call
      {"*AB<Enter><PgUp>", "--none--"},                   // nothing before the first
      {"<PgDn>", "AB1"},                                  // no pattern yet: plain stepping
      {"<PgDn><PgDn><PgUp>", "AB1"},
      {"AB*<Enter><PgDn><PgDn>", "--none--"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", kBook);
    r.start(std::string("<F9>") + c.keys);
    EXPECT_EQ(r.program.choice.currentCall, c.result) << c.keys;
    std::string want = c.result;
    want.resize(11, ' ');
    EXPECT_EQ(callShown(r), want) << c.keys;
  }
}

TEST(SortCall, PgUpAndPgDnDoNothingInRollMode) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  r.start("abc<PgDn><PgUp>");
  EXPECT_EQ(r.program.choice.currentCall, "ABC");
}

TEST(SortCall, TheSearchPatternSurvivesAModeSwitch) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", kBook);
  // XY9AB is the only call that contains Y9. Had the pattern been lost with the list, PgDn would
  // step plainly and give AB1.
  r.start("<F9>*Y9<Enter><F9><F9><PgDn>");
  EXPECT_EQ(r.program.choice.currentCall, "XY9AB");
}

}  // namespace
}  // namespace lunaplan::test

// The book after a utility run from ENTRY or EDIT mode: what was typed is kept, the windows
// and the record counter show what the book holds, and the exchange works on the schedules the
// upper window shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace lunaplan::test {
namespace {

const std::vector<std::string> kDemo = {
    "QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,",
    "QX1AAA,QX3CCC,12,27,2200,432,P,P,,",
    "QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,",
    "QX4DDD,QX1AAA,1,3,0615,144,,,,",
    "QX5EEE,QX1AAA,1,4,1030,1296,P,,SSB if signals ok,",
    "QX3CCC,QX2BBB,1,10,1800,432,,,,",
};

ProgramRun& demo(ProgramRun& r, const std::string& keys) {
  r.dir.writeLines("INDEX.LPD", {"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD", "QX5EEE"});
  r.dir.writeLines("SCHED.LPD", kDemo);
  return r.start(keys);
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// QX1AAA listed, ENTRY and EDIT mode on its last line (12/27 2200), its time changed to 2315.
const std::string kEditTime = "<Up><Enter><Up><Tab><Tab><Tab><BS><BS><BS><BS>2315";

TEST(AfterUtilities, APurgeKeepsTheChangeOnTheHighlightedLine) {
  // Purging nothing (1 January), or answering N: the change is in the book and the file.
  for (const char* purge : {"<F10>2y1<Enter>1<Enter>", "<F10>2n"}) {
    ProgramRun r;
    demo(r, kEditTime + purge);
    EXPECT_TRUE(holds(r.fileLines(), "QX1AAA,QX3CCC,12,27,2315,432,P,P,,")) << purge;
    EXPECT_FALSE(holds(r.fileLines(), "QX1AAA,QX3CCC,12,27,2200,432,P,P,,")) << purge;
    EXPECT_TRUE(r.fileMatchesTable()) << purge;
    EXPECT_FALSE(r.program.edit.entryMode) << purge;
  }
}

TEST(AfterUtilities, TheSortFromEntryModeKeepsTheCallAndEveryTypedLine) {
  // CHRON from ENTRY mode, then two lines typed: both are stored for QX1AAA and listed.
  ProgramRun r;
  demo(r,
       "<Up><Enter><F10>1yyqx6fff<Tab>2<Tab>1<Tab>0100<Enter>qx7ggg<Tab>2<Tab>2<Tab>0200<Enter>");
  EXPECT_EQ(r.program.choice.currentCall, "QX1AAA");
  EXPECT_TRUE(r.program.edit.entryMode);
  std::vector<std::string> file = r.fileLines();
  ASSERT_EQ(file.size(), 8u);
  EXPECT_EQ(file[6], "QX1AAA,QX6FFF,2,1,0100,,,,,");
  EXPECT_EQ(file[7], "QX1AAA,QX7GGG,2,2,0200,,,,,");
  EXPECT_EQ(r.cells(11, 3, 5), "[6]") << "both new lines are listed";
  EXPECT_EQ(r.cells(12, 15, 20), "QX1AAA");
  // Alt-P asks for the call that is listed.
  ProgramRun pass;
  demo(pass, "<Up><Enter><F10>1yy<AltP>");
  EXPECT_EQ(pass.cells(12, 26, 55), "(Tagging P for QX1AAA ? [Y/N])");
  // From EDIT mode the change of the highlighted line lands in its record as before.
  ProgramRun edit;
  demo(edit, kEditTime + "<F10>1yy<Enter>");
  EXPECT_TRUE(holds(edit.fileLines(), "QX1AAA,QX3CCC,12,27,2315,432,P,P,,"));
  EXPECT_TRUE(edit.fileMatchesTable());
  // From ROLL mode the call is emptied as before, and the next Enter only lists.
  ProgramRun roll;
  demo(roll, "<Up><F10>1yy");
  EXPECT_EQ(roll.program.choice.currentCall, "");
  EXPECT_TRUE(roll.program.choice.listOnly);
}

TEST(AfterUtilities, APurgeLeavesNoPurgedScheduleOnScreen) {
  // Up to 27 December: of QX1AAA's four schedules none is left (1/3 and 1/4 go too).
  const std::string purge = "<F10>2y12<Enter>27<Enter>";
  for (const std::string& before :
       {std::string("<Up>"), std::string("<Up><Enter>"), std::string("<Up><Enter><Up>")}) {
    ProgramRun r;
    demo(r, before + purge);
    EXPECT_EQ(r.fileLines(), (std::vector<std::string>{"QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,"}));
    for (int row = 2; row <= 10; ++row) EXPECT_EQ(r.trimmed(row), "") << before << " row " << row;
    EXPECT_EQ(r.cells(11, 3, 5), "[0]") << before;
    for (int row = 15; row <= 24; ++row) EXPECT_EQ(r.trimmed(row), "") << before << " row " << row;
    EXPECT_EQ(r.cells(1, 70, 76), "[1/630]") << before;
  }
}

TEST(AfterUtilities, TheCounterFollowsAMergeAndTheElevationsGoWithTheirLine) {
  ProgramRun r;
  r.dir.writeLines("OTHER.LPD", {"QX8HHH,QX1AAA,3,3,0300,432,,,,", "QX8HHH,QX9III,3,4,0300,,,,,"});
  demo(r, "<Up><Enter><F10>4y1<Enter><Esc>");
  EXPECT_EQ(r.cells(1, 70, 76), "[8/630]") << "in ENTRY mode, right after the merge";
  ProgramRun edit;
  edit.dir.writeLines("OTHER.LPD", {"QX8HHH,QX9III,3,4,0300,,,,,"});
  demo(edit, "<Up><Enter><Up><F10>4y1<Enter><Esc>");
  EXPECT_EQ(edit.cells(1, 70, 76), "[7/630]") << "in EDIT mode";

  // F2 on a typed line, then Esc: the figures go with the line; the next listing draws its
  // marker on a clean row.
  ProgramRun el;
  el.dir.write("EME.PCH",
               "HEAD\r\nHEAD\r\nHEAD\r\nQX1AAA\r\n41.71 N\r\n72.73 W\r\nQX2BBB\r\n52.52 N\r\n"
               "13.40 E\r\n\x1a");
  demo(el, "<Up><Enter>qx2bbb<Tab>12<Tab>27<Tab>2130<F2><Esc>");
  EXPECT_EQ(el.cells(1, 8, 11), std::string(" \x1f  ")) << "marker back, figures gone";
  EXPECT_EQ(el.cells(1, 20, 23), "    ");
  ProgramRun next;
  next.dir.write("EME.PCH", el.dir.read("EME.PCH"));
  demo(next, "<Up><Enter>qx2bbb<Tab>12<Tab>27<Tab>2130<F2><Esc><Up>");
  EXPECT_EQ(next.cells(1, 8, 11), std::string(" \x1f  "));
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

TEST(AfterUtilities, TheSaveIsNamedAfterTheListedCall) {
  // QX1AAA listed, qx2bbb typed without Enter: QX1AAA's schedules go to QX1AAA.LPD, and an
  // earlier QX2BBB.LPD stays as it was.
  ProgramRun r;
  r.dir.writeLines("QX2BBB.LPD", {"QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,"});
  demo(r, "<Up>qx2bbb<F10>3y");
  EXPECT_EQ(r.dir.read("QX2BBB.LPD"), "QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,\r\n");
  EXPECT_EQ(r.dir.read("QX1AAA.LPD"),
            "QX1AAA,QX4DDD,1,3,0615,144,,,,\r\n"
            "QX1AAA,QX5EEE,1,4,1030,1296,,P,SSB if signals ok,\r\n"
            "QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,\r\n"
            "QX1AAA,QX3CCC,12,27,2200,432,P,P,,\r\n");
  EXPECT_EQ(r.io.screensAtDelays().back().rowBytes(19, 47, 78).substr(0, 27),
            "  Writing file QX1AAA.LPD  ");
}

TEST(AfterUtilities, TwoCallsOfOneFileNameDoNotReplaceEachOthersFile) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1ABC/P", "W1ABC-P"});
  r.dir.writeLines("SCHED.LPD", {"W1ABC/P,QX2BBB,1,1,0100,,,,,", "W1ABC-P,QX3CCC,1,2,0100,,,,,"});
  // W1ABC/P saved, then W1ABC/P again (replaced), then W1ABC-P: refused, saying why.
  r.start("<Up><F10>3y<F10>3y<Up><F10>3y");
  EXPECT_EQ(r.dir.read("W1ABC-P.LPD"), "W1ABC/P,QX2BBB,1,1,0100,,,,,\r\n");
  const Screen& told = r.io.screensAtDelays().back();
  EXPECT_EQ(told.rowBytes(20, 47, 78).substr(0, 28), "  W1ABC-P.LPD is the file of");
  EXPECT_EQ(told.rowBytes(21, 47, 78).substr(0, 26), "  W1ABC/P: not replaced.  ");
  EXPECT_EQ(r.io.count(Beep::kError), 1);
}

TEST(AfterUtilities, MergingAgainAddsNothingWhateverWasListedOrMarked) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"QX9ZZZ"});
  r.dir.writeLines("SCHED.LPD", {"QX9ZZZ,QX5EEE,1,4,1030,50,,,,"});
  r.dir.writeLines("OTHER.LPD", {"ZZ1AA,QX9ZZZ,1,4,1030,432,,,dbl,"});
  // Merge, list QX9ZZZ (which turns the merged line round), merge again, pass all, merge again.
  const std::string merge = "<F10>4y1<Enter><Esc>";
  r.start(merge + "<Up>" + merge + "<AltP>y" + merge);
  EXPECT_EQ(r.fileLines(), (std::vector<std::string>{"QX9ZZZ,QX5EEE,1,4,1030,50,P,,,",
                                                     "QX9ZZZ,ZZ1AA,1,4,1030,432,P,D,dbl,"}));
  EXPECT_TRUE(r.fileMatchesTable());
  // The partner's own file, with its own marks on the same schedule.
  ProgramRun partner;
  partner.dir.writeLines("SCHED.LPD", {"QX9ZZZ,ZZ1AA,1,4,1030,432,P,D,dbl,"});
  partner.dir.writeLines("ZZ1AA.LPD", {"ZZ1AA,QX9ZZZ,1,4,1030,432,X,P,dbl,"});
  partner.start("<F10>4y1<Enter><Esc>");
  EXPECT_EQ(partner.fileLines(), (std::vector<std::string>{"QX9ZZZ,ZZ1AA,1,4,1030,432,P,D,dbl,"}));
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

TEST(AfterUtilities, AListingsLimitIsToldWhenItCutsTheWorkShort) {
  for (int count : {100, 130}) {
    std::vector<std::string> book;
    for (int k = 0; k < count; ++k) {
      book.push_back("QX1AAA,QX2BBB," + std::to_string(1 + k / 28) + "," +
                     std::to_string(1 + k % 28) + ",0100,,,,,");
    }
    const bool cut = count > 100;
    ProgramRun save;
    save.dir.writeLines("INDEX.LPD", {"QX1AAA"});
    save.dir.writeLines("SCHED.LPD", book);
    save.start("<Up><F10>3y");
    EXPECT_EQ(splitDosText(save.dir.read("QX1AAA.LPD")).size(), 100u);
    const Screen& saved = save.io.screensAtDelays().back();
    EXPECT_EQ(saved.rowBytes(23, 47, 78).substr(0, 27),
              cut ? "  Only the first 100 of 130" : std::string(27, ' '));
    EXPECT_EQ(saved.rowBytes(24, 47, 78).substr(0, 22),
              cut ? "  schedules are saved." : std::string(22, ' '));

    ProgramRun pass;
    pass.dir.writeLines("INDEX.LPD", {"QX1AAA"});
    pass.dir.writeLines("SCHED.LPD", book);
    pass.start("<Up><AltP>y");
    int tagged = 0;
    for (const std::string& l : pass.fileLines()) tagged += parseScheduleLine(l).pa() == "P";
    EXPECT_EQ(tagged, 100);
    const std::vector<int>& delays = pass.io.delays();
    ASSERT_EQ(delays.size(), cut ? 1u : 0u) << count;
    if (cut) {
      EXPECT_EQ(pass.io.screensAtDelays().back().rowBytes(12, 26, 74),
                "(Tagged P on the first 100 of 130 schedules only)");
      EXPECT_EQ(pass.cells(12, 26, 31), "(Type ") << "the prompt comes back";
    }
  }
}

}  // namespace
}  // namespace lunaplan::test

/*
 * Plays scripted keys through the purge dialogue (F10, 2, Y, month, day) and checks which
 * schedules are left in SCHED.LPD and in the table loaded from it. The tests mostly start from
 * kBook: run() writes the index and the book, plays the keys to their end, and the test then looks
 * at the state that remains. Expected books come from without(), which drops lines by position,
 * and from turnedForW1aw() where a listing has swapped the stations of a record. Other tests enter
 * the purge from different modes, overfill the table, or make the file calls fail.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "support/faults.h"

namespace lunaplan::test {
namespace {

// Positions count from 0 and are what without() takes. The dates lie close around the limits used
// below: 15 June 23:59 against 16 June 00:00, 23 December 23:59 against 24 December 00:00, and 1
// March just after the end of February. Positions 3 (undated) and 6 (a month without a day) are in
// none of the purge lists, so they must outlive even 12/31.
const std::vector<std::string> kBook = {
    "W1AW,K2XYZ,1,10,0100,432,,,jan,",    "K2XYZ,G0AAA,12,24,0000,432,,,dec 24,",
    "W1AW,G0AAA,6,15,2359,144,,,jun 15,", "G0AAA,W1AW,,,,,,,undated,",
    "W1AW,DL1ZZ,6,16,0000,144,,,jun 16,", "DL1ZZ,K2XYZ,3,1,0100,432,,,mar 1,",
    "K2XYZ,W1AW,7,,1200,,,,no day,",      "W1AW,K2XYZ,12,23,2359,432,,,dec 23,",
};

// The exact bytes of SCHED.LPD for kBook, with CR LF after the last line too, for comparing the
// file whole and not line by line.
std::string bookText() {
  std::string text;
  for (const auto& l : kBook) text += l + "\r\n";
  return text;
}

// Both files must exist before start(): a missing INDEX.LPD opens a message box that would swallow
// the first key of the script.
ProgramRun& run(ProgramRun& r, const std::string& keys) {
  r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
  r.dir.writeLines("SCHED.LPD", kBook);
  return r.start(keys);
}

// Keeps the order of kBook, so a comparison with the result also fails when a purge reorders the
// lines that stay.
std::vector<std::string> without(std::initializer_list<int> gone) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kBook.size(); ++i) {
    if (std::find(gone.begin(), gone.end(), static_cast<int>(i)) == gone.end()) {
      out.push_back(kBook[i]);
    }
  }
  return out;
}

TEST(Purge, KeepsTheLaterSchedulesAndReloads) {
  struct Case {
    const char* date;
    std::vector<std::string> kept;
  };
  // The limit compares dates and ignores the time. With 6/15, positions 0 (10 January), 2 (15
  // June, although at 23:59) and 5 (1 March) go, while position 4 (16 June 00:00) stays. An empty
  // day after month 3 ends the range before 1 March, so only position 0 goes.
  const Case cases[] = {
      {"6<Enter>15<Enter>", without({0, 2, 5})},  // up to 15 June inclusive
      {"12<Enter>23<Enter>", without({0, 2, 4, 5, 7})},
      {"3<Enter><Enter>", without({0})},  // no day: up to 28 February
      {"12<Enter>31<Enter>", without({0, 1, 2, 4, 5, 7})},
      {"1<Enter>9<Enter>", kBook},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    run(r, std::string("<F10>2y") + c.date);
    EXPECT_EQ(r.fileLines(), c.kept) << c.date;
    EXPECT_EQ(r.tableLines(), c.kept) << c.date << ": the book is loaded again";
    EXPECT_EQ(r.program.choice.currentCall, "") << c.date;
    EXPECT_TRUE(r.program.choice.listOnly) << c.date;
  }
  ProgramRun listed;
  // Up puts W1AW on the call line before the purge. Afterwards the old screen is back with that
  // call on it, while the program's own current call is empty. Three of the eight schedules are
  // gone, which leaves 5.
  run(listed, "<Up><F10>2y6<Enter>15<Enter>");
  EXPECT_EQ(listed.cells(12, 15, 18), "W1AW") << "the screen is the one before F10";
  EXPECT_EQ(listed.program.choice.currentCall, "");
  EXPECT_EQ(listed.tableLines().size(), 5u);
}

TEST(Purge, TheDateScreen) {
  ProgramRun r;
  run(r, "<F10>2y");
  // Text between the box's side borders without its trailing blanks. On a blank row
  // find_last_not_of() gives npos, and npos + 1 wraps to 0, so the result is an empty string.
  auto inside = [&](int row) {
    std::string text = r.cells(row, 2, 79);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(inside(9), "                              Enter Month & Day !");
  EXPECT_EQ(inside(11), "                   All data  entries, from January 1 to  day");
  EXPECT_EQ(inside(12), "                   entered  here, inclusive, will be deleted");
  EXPECT_EQ(inside(13), "                   from the data base. Use a numerical value.");
  EXPECT_EQ(inside(14), "                   Example: 23 Dec = Month (12), Day (23).");
  EXPECT_EQ(inside(19), "                                  Month:  \xB0\xB0");
  EXPECT_EQ(inside(20), "                                    Day:") << "drawn after the month";
  EXPECT_EQ(inside(22), "                              ( <ESC> To Abort. )");
  EXPECT_EQ(r.screen().foreground(37, 19), 8) << "the labels in high intensity";
  // The month field starts at column 44: the inner text begins at column 2, followed by 34 blanks,
  // the 6 characters of the label and 2 more blanks.
  EXPECT_EQ(r.screen().cursorCol(), 44);
  EXPECT_EQ(r.screen().cursorRow(), 19);
  ProgramRun ask;
  run(ask, "<F10>2");
  EXPECT_EQ(ask.cells(12, 23, 57), "Sure you want to purge data ? [Y/N]");
  EXPECT_NE(ask.row(1).find(" PURGE MODE "), std::string::npos);
}

TEST(Purge, TheFieldsRefuseWhatIsNoMonthOrDay) {
  struct Case {
    const char* keys;
    const char* month;  // what the field shows
    std::vector<std::string> kept;
  };
  // A refused number stays in its field and must be erased with BS before another is typed: after
  // 29 in February one BS leaves the 2, and the 8 makes it 28. The range is checked at Enter, not
  // while typing, so 13 can be typed as a month but not entered. Day 0 means the end of the month
  // before: 1/0 purges nothing, and 6/0 purges 10 January and 1 March but not 15 June.
  const Case cases[] = {
      // Month 0, 13 and an empty month are not taken; 12 then is.
      {"<Enter>0<Enter><BS>13<Enter><BS><BS>12<Enter>23<Enter>", "12", without({0, 2, 4, 5, 7})},
      {"123<Enter>23<Enter>", "12", without({0, 2, 4, 5, 7})},     // the third digit is ignored
      {"<BS>a-6 <F1><Enter>15<Enter>", "6 ", without({0, 2, 5})},  // only digits are typed
      {"2<Enter>29<Enter><BS>8<Enter>", "2 ", without({0})},       // February has 28 days
      {"1<Enter>32<Enter><BS><BS>00<Enter>", "1 ", kBook},         // day 0 is accepted
      {"6<Enter>31<Enter><BS><BS>30<Enter>", "6 ", without({0, 2, 4, 5})},
      {"6<Enter>0x<Enter>", "6 ", without({0, 5})},  // 6/0: up to 31 May
  };
  for (const Case& c : cases) {
    ProgramRun r;
    run(r, std::string("<F10>2y") + c.keys);
    EXPECT_EQ(r.fileLines(), c.kept) << c.keys;
  }
  // What the fields show while they are typed.
  ProgramRun shown;
  // The a is ignored, the 3 is taken and then erased. What remains is the 1, a fill mark in the
  // second place and a blank after the field, with the cursor on the free place.
  run(shown, "<F10>2y1a3<BS>");
  EXPECT_EQ(shown.cells(19, 44, 46), "1\xB0 ");
  EXPECT_EQ(shown.screen().cursorCol(), 45);
  ProgramRun day;
  // The script ends while the day field still holds the refused 31, so nothing has been purged
  // yet.
  run(day, "<F10>2y4<Enter>31<Enter>");
  EXPECT_EQ(day.cells(20, 44, 45), "31") << "31 April is not taken: the field waits";
  EXPECT_EQ(day.fileLines(), kBook);
}

TEST(Purge, RefusedOrAbortedLeavesTheFileAndReloads) {
  // The first three scripts answer the question with something other than Y; the other four press
  // Esc with the month or the day empty or partly filled.
  for (const char* keys :
       {"n", "<Enter>", "<F10>", "y<Esc>", "y12<Esc>", "y12<Enter><Esc>", "y12<Enter>2<Esc>"}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    // Bare LF line ends: a file that was rewritten would get CR LF.
    std::string text;
    for (const auto& l : kBook) text += l + "\n";
    r.dir.write("SCHED.LPD", text);
    // F9 and Up first leave SORT mode and a chosen call behind, so the checks for ROLL mode and an
    // empty call can only pass if the abort resets both.
    r.start(std::string("<F9><Up><F10>2") + keys);
    EXPECT_EQ(r.dir.read("SCHED.LPD"), text) << keys;
    EXPECT_EQ(r.tableLines(), kBook) << keys;
    EXPECT_FALSE(r.program.calls.sortMode) << keys << ": reloaded in ROLL mode";
    EXPECT_EQ(r.program.choice.currentCall, "") << keys;
  }
}

TEST(Purge, FromSortModeTheBookComesBackInRollMode) {
  ProgramRun r;
  run(r, "<F9><Up><F10>2y6<Enter>15<Enter>");
  EXPECT_FALSE(r.program.calls.sortMode);
  EXPECT_TRUE(r.program.calls.sortCalls.calls.empty()) << "the Sort Call list is gone";
  EXPECT_EQ(r.trimmed(12).substr(0, 13), "   Sort Call:") << "the label restored with the screen";
  ProgramRun up;
  // The first Up tells the modes apart: the Index list starts with W1AW, whereas a sorted list of
  // the purged book would start with DL1ZZ.
  run(up, "<F9><Up><F10>2y6<Enter>15<Enter><Up>");
  EXPECT_EQ(up.program.choice.currentCall, "W1AW") << "Up steps through the Index list again";
}

TEST(Purge, WithoutAnIndexRollModeHasNoCalls) {
  ProgramRun r;
  r.dir.writeLines("SCHED.LPD", kBook);
  // The first Enter closes the message box about the missing index. The purge still ends in ROLL
  // mode, where Up and Down find no call to step to and F9 does not switch back.
  r.start("<Enter><F10>2y6<Enter>15<Enter><Up><Down><F9>");
  EXPECT_FALSE(r.program.calls.sortMode);
  EXPECT_EQ(r.program.choice.currentCall, "");
  EXPECT_EQ(r.tableLines(), without({0, 2, 5}));
}

// The lines of the book, with W1AW's records turned into Stat A as its listing leaves them.
std::vector<std::string> turnedForW1aw(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    Schedule s = parseScheduleLine(l);
    // Only records with W1AW in Stat B are turned: position 6 becomes W1AW,K2XYZ,7,,1200 and so
    // on. The others are still parsed and written again, so both kinds have the same formatting.
    out.push_back(scheduleLine(s.statB() == "W1AW" ? turnedRecord(s) : s));
  }
  return out;
}

TEST(Purge, FromEntryAndEditModeEndsThem) {
  ProgramRun entry;
  run(entry, "<Up><Enter>k2<F10>2y6<Enter>15<Enter>");
  EXPECT_FALSE(entry.program.edit.entryMode);
  EXPECT_EQ(entry.fileLines(), turnedForW1aw(without({0, 2, 5})));
  EXPECT_EQ(entry.trimmed(10), "") << "the entry line is cleared";
  // In ENTRY mode the Tabs would move between fields. Here they do nothing, and the characters k3,
  // 1 and 1 run together into one call.
  ProgramRun typed;
  run(typed, "<Up><Enter>k2<F10>2y6<Enter>15<Enter>k3<Tab>1<Tab>1");
  EXPECT_EQ(typed.program.choice.currentCall, "K311") << "the keys after it go to ROLL mode";
  EXPECT_EQ(typed.fileLines(), turnedForW1aw(without({0, 2, 5})));
  ProgramRun edit;
  // The first Up highlights W1AW's undated line, which is listed last, and the second the one
  // before it, 23 December. That schedule is also the last line of the file, hence kept.back()
  // below.
  run(edit, "<Up><Enter><Up><Up>x<F10>2y6<Enter>15<Enter>");
  EXPECT_FALSE(edit.program.edit.entryMode);
  EXPECT_FALSE(edit.program.edit.editMode);
  // The x typed into the highlighted line's Stat B was saved before the purge.
  std::vector<std::string> kept = turnedForW1aw(without({0, 2, 5}));
  kept.back() = "W1AW,K2XYZX,12,23,2359,432,,,dec 23,";
  EXPECT_EQ(edit.fileLines(), kept);
  EXPECT_TRUE(edit.fileMatchesTable());
}

TEST(Purge, ChangesOfEditModeSurviveARefusedPurge) {
  // W1AW's last line is the undated one: its notes changed and stored with Up; F10, 2, N.
  ProgramRun r;
  // Seven Tabs lead from Stat B to the notes (Mo, Day, Time, Freq, Pa, Pb, Notes), and seven BS
  // erase the word undated.
  run(r,
      "<Up><Enter><Up><Tab><Tab><Tab><Tab><Tab><Tab><Tab><BS><BS><BS><BS><BS><BS><BS>new<Up>"
      "<F10>2n");
  std::vector<std::string> want = turnedForW1aw(kBook);
  want[3] = "W1AW,G0AAA,,,,,,,NEW,";
  EXPECT_EQ(r.fileLines(), want);
  EXPECT_TRUE(r.fileMatchesTable());
}

TEST(Purge, LinesBeyondTheBookArePurgedByTheSameDate) {
  // 630 schedules in the table, four more kept in the file beyond them.
  std::vector<std::string> file;
  // The table has 630 slots, so these lines fill it exactly. All are dated 1 January and fall to
  // the 6/15 limit, which leaves the whole table free for the reload.
  for (int i = 1; i <= 630; ++i) file.push_back("C" + std::to_string(i) + ",X,1,1,0100,,,,,");
  const std::vector<std::string> beyond = {"K1,X,12,24,,,,,late,", "K2,X,2,1,,,,,early,",
                                           "K3,X,,,,,,,undated,", "K4,X,7,,,,,,no day,"};
  file.insert(file.end(), beyond.begin(), beyond.end());
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", file);
  r.start("<Enter><F10>2y6<Enter>15<Enter>");
  EXPECT_EQ(r.fileLines(), (std::vector<std::string>{beyond[0], beyond[2], beyond[3]}));
  EXPECT_EQ(r.tableLines(), r.fileLines()) << "the reload takes them into the table";
  EXPECT_EQ(r.program.book.keptLineCount, 0u);
}

TEST(Purge, AFailedRewriteLeavesTheOldFileWhole) {
  for (int code : {iocode::kWriteFault, iocode::kAccessDenied}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", kBook);
    // The injector's settings are static and would otherwise carry over from the previous pass or
    // from another test.
    FaultInjector::reset();
    if (code == iocode::kWriteFault) {
      FaultInjector::failFile("SCHED.LPD", Call::kWrite, ENOSPC);
    } else {
      FaultInjector::failFile("SCHED.LPD", Call::kOpen, EACCES);
    }
    r.data.setSysCalls(FaultInjector::table());
    try {
      // start() has to throw. If it returns, FAIL() ends the test at once and the checks after the
      // try block are not reached.
      r.start("<F10>2y6<Enter>15<Enter>");
      FAIL() << "the failure ends the run with its report";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, code);
      EXPECT_NE(e.report().find("SCHED.LPD"), std::string::npos) << e.report();
    }
    // The old book must be there byte for byte, and the directory may hold only INDEX.LPD and
    // SCHED.LPD.
    EXPECT_EQ(r.dir.read("SCHED.LPD"), bookText());
    EXPECT_EQ(r.dir.names().size(), 2u) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace lunaplan::test

/*
 * Drives the program with scripted keys over a small schedule book and checks the utilities menu
 * and its chronological sort. A test normally builds a fresh ProgramRun, lets run() write the
 * index and the book and play the keys, then inspects the screens, the in-memory table and the
 * files left behind. The menu tests compare the screen before F10 with the last one, finding the
 * earlier one by counting keys. The sort tests compare CHRON.LPD, the table and SCHED.LPD
 * separately, because the sort reorders the table without rewriting the book's file.
 */
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/scripted.h"
#include "harness.h"

namespace lunaplan::test {
namespace {

// W1AW's schedules out of date order among others.
const std::vector<std::string> kBook = {
    "W1AW,K2XYZ,3,1,0900,432,,,march,",    "G0AAA,W1AW,2,28,2300,1296,P,,feb,",
    "K2XYZ,G0AAA,,,,,,,undated,",          "W1AW,G0AAA,12,23,1230,432,P,,dec,",
    "DL1ZZ,W1AW,3,1,0900,432,,,same key,", "W1AW,DL1ZZ,1,5,0000,144,,P,,",
};

// Both files are written before start() because the program plays the whole script inside that
// call. A file a test wants in place beforehand, such as an old CHRON.LPD, must therefore be
// written before run() is called.
ProgramRun& run(ProgramRun& r, const std::string& keys,
                const std::vector<std::string>& book = kBook) {
  r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ", "G0AAA"});
  r.dir.writeLines("SCHED.LPD", book);
  return r.start(keys);
}

// Turns a key script into an index into screensAtKeys(). Screen 0 is the one before any key, so
// screen n shows the state after n keys: "<F9><Up>" counts 2, and screen 2 is what stood when F10
// was pressed.
std::size_t keyCount(const std::string& keys) {
  return parseKeyScript(keys).size();
}

// The screen as a whole: cells with their colours, the window, the cursor, the attribute.
::testing::AssertionResult sameScreen(const Screen& a, const Screen& b) {
  // Text goes first because its failure prints both screens. Once the text is known to be equal, a
  // difference in save() can be reported as one of colour.
  if (a.dumpText() != b.dumpText()) {
    return ::testing::AssertionFailure() << "before:\n"
                                         << a.dumpText() << "after:\n"
                                         << b.dumpText();
  }
  if (a.save() != b.save()) return ::testing::AssertionFailure() << "colours differ";
  if (!(a.currentWindow() == b.currentWindow())) return ::testing::AssertionFailure() << "window";
  if (a.whereX() != b.whereX() || a.whereY() != b.whereY()) {
    return ::testing::AssertionFailure() << "cursor " << a.whereX() << "," << a.whereY()
                                         << " became " << b.whereX() << "," << b.whereY();
  }
  if (a.textAttr() != b.textAttr()) return ::testing::AssertionFailure() << "text attribute";
  return ::testing::AssertionSuccess();
}

struct Mode {
  const char* name;
  const char* keys;  // the keys that bring the program into the mode
  bool browsing;     // ROLL or SORT mode
};
// The ENTRY keys leave a half-typed call, so the menu has to give back unfinished input as well as
// listed lines.
const Mode kModes[] = {
    {"ROLL", "<Up>", true},
    {"SORT", "<F9><Up>", true},
    {"ENTRY", "<Up><Enter>k2", false},
    {"EDIT", "<Up><Enter><Up><Up>", false},
};

TEST(UtilitiesMenu, TheMenuOverTheScreen) {
  ProgramRun r;
  run(r, "<Up><F10>");
  const char* rows[] = {
      "╔════════════════════════════════╗",  //
      "║            UTILITIES           ║",  //
      "║        (Press Number Key)      ║",  //
      "║                                ║",  //
      "║ 1 - CHRON Sort & Save to Disk. ║",  //
      "║ 2 - PURGE Old Schedules.       ║",  //
      "║ 3 - Save Stat A Schedules in   ║",  //
      "║     Upper Window to Disk.      ║",  //
      "║ 4 - Merge New Sched Files.     ║",  //
      "║ 5 - Add Call to Index File.    ║",  //
      "║ 6 - GridSqr or Lat/Long entry. ║",  //
      "║ 7 - Add personals.             ║",  //
      "║                                ║",  //
      "║ <ESC> Ret to main - no action. ║",  //
      "╚════════════════════════════════╝",
  };
  // The box is 34 cells wide, in columns 46 to 79, and column 80 is blank, which is why a space is
  // added to the expected row. Screen row 11 is compared with rows[0] and row 25 with rows[14].
  for (int row = 11; row <= 25; ++row) {
    std::string text;
    for (int col = 46; col <= 80; ++col)
      text += cp437ToUtf8(std::string(1, static_cast<char>(r.screen().cell(col, row).ch)));
    EXPECT_EQ(text, std::string(rows[row - 11]) + " ") << "row " << row;
  }
  EXPECT_EQ(r.trimmed(12).substr(0, 40), "   Roll Call: W1AW       (Type ALT-X to ")
      << "the screen left of the box stays";
  // The window is the inside of the frame: 32 columns from 47 and 13 rows from 12.
  EXPECT_EQ(r.screen().currentWindow(), (Rect{47, 12, 78, 24}));
}

TEST(UtilitiesMenu, EveryModeGetsItsScreenBackExactly) {
  // Choices that end without changing the book, the sort, which changes only its order, and
  // the save of the upper window.
  const char* choices[] = {"<Esc>",   "x8<Up><F1><Tab>0<Esc>",
                           "1n",      "1yn",
                           "1yy",     "3n",
                           "3y",      "4n",
                           "4y<Esc>", "5<Esc>",
                           "7<Esc>",  "7joe<Esc>"};
  for (const Mode& m : kModes) {
    for (const char* choice : choices) {
      ProgramRun r;
      std::string keys = std::string(m.keys) + "<F10>" + choice;
      run(r, keys);
      const auto& shown = r.io.screensAtKeys();
      // Without a screen past the mode's keys, the index below would run off the end, so the test
      // stops here.
      ASSERT_GT(shown.size(), keyCount(m.keys)) << keys;
      EXPECT_TRUE(sameScreen(shown[keyCount(m.keys)], shown.back())) << m.name << " " << keys;
      EXPECT_EQ(r.program.edit.entryMode, !m.browsing) << keys << ": the mode goes on";
    }
  }
  // Location entry only from ROLL mode; in SORT mode 6 closes the menu at once.
  for (const char* keys : {"<Up><F10>6<Esc>", "<Up><F10>6w1<Enter><Esc>", "<F9><Up><F10>6",
                           "<Up><Enter>k2<F10>6<Esc>", "<Up><Enter><Up><F10>6<Esc>"}) {
    ProgramRun r;
    run(r, keys);
    // The keys before the first F10 give the index of the screen to compare with: "<F9><Up><F10>6"
    // leaves two keys, so screen 2.
    std::string prefix = std::string(keys).substr(0, std::string(keys).find("<F10>"));
    const auto& shown = r.io.screensAtKeys();
    EXPECT_TRUE(sameScreen(shown[keyCount(prefix)], shown.back())) << keys;
  }
}

TEST(UtilitiesMenu, OtherKeysAreIgnoredUntilAChoice) {
  ProgramRun r;
  run(r, "<Up><F10>x8<Up><F10>0<Enter> ");
  // Up and F10 are two keys, so screen 2 is the first with the menu open. Screens 0 and 1 precede
  // it and are skipped in the loop by their position.
  const Screen menu = r.io.screensAtKeys()[2];
  for (const Screen& s : r.io.screensAtKeys()) {
    if (&s - &r.io.screensAtKeys()[0] < 2) continue;
    EXPECT_EQ(s.dumpText(), menu.dumpText()) << "the menu stays";
  }
  EXPECT_EQ(r.screen().currentWindow(), (Rect{47, 12, 78, 24}));
}

TEST(UtilitiesMenu, SixInSortModeAndSevenWithoutACallDoNothing) {
  ProgramRun sort;
  // The trailing x is a probe. An open menu would ignore it, so its arrival as the current call
  // shows that the menu has closed.
  run(sort, "<F9><Up><F10>6x");
  EXPECT_EQ(sort.program.choice.currentCall, "X") << "the menu closed at 6; x types a call";
  ProgramRun empty;
  run(empty, "<F10>7x");
  EXPECT_EQ(empty.program.choice.currentCall, "X");
  EXPECT_FALSE(empty.dir.exists("EME.BAK")) << "no personals rewrite";
}

// ---- CHRON sort ----

// Columns 1, 13, 25, 29, 33, 39, 44, 47 and 50.
const std::string kSortedChron =
    "W1AW        DL1ZZ       1   5   0000  144     P  \r\n"
    "G0AAA       W1AW        2   28  2300  1296 P     feb\r\n"
    "W1AW        K2XYZ       3   1   0900  432        march\r\n"
    "DL1ZZ       W1AW        3   1   0900  432        same key\r\n"
    "W1AW        G0AAA       12  23  1230  432  P     dec\r\n"
    "K2XYZ       G0AAA                                undated\r\n";

// The two records of 3/1 0900 must keep their order from the book, K2XYZ's before DL1ZZ's, and the
// undated record must come last. Both y answers are needed: one for sorting, one for replacing the
// old file.
TEST(ChronSort, SortsTheWholeBookAndWritesChronLpd) {
  ProgramRun r;
  run(r, "<F10>1yy");
  EXPECT_EQ(r.dir.read("CHRON.LPD"), kSortedChron);
  // The book itself is in that order now; the file follows at the next full rewrite.
  EXPECT_EQ(r.tableLines(),
            (std::vector<std::string>{
                "W1AW,DL1ZZ,1,5,0000,144,,P,,", "G0AAA,W1AW,2,28,2300,1296,P,,feb,",
                "W1AW,K2XYZ,3,1,0900,432,,,march,", "DL1ZZ,W1AW,3,1,0900,432,,,same key,",
                "W1AW,G0AAA,12,23,1230,432,P,,dec,", "K2XYZ,G0AAA,,,,,,,undated,"}));
  EXPECT_EQ(r.fileLines(), kBook) << "SCHED.LPD is not rewritten by the sort";
  EXPECT_EQ(r.program.choice.currentCall, "");
  EXPECT_TRUE(r.program.choice.listOnly);
}

TEST(ChronSort, TheScreens) {
  ProgramRun ask;
  run(ask, "<F10>1");
  // A frame character takes three bytes in UTF-8, so 34 columns are 102 bytes: the corner and 33
  // horizontal strokes.
  EXPECT_EQ(
      ask.row(1).substr(0, 3 * 34), std::string("╔") + [] {
        std::string s;
        for (int i = 0; i < 33; ++i) s += "═";
        return s;
      }());
  EXPECT_EQ(ask.trimmed(12),
            "║   Sure you want to sort data chronologically & write it to a file ? [Y/N]    ║");
  EXPECT_EQ(ask.screen().foreground(36, 1), 8) << "the title in high intensity";
  EXPECT_NE(ask.row(1).find(" CHRON MODE "), std::string::npos);
  ProgramRun again;
  run(again, "<F10>1y");
  EXPECT_EQ(again.trimmed(13),
            "║          Old chronological data file will be destroyed! OK ? [Y/N]           ║");
  // Column 60 is the K of OK and column 64 the opening bracket of [Y/N], so the pair shows that
  // the highlight ends after the word.
  EXPECT_EQ(again.screen().foreground(60, 13), 8) << "OK in high intensity";
  EXPECT_EQ(again.screen().foreground(64, 13), 0);
}

TEST(ChronSort, AnswersOtherThanYesWriteNothing) {
  for (const char* keys : {"<F10>1n", "<F10>1<Enter>", "<F10>1<F1>", "<F10>1yn", "<F10>1y<Esc>"}) {
    ProgramRun r;
    // The old content is a marker: if it survives, the file was neither rewritten nor emptied,
    // even where the first question was answered with y.
    r.dir.write("CHRON.LPD", "old\r\n");
    run(r, std::string(keys) + "x");
    EXPECT_EQ(r.dir.read("CHRON.LPD"), "old\r\n") << keys;
    EXPECT_EQ(r.tableLines(), kBook) << keys;
    EXPECT_EQ(r.program.choice.currentCall, "X") << keys << ": the menu is closed";
  }
  ProgramRun upper;
  run(upper, "<F10>1Yy");
  EXPECT_EQ(upper.dir.read("CHRON.LPD"), kSortedChron) << "Y in either case";
}

TEST(ChronSort, SmallBooks) {
  ProgramRun none;
  // The braces pass an empty book in place of the default kBook. The sort must still create the
  // file, with no bytes in it.
  run(none, "<F10>1yy", {});
  EXPECT_TRUE(none.dir.exists("CHRON.LPD"));
  EXPECT_EQ(none.dir.read("CHRON.LPD"), "");
  ProgramRun one;
  run(one, "<F10>1yy", {"A,B,1,1,,,,,,"});
  // The second 1 ends at column 29, and 20 blanks fill the line to column 49, just before the
  // notes column, even though the notes are empty.
  EXPECT_EQ(one.dir.read("CHRON.LPD"),
            "A           B           1   1" + std::string(20, ' ') + "\r\n");
}

TEST(ChronSort, AfterTheSortEnterListsWithoutEntryMode) {
  ProgramRun r;
  run(r, "<Up><F10>1yyw1aw<Enter>");
  EXPECT_FALSE(r.program.edit.entryMode);
  // W1AW stands in five of the six records of kBook, as first or second station; the undated one
  // is without it.
  EXPECT_EQ(r.program.lists.upperCount, 5);
  ProgramRun next;
  run(next, "<Up><F10>1yyw1aw<Enter><Enter>");
  EXPECT_TRUE(next.program.edit.entryMode) << "a second Enter enters ENTRY mode";
}

// The record being edited moves in the sort, from fourth in kBook to fifth. A position remembered
// from before would put the new notes into DL1ZZ's "same key" record, which is fourth afterwards.
TEST(ChronSort, AChangeInEditModeAfterTheSortLandsInItsRecord) {
  // EDIT mode on W1AW's last line (12/23 dec); sort; change its notes; Enter.
  ProgramRun r;
  // Seven Tabs reach the notes, and three backspaces remove "dec" before the new text is typed.
  run(r, "<Up><Enter><Up><F10>1yy<Tab><Tab><Tab><Tab><Tab><Tab><Tab><BS><BS><BS>new<Enter>");
  // The book in its sorted order, W1AW's records turned by the listing, one line changed.
  EXPECT_EQ(r.fileLines(), (std::vector<std::string>{
                               "W1AW,DL1ZZ,1,5,0000,144,,P,,",
                               "W1AW,G0AAA,2,28,2300,1296,,P,feb,",
                               "W1AW,K2XYZ,3,1,0900,432,,,march,",
                               "W1AW,DL1ZZ,3,1,0900,432,,,same key,",
                               "W1AW,G0AAA,12,23,1230,432,P,,NEW,",
                               "K2XYZ,G0AAA,,,,,,,undated,",
                           }));
  // Unlike the sort alone, the Enter that stores the edit brings the file into the table's new
  // order.
  EXPECT_TRUE(r.fileMatchesTable());
}

}  // namespace
}  // namespace lunaplan::test

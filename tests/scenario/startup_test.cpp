/*
 * Starts the program on small sets of files and checks the first screen, typing into the call
 * field, the exit question and the start without INDEX.LPD. An empty script stops the program at
 * its first request for a key, so the screen can be compared as it was first drawn. Several tests
 * run a second program with more keys, so that each script is checked from a fresh start. Without
 * an index a message box takes the first key, and the program then works in SORT mode.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "screens/rollcall.h"

namespace lunaplan::test {
namespace {

// Stands on row 1 above the upper list and again on row 14 above the lower one. It is 58
// characters long.
const std::string kHeader = "Stat A      Stat B      Mo  Day  Time  Freq  Pa Pb  Notes:";
const std::string kLegend =
    "F1=HLP F2=EL F3=Pers  F5/6\u2191\u2190Scroll\u2192\u2193F7/8  F9=Roll/Sort F10=Util "
    "PgUp/Dn=Srch Nxt";

TEST(Startup, TheMainScreenRowByRow) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.start("");
  // The full width is compared: 58 characters of header, 11 blanks, the counter in columns 70-76
  // and 4 blanks make 80.
  EXPECT_EQ(r.row(1), kHeader + std::string(11, ' ') + "[0/630]" + std::string(4, ' '));
  for (int row = 2; row <= 11; ++row) EXPECT_EQ(r.trimmed(row), "") << row;
  EXPECT_EQ(r.trimmed(12), "   Roll Call:            (Type ALT-X to exit.)");
  EXPECT_EQ(r.trimmed(13), "");
  EXPECT_EQ(r.trimmed(14), kHeader);
  for (int row = 15; row <= 24; ++row) EXPECT_EQ(r.trimmed(row), "") << row;
  EXPECT_EQ(r.row(25), kLegend);
  // Colours: blue headers and call line with light blue key names, black text, gray ground.
  const Screen& s = r.screen();
  EXPECT_EQ(s.foreground(1, 1), 1);
  EXPECT_EQ(s.foreground(1, 14), 1);
  EXPECT_EQ(s.foreground(4, 12), 1);
  // ALT-X covers columns 32-36 of the call line, so column 33 is inside the key name and column 38
  // is back in the blue text.
  EXPECT_EQ(s.foreground(33, 12), 9) << "ALT-X";
  EXPECT_EQ(s.foreground(38, 12), 1);
  EXPECT_EQ(s.foreground(71, 1), 0) << "record counter";
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.background(col, row), 7) << col << "," << row;
  }
  EXPECT_EQ(s.cursorCol(), 15);
  EXPECT_EQ(s.cursorRow(), 12);
  EXPECT_TRUE(r.dir.exists("SCHED.LPD")) << "a missing book is created empty";
  EXPECT_EQ(r.dir.read("SCHED.LPD"), "");
}

TEST(Startup, TheRecordCounterShowsTheBook) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.writeLines("SCHED.LPD", {"A,B,,,,,,,,", "C,D,,,,,,,,", "E,F,,,,,,,,"});
  r.start("");
  // Offset 69 is column 70, since substr() counts from 0.
  EXPECT_EQ(r.row(1).substr(69, 7), "[3/630]");
}

TEST(Startup, TypingACallIntoTheCallEntryWindow) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"w1a", "W1A"},      {"abcdefghijk", "ABCDEFGHIJ"},  // the eleventh character is dropped
      {"w1ab<BS>", "W1A"}, {"<BS>", ""},
      {"a b", "A B"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.start(c.keys);
    EXPECT_EQ(r.program.choice.currentCall, c.shown) << c.keys;
    // The padding to eleven cells proves that a character erased with BS is gone from the screen
    // too, and that the dropped eleventh one was not drawn.
    EXPECT_EQ(r.screen().rowText(12).substr(14, 11),
              (std::string(c.shown) + "           ").substr(0, 11))
        << c.keys;
  }
}

TEST(Startup, BackspaceAsTheFirstKeyAfterAListingEmptiesTheCall) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
  // BS right after a listing does not shorten W1AW to W1A: like any typed character it starts the
  // call afresh, here with nothing.
  r.start("<Up><BS>");
  EXPECT_EQ(r.program.choice.currentCall, "");
  EXPECT_EQ(r.row(12).substr(14, 11), std::string(11, ' '));
  ProgramRun r2;
  r2.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
  r2.start("<Up>x");
  EXPECT_EQ(r2.program.choice.currentCall, "X") << "typing after a listing replaces the call";
}

TEST(Startup, ExitPromptDeclinedRedrawsTheScreen) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.start("<AltX>");
  EXPECT_EQ(r.trimmed(13), "\u2551                                 EXIT ? [Y/N] \u2591" +
                               std::string(31, ' ') + "\u2551");
  // The cursor waits on the shaded answer cell: the border, 33 blanks, the 12 characters of the
  // question and a blank come before it.
  EXPECT_EQ(r.screen().cursorCol(), 48);
  EXPECT_EQ(r.screen().cursorRow(), 13);
  ProgramRun n;
  n.dir.writeLines("INDEX.LPD", {"W1AW"});
  // Up has put a call on row 12, and the redraw must remove it together with the question.
  n.start("<Up><AltX>n");
  EXPECT_FALSE(n.ended);
  EXPECT_EQ(n.trimmed(1), kHeader);
  EXPECT_EQ(n.trimmed(12), "   Roll Call:            (Type ALT-X to exit.)");
  EXPECT_EQ(n.row(25), kLegend);
  for (int row = 2; row <= 11; ++row) EXPECT_EQ(n.trimmed(row), "") << row;
}

TEST(Startup, ExitPromptDeclinedInSortModeShowsTheSortLabel) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  // The x shows that an answer other than Y or N also declines. The label must follow the mode,
  // not the ROLL label of the first screen.
  r.start("<F9><AltX>x");
  EXPECT_EQ(r.trimmed(12), "   Sort Call:            (Type ALT-X to exit.)");
  EXPECT_EQ(r.screen().foreground(4, 12), 0) << "the label is written in the colour in force";
}

TEST(Startup, ExitWithYShowsTheFarewell) {
  for (const char* answer : {"y", "Y"}) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.start(std::string("w1a<AltX>") + answer);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.row(13), "\u2551              THANK YOU FOR USING LUNAPLAN...de KESTREL & MARLOW" +
                             std::string(14, ' ') + "\u2551");
    // Column 16 is the first letter of the farewell, after the border and 14 blanks.
    EXPECT_EQ(r.screen().foreground(16, 13), 8) << "high intensity";
    // Bit 0x08 of the text attribute is the intensity bit. It must be off again, so that later
    // output is not drawn bright.
    EXPECT_EQ(r.screen().textAttr() & 0x08, 0) << "normal intensity afterwards";
    EXPECT_EQ(r.screen().cell(1, 1).ch, 201);
  }
}

TEST(Startup, AMissingIndexGivesTheMessageBoxAndSortMode) {
  ProgramRun r;
  r.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,2,0100,,,,,"});
  r.start("");
  // The message box was shown when the first key was read.
  ASSERT_EQ(r.io.screensAtKeys().size(), 1u);
  // The screen as it was when the first key was requested. The bytes are compared in the screen's
  // own code page, where C9, CD and BB draw the top edge of the box: 34 cells, columns 46-79.
  const Screen& box = r.io.screensAtKeys()[0];
  EXPECT_EQ(box.rowBytes(11, 46, 79), "\xC9" + std::string(32, '\xCD') + "\xBB");
  EXPECT_EQ(box.rowBytes(13, 47, 78), "      Sorry! INDEX.LPD is" + std::string(7, ' '));
  EXPECT_EQ(box.rowBytes(14, 47, 78), "     not in your directory." + std::string(5, ' '));
  EXPECT_EQ(box.rowBytes(17, 47, 78), "     ROLL Call will NOT be" + std::string(6, ' '));
  EXPECT_EQ(box.rowBytes(18, 47, 78), "       available for use." + std::string(7, ' '));
  EXPECT_EQ(box.rowBytes(22, 52, 75), " Any key to continue... ");
  EXPECT_EQ(r.io.count(Beep::kAlarm), 1);
  EXPECT_EQ(r.io.tones(), beepSteps(Beep::kAlarm));
}

TEST(Startup, WithoutIndexTheProgramStaysInSortMode) {
  ProgramRun r;
  r.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,2,0100,,,,,", "G4ABC,W1AW,1,3,0100,,,,,"});
  // The blank only closes the message box. F9 then has no Index list to switch to, so SORT mode
  // stays.
  r.start(" <F9>");
  EXPECT_TRUE(r.program.calls.sortMode);
  EXPECT_FALSE(r.program.calls.indexAvailable);
  EXPECT_EQ(r.trimmed(12), "   Sort Call:            (Type ALT-X to exit.)");
  EXPECT_EQ(r.trimmed(20), "") << "the message box is gone";
  ProgramRun up;
  up.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,2,0100,,,,,", "G4ABC,W1AW,1,3,0100,,,,,"});
  up.start(" <Up>");
  // The book holds G4ABC, K2XYZ and W1AW in sorted order, so the first Up gives G4ABC although
  // W1AW comes first in the file.
  EXPECT_EQ(up.program.choice.currentCall, "G4ABC") << "Up steps through the calls of the book";
}

TEST(Startup, KeysWithoutMeaningDoNothing) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.start("");
  // The copy serves as the reference: a second program that gets all these keys must end with the
  // same text on screen and without a beep. The book and the call field are empty in both, so
  // there is nothing to scroll or move in.
  Screen before = r.screen();
  ProgramRun k;
  k.dir.writeLines("INDEX.LPD", {"W1AW"});
  k.start("<F2><F4><F5><F6><F7><F8><PgUp><PgDn><Left><Right><Del><Tab><Esc>{~");
  EXPECT_EQ(k.screen().dumpText(), before.dumpText());
  EXPECT_TRUE(k.io.beeps().empty());
}

}  // namespace
}  // namespace lunaplan::test

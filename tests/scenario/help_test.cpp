/*
 * Checks the help pages by running the whole program on a script of keys and reading the screen
 * that is left. Most checks go through helpScreen, which opens help with F1, plays further keys
 * and hands back a copy of the screen. Expected rows are written in UTF-8, so the screen's code
 * page 437 bytes are converted and the short texts padded before the two are compared. The last
 * test uses the harness directly, because it needs to compare more than the text.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace lunaplan::test {
namespace {

// Row r of the screen between the frame's side lines (columns 2-79), as UTF-8.
std::string inside(const Screen& s, int r) {
  // Each screen cell is one byte here, so the 78 columns give 78 bytes; after conversion a row
  // with arrows or triangles is longer in bytes, though not in glyphs.
  return cp437ToUtf8(s.rowBytes(r, 2, 79));
}

// A row text filled with blanks to the 78 columns inside the frame.
std::string padded(const std::string& utf8Text) {
  int glyphs = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so an arrow of three bytes
  // counts as one glyph. Counting bytes would pad such a row two blanks short for each arrow.
  for (unsigned char c : utf8Text) glyphs += (c & 0xC0) != 0x80;
  // The text must not exceed 78 glyphs: a negative difference would become a huge size and the
  // string constructor would throw.
  return utf8Text + std::string(static_cast<std::size_t>(78 - glyphs), ' ');
}

// The screen after the keys (the last one shown while waiting for the next key).
Screen helpScreen(const std::string& keys) {
  // Every call starts a new run in its own directory, since a run cannot be continued. The script
  // running out while help waits for a key ends the run, and the screen is copied before the run
  // is destroyed.
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.start("<F1>" + keys);
  return r.screen();
}

TEST(Help, PageOne) {
  Screen s = helpScreen("");
  EXPECT_EQ(s.rowBytes(1, 35, 45), " HELP MODE ");
  // Cell lookups take the column first and rowBytes takes the row first; column 36 is the H of the
  // title, after its leading blank.
  EXPECT_EQ(s.foreground(36, 1), 8);
  EXPECT_EQ(inside(s, 2),
            padded("   F1: This HELP menu (ROLL/SORT mode)   F6: Scroll dwn, upper window."));
  // F4, the Moon data of the line, can be found from inside the program.
  EXPECT_EQ(inside(s, 5),
            padded("   F4: Moon data of the line             F9: Toggle between ROLL/SORT mode."));
  EXPECT_EQ(
      inside(s, 7),
      padded(" PgUp: Srch up, for next partial call. PgDn: Srch dwn, for next partial call."));
  EXPECT_EQ(inside(s, 8), std::string(78, ' '));
  EXPECT_EQ(
      inside(s, 10),
      padded("  <\u2191>: To EDIT mode fm ENTRY mode.    Alt-X: Exit program (ROLL/SORT mode)."));
  EXPECT_EQ(inside(s, 13),
            padded("               \u2310---- Cursor controls (ENTRY or EDIT mode) ---\u00AC"));
  EXPECT_EQ(inside(s, 14),
            padded("                     <\u2191>: Cursor up.      <\u2192>: Cursor right."));
  EXPECT_EQ(inside(s, 15),
            padded("                     <\u2193>: Cursor down.    <\u2190>: Cursor left."));
  EXPECT_EQ(inside(s, 16), padded("                 Tab --\u2192: Move cursor to next field."));
  EXPECT_EQ(
      inside(s, 21),
      padded(" <ENTER> key (fm EDIT mode): Ret's to ENTRY mode fm EDIT mode & saves changes."));
  EXPECT_EQ(s.rowBytes(25, 21, 55), " <ESC> to exit  OR  PgDn nxt page. ");
  // Column 20 is just left of the footer's first blank at column 21; 205 is the double horizontal
  // line of code page 437.
  EXPECT_EQ(s.cell(20, 25).ch, 205) << "the footer stands on the bottom border";
  EXPECT_EQ(s.foreground(22, 25), 8);
  EXPECT_EQ(s.foreground(5, 2), 0) << "page one's body is in normal intensity";
}

TEST(Help, PagesTwoToFour) {
  Screen two = helpScreen("<PgDn>");
  EXPECT_EQ(inside(two, 3), padded(" \u2310------------ Things to keep in mind as you use the "
                                   "program --------------\u00AC"));
  EXPECT_EQ(inside(two, 13),
            padded("  Upper right corner of screen, note '[x/yyy]'. 'x' indicates records used."));
  // The triangles are codes 30 and 31 on the screen, below the printable ASCII range, so this also
  // needs the conversion to treat them as glyphs.
  EXPECT_EQ(inside(two, 18), padded("  When  symbols [\u25B2 , \u25BC] occur  between  Stat A  &  "
                                    "Stat B column headers they"));
  EXPECT_EQ(inside(two, 19), padded("  denote: '\u25B2'  more  than  a  full  screen  of  entries, "
                                    "'\u25BC' less than a full"));
  EXPECT_EQ(
      inside(two, 20),
      padded("  screen of  entries. In EDIT mode and  after '\u2191' key  is stroked, the symbol"));
  EXPECT_EQ(inside(two, 23), padded("  elevation results."));
  EXPECT_EQ(two.rowBytes(25, 15, 65), " <ESC> to exit  OR  PgDn nxt page, PgUp prev page. ");
  EXPECT_EQ(two.foreground(5, 5), 8) << "pages two to four are in high intensity";

  Screen three = helpScreen("<PgDn><PgDn>");
  EXPECT_EQ(
      inside(three, 3),
      padded("  About PURGE:  PURGE knows nothing about  the year of a schedule! Two things"));
  EXPECT_EQ(
      inside(three, 14),
      padded("  Adding station  latitude/longitude to  the EME.PCH file  can be entered by "));
  EXPECT_EQ(
      inside(three, 22),
      padded("  the F9 key. A new window appears with 2 lines  for entry of pertinent data."));
  EXPECT_EQ(three.rowBytes(25, 13, 68), " <ESC> to exit  OR  PgDn nxt page or PgUp to prev page. ");

  Screen four = helpScreen("<PgDn><PgDn><PgDn>");
  EXPECT_EQ(inside(four, 3),
            padded("  F3 key function in Roll/Sort mode is to display a stations  personals, if"));
  EXPECT_EQ(inside(four, 9), padded("  Entry/line Edit mode to use UTILITIES #7."));
  EXPECT_EQ(inside(four, 10), std::string(78, ' '));
  EXPECT_EQ(four.rowBytes(25, 20, 58), " <ESC> to exit  OR  PgUp to prev page. ");
}

TEST(Help, PagesTurnOnlyWithPgUpAndPgDnWithinOneToFour) {
  const Screen page1 = helpScreen("");
  const Screen page4 = helpScreen("<PgDn><PgDn><PgDn>");
  // Page one has nothing before it, so PgUp must leave it standing; likewise a fourth PgDn below
  // must stay on page four rather than wrap round.
  EXPECT_EQ(helpScreen("<PgUp>").dumpText(), page1.dumpText());
  EXPECT_EQ(helpScreen("IQx<Tab><Up><F1>").dumpText(), page1.dumpText());
  EXPECT_EQ(helpScreen("<PgDn><PgDn><PgDn><PgDn>").dumpText(), page4.dumpText());
  EXPECT_EQ(helpScreen("<PgDn><PgDn><PgDn><PgUp><PgUp><PgUp>").dumpText(), page1.dumpText());
}

TEST(Help, EscReturnsToTheScreenAsItWas) {
  for (const char* before : {"", "<Up>", "<Up>w1"}) {
    // The reference run stops where the other one presses F1. Both need the same files and the
    // same first keys, so that any difference comes from the visit to help.
    ProgramRun shown;
    shown.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
    shown.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,2,0100,,P,,,"});
    shown.start(before);
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ"});
    r.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,2,0100,,P,,,"});
    // Leaving from page two shows that Esc goes straight back to the program, not to page one.
    r.start(std::string(before) + "<F1><PgDn><Esc>");
    EXPECT_EQ(r.screen().dumpText(), shown.screen().dumpText()) << before;
    EXPECT_EQ(r.screen().dumpForeground(), shown.screen().dumpForeground()) << before;
    EXPECT_EQ(r.screen().currentWindow(), shown.screen().currentWindow()) << before;
    EXPECT_EQ(r.screen().cursorCol(), shown.screen().cursorCol()) << before;
    EXPECT_EQ(r.screen().cursorRow(), shown.screen().cursorRow()) << before;
  }
  ProgramRun typing;
  typing.dir.writeLines("INDEX.LPD", {"W1AW"});
  typing.start("w1<F1><Esc>a");
  // Had help dropped the typed letters, only the A typed after Esc would be left.
  EXPECT_EQ(typing.program.choice.currentCall, "W1A") << "typing goes on where it was";
}

}  // namespace
}  // namespace lunaplan::test

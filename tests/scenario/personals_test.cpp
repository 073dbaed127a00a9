/*
 * Checks the personals kept with a station: the boxes F3 shows beside the book, and the form in
 * which name and other text are typed. The F3 tests run the whole program on the files
 * PersonalsRun writes and compare the screens kept at each key read. The form tests call
 * runPersonalsForm through FormRun, without starting the program, and look at the cursor, the
 * texts and the way it closes. The last two tests cover the form's callers, which differ in what
 * they do with a form left by Esc.
 */
#include "stations/personals.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace lunaplan::test {
namespace {

// The first record fills the name's 10 places and needs all three rows of other text, the second
// has no personals, and the third is short, so a box is seen full, empty and partly filled.
const std::string kStations =
    "HEADING\r\nLINE TWO\r\nLINE THREE\r\n"
    "QX1AAA ANNABELLE1 4 X 9EL YAGIS ON 432 AND 1296 MHZ.\r\n41.71 N\r\n72.73 W\r\n"
    "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
    "QX3CCC BORIS 32 EL\r\n40.35 N\r\n74.66 W\r\n"
    "\x1a";

// Cells of a row with the frame drawn in ASCII: = | and + for the corners.
std::string framed(const Screen& s, int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) {
    std::uint8_t ch = s.cell(col, row).ch;
    // The order matters: 205 and 186 are picked out first, then what is left from 187 to 201
    // counts as a corner, and other characters pass unchanged.
    out += ch == 205 ? '=' : ch == 186 ? '|' : (ch >= 187 && ch <= 201) ? '+' : char(ch);
  }
  return out;
}

// Columns 65-80 of the six rows of a personals box from its top row.
std::vector<std::string> box(const Screen& s, int top) {
  // Six rows are the top frame, the name, three rows of other text and the bottom frame.
  std::vector<std::string> rows;
  for (int row = top; row < top + 6; ++row) rows.push_back(framed(s, row, 65, 80));
  return rows;
}

struct PersonalsRun : ProgramRun {
  PersonalsRun() {
    dir.writeLines("INDEX.LPD", {"QX1AAA"});
    dir.write("EME.PCH", kStations);
    // The first line has both stations and the second an empty Stat B, for the tests with two
    // boxes and with one.
    dir.writeLines("SCHED.LPD", {"QX1AAA,QX3CCC,3,4,0500,,,,,", "QX1AAA,,3,5,0600,,,,,"});
  }
  // The screen as shown at an earlier key read: 0 the last one.
  const Screen& shownAt(std::size_t fromEnd) const {
    const auto& s = io.screensAtKeys();
    // A screen is kept before each key is served and once more when the script runs out, so after
    // "<Down><F3>" 1 is the screen before F3, and after one more key it is 2. Asking too far back
    // wraps the unsigned index to a huge value, and at() throws.
    return s.at(s.size() - 1 - fromEnd);
  }
  // The qualifier is needed: inside the struct, plain box would find this member and not the
  // function above.
  std::vector<std::string> box(int top) const { return test::box(screen(), top); }
};

const std::vector<std::string> kAnnaBox = {
    "+=== QX1AAA ===+",  //
    "| ANNABELLE1   |",  //
    "| 4 X 9EL YAGI |",  //
    "| S ON 432 AND |",  //
    "|  1296 MHZ.   |",  //
    "+==============+",
};
const std::vector<std::string> kBorisBox = {
    "+=== QX3CCC ===+", "| BORIS        |", "| 32 EL        |",
    "|              |", "|              |", "+==============+",
};

bool sameScreen(const Screen& a, const Screen& b) {
  return a.save() == b.save() && a.cursorCol() == b.cursorCol() && a.cursorRow() == b.cursorRow();
}

TEST(Personals, F3InRollSortModeShowsTheCallAndAnyKeyTakesItAway) {
  PersonalsRun r;
  r.start("<Down><F3>");
  EXPECT_EQ(r.box(2), kAnnaBox);
  EXPECT_EQ(r.screen().rowText(19), r.shownAt(1).rowText(19)) << "no lower box";
  EXPECT_TRUE(r.program.personals.shown);
  EXPECT_EQ(r.screen().cursorRow(), r.shownAt(1).cursorRow()) << "the cursor stays";
  EXPECT_EQ(r.screen().cursorCol(), r.shownAt(1).cursorCol());

  PersonalsRun gone;
  // F4 has no action of its own in this mode, so any difference left on the screen would come from
  // the box.
  gone.start("<Down><F3><F4>");
  EXPECT_TRUE(sameScreen(gone.screen(), gone.shownAt(2))) << "the screen is as before F3";
  EXPECT_FALSE(gone.program.personals.shown);
}

TEST(Personals, F3AgainShowsAFreshLookup) {
  PersonalsRun r;
  // The second F3 takes the first box away and then acts as F3 again, so a box stands at the end.
  r.start("<Down><F3><F3>");
  EXPECT_EQ(r.box(2), kAnnaBox);
  EXPECT_TRUE(r.program.personals.shown);
}

TEST(Personals, F3InEntryModeShowsTheCurrentCallOnly) {
  PersonalsRun r;
  // QX1AAA is the current call and QX3CCC only typed into the line, so no box for the latter may
  // appear.
  r.start("qx1aaa<Enter>qx3ccc<F3>");
  EXPECT_EQ(r.box(2), kAnnaBox);
  EXPECT_EQ(r.screen().rowText(19), r.shownAt(1).rowText(19)) << "no lower box";
  PersonalsRun typed;
  typed.start("qx1aaa<Enter>qx3ccc<F3>x");
  EXPECT_EQ(typed.program.line.field(kStatB), "QX3CCCX") << "the key that removes the box acts too";
  // Only the part of the row where the box stood is compared, as the typed X changes the screen
  // elsewhere.
  EXPECT_EQ(typed.screen().rowText(3).substr(64), typed.shownAt(2).rowText(3).substr(64));
}

TEST(Personals, F3InEditModeShowsBothStationsOfTheLine) {
  PersonalsRun r;
  // <Enter> and the first <Up> reach the last line of the book, the second <Up> the one above it,
  // which has a Stat B.
  r.start("qx1aaa<Enter><Up><Up><F3>");
  EXPECT_EQ(r.box(2), kAnnaBox);
  EXPECT_EQ(r.box(19), kBorisBox);
  PersonalsRun one;
  one.start("qx1aaa<Enter><Up><F3>");
  EXPECT_EQ(one.box(2), kAnnaBox);
  EXPECT_EQ(one.screen().rowText(19), one.shownAt(1).rowText(19)) << "empty Stat B: no box";
  PersonalsRun gone;
  gone.start("qx1aaa<Enter><Up><Up><F3><F9>");
  EXPECT_TRUE(sameScreen(gone.screen(), gone.shownAt(2)));
}

TEST(Personals, DisplayOfUnknownCallsAndOddTitles) {
  struct Case {
    const char* callA;
    const char* title;
  };
  // The title is the call with a blank on either side, centred in the 14 cells between the
  // corners: 6 characters leave three frame signs at each end, 8 leave two and 10 leave one.
  const Case cases[] = {
      {"QX2BBB", "+=== QX2BBB ===+"},      // stored without personals
      {"QX9ZZZ", "+=== QX9ZZZ ===+"},      // not stored
      {"QX3CCC  ", "+== QX3CCC   ==+"},    // found, the title keeps the blanks
      {"AB1CDEFGHI", "+= AB1CDEFGHI =+"},  // 10 characters start at column 67
  };
  for (const Case& c : cases) {
    ProgramRun r;
    // QX9ZZZ runs without any EME.PCH, so its empty box also shows that a missing file is no error
    // here.
    if (std::string(c.callA).substr(0, 6) != "QX9ZZZ") r.dir.write("EME.PCH", kStations);
    togglePersonals(r.con.screen, r.data, r.program.personals, c.callA, "");
    EXPECT_EQ(framed(r.screen(), 2, 65, 80), c.title) << c.callA;
    bool found = std::string(c.callA).rfind("QX3CCC", 0) == 0;
    EXPECT_EQ(framed(r.screen(), 3, 65, 80), found ? "| BORIS        |" : "|              |")
        << c.callA;
  }
}

}  // namespace
}  // namespace lunaplan::test

namespace lunaplan::test {
namespace {

// Runs the personals entry form with a key script; the form may still be open when the
// script runs out.
struct FormRun : ProgramRun {
  // Stays as constructed when the script runs out before the form returns, so look at closed
  // before reading it.
  PersonalsEntry entry;
  bool closed = false;
  explicit FormRun(const std::string& keys) {
    io.addKeys(keys);
    try {
      entry = runPersonalsForm(con, "QX1AAA");
      // Reached only when the form returns; ScriptEnd jumps past it and leaves the screen as the
      // open form had it.
      closed = true;
    } catch (const ScriptEnd&) {
    }
  }
  int col() const { return screen().cursorCol(); }
  int row() const { return screen().cursorRow(); }
};

TEST(PersonalsForm, DrawsTheBoxWithItsFields) {
  FormRun f("");
  EXPECT_EQ(framed(f.screen(), 14, 30, 78), "+" + std::string(47, '=') + "+");
  EXPECT_EQ(f.cells(15, 31, 46), "  Call: QX1AAA  ");
  EXPECT_EQ(f.cells(16, 31, 49), "  Name: " + std::string(10, '\xb0') + " ");
  const std::string piece(12, '\xb0');
  // The other text is one string of 36 shown in three pieces of 12. The 0xF9 marks between them
  // belong to the screen and are not part of the text.
  EXPECT_EQ(f.cells(17, 31, 77), " Other: " + piece + "\xf9" + piece + "\xf9" + piece + " ");
  EXPECT_EQ(framed(f.screen(), 18, 30, 78), "+" + std::string(47, '=') + "+");
  // Both fields start at column 39, behind a label of 8 cells that begins at 31.
  EXPECT_EQ(f.col(), 39);
  EXPECT_EQ(f.row(), 16);
}

TEST(PersonalsForm, CursorAcrossThePieces) {
  struct Case {
    const char* keys;
    int col;
    int row;
  };
  // In the other text, positions 0 to 11 stand at columns 39 to 50, 12 to 23 at 52 to 63 and 24 to
  // 35 at 65 to 76. Thus 12 letters put the cursor at 52, past the mark at 51, and one <BS> brings
  // it back to 50. A full text of 36 leaves it at 77.
  const Case cases[] = {
      {"joe", 42, 16},
      {"abcdefghijk", 49, 16},  // the name holds 10
      {"jo<BS>", 40, 16},
      {"<BS>", 39, 16},
      {"<Enter>", 39, 17},
      {"<Enter>abcdefghijkl", 52, 17},  // past the piece mark
      {"<Enter>abcdefghijkl<BS>", 50, 17},
      {"<Enter>abcdefghijklm<BS>", 52, 17},
      {"<Enter>abcdefghijklmnopqrstuvwx<BS>", 63, 17},
      {"<Enter><Tab>", 52, 17},
      {"<Enter><Tab>x", 53, 17},
      {"<Enter><Tab><Tab>", 65, 17},
      {"<Enter><Tab><Tab><Tab>", 65, 17},
      {"<Enter>abcdefghijkl<Tab>", 65, 17},
      {"<Tab><Enter><Tab>", 52, 17},
      {"<Enter><Tab><BS>", 50, 17},
      {"<Enter>abcdefghijklmnopqrstuvwxyz0123456789xyz", 77, 17},
      {"<Enter>a<F5><Left>b", 41, 17},
  };
  for (const Case& c : cases) {
    FormRun f(c.keys);
    EXPECT_FALSE(f.closed) << c.keys;
    EXPECT_EQ(f.col(), c.col) << c.keys;
    EXPECT_EQ(f.row(), c.row) << c.keys;
  }
}

TEST(PersonalsForm, TextsTyped) {
  struct Case {
    const char* keys;
    std::string name;
    std::string other;
  };
  // <Tab> pads with real blanks up to the next piece and does nothing in the last: AB and three
  // tabs give 2 + 22 = 24 characters. A <BS> after it takes one blank, leaving 11 before the X. In
  // the name, <Tab> and blanks are ignored.
  const Case cases[] = {
      {"joe<Enter>rig 4x<Enter>", "JOE", "RIG 4X"},
      {"abcdefghijk<Enter><Enter>", "ABCDEFGHIJ", ""},
      {"a b<Enter><Enter>", "AB", ""},  // a blank would split the name when read back
      {"jox<BS><Enter>a<BS><BS>b<Enter>", "JO", "B"},
      {"<Enter><Tab>x<Enter>", "", std::string(12, ' ') + "X"},
      {"<Enter><Tab><Tab>x<Enter>", "", std::string(24, ' ') + "X"},
      {"<Enter>ab<Tab><Tab><Tab><Enter>", "", "AB" + std::string(22, ' ')},
      {"<Enter>abcdefghijkl<Tab>m<Enter>", "", "ABCDEFGHIJKL" + std::string(12, ' ') + "M"},
      {"<Tab><Enter><Tab>x<Enter>", "", std::string(12, ' ') + "X"},
      {"<Enter><Tab><BS>x<Enter>", "", std::string(11, ' ') + "X"},
      {"<Enter>abcdefghijklmnopqrstuvwxyz0123456789xyz<Enter>", "",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
      {"<Enter>a<F5><Left>b<Enter>", "", "AB"},
  };
  for (const Case& c : cases) {
    FormRun f(c.keys);
    ASSERT_TRUE(f.closed) << c.keys;
    EXPECT_FALSE(f.entry.abandoned) << c.keys;
    EXPECT_EQ(f.entry.personals.name, c.name) << c.keys;
    EXPECT_EQ(f.entry.personals.other, c.other) << c.keys;
  }
  FormRun esc("joe<Enter>x<Esc>");
  ASSERT_TRUE(esc.closed);
  // Esc only sets the flag, and the caller decides: addPersonals then leaves the file alone, while
  // personalsKey keeps the texts.
  EXPECT_TRUE(esc.entry.abandoned);
  EXPECT_EQ(esc.entry.personals, (Personals{"JOE", "X"})) << "what was typed is returned";
}

TEST(PersonalsForm, BackspaceShowsTheFillCharacterAgain) {
  // Thirteen letters reach into the second piece. Two <BS> remove M and L, on either side of the
  // mark, and leave 11 letters and a fill before it.
  FormRun f("<Enter>abcdefghijklm<BS><BS>");
  EXPECT_EQ(f.cells(17, 39, 53), "ABCDEFGHIJK\xb0\xf9\xb0\xb0");
}

// UTILITIES #7 for the current call: stores the personals, or leaves the file alone after Esc.
TEST(PersonalsForm, AddPersonalsReplacesTheRecordAndRestoresTheScreen) {
  const std::string file = "H1\r\nH2\r\nH3\r\nQX1AAA OLD ONE\r\n41.71 N\r\n72.73 W\r\n\x1a";
  ProgramRun r;
  r.dir.write("EME.PCH", file);
  Screen& s = r.con.screen;
  // A window of one row with the cursor inside it is an unusual state, so a form that put back
  // only the picture would be noticed.
  s.window(Rect{1, 10, 80, 10});
  s.gotoXY(5, 1);
  const Screen before = s;
  r.io.addKeys("joe<Enter>new text<Enter>");
  addPersonals(r.con, r.data, "QX1AAA");
  EXPECT_EQ(r.dir.read("EME.PCH"),
            "H1\r\nH2\r\nH3\r\nQX1AAA JOE NEW TEXT\r\n41.71 N\r\n72.73 W\r\n\x1a\r\n");
  // The backup holds the file as it was before the record was replaced.
  EXPECT_EQ(r.dir.read("EME.BAK"), file);
  EXPECT_TRUE(s.save() == before.save());
  EXPECT_EQ(s.currentWindow(), (Rect{1, 10, 80, 10}));
  EXPECT_EQ(s.cursorCol(), 5);

  ProgramRun esc;
  esc.dir.write("EME.PCH", file);
  esc.io.addKeys("joe<Enter>new<Esc>");
  addPersonals(esc.con, esc.data, "QX1AAA");
  EXPECT_EQ(esc.dir.read("EME.PCH"), file);
  EXPECT_FALSE(esc.dir.exists("EME.BAK"));
}

// F9 in location entry: the form for the current call, whatever it holds when it closes.
TEST(PersonalsForm, PersonalsKeyKeepsWhatTheFormHeld) {
  ProgramRun r;
  r.io.addKeys("bob<Enter>x<Esc>");
  const Screen before = r.con.screen;
  Personals got;
  EXPECT_TRUE(personalsKey(r.con, Key::ext(keys::kF9), "QX2BBB", got));
  EXPECT_EQ(got, (Personals{"BOB", "X"}));
  EXPECT_TRUE(r.con.screen.save() == before.save());
  // The first key read shows the form just drawn; by now the screen has been restored and the form
  // is gone.
  EXPECT_EQ(r.io.screensAtKeys().front().rowBytes(15, 31, 44), "  Call: QX2BBB");
  Personals untouched{"KEEP", "ME"};
  // Another key must be turned down without opening the form. The script is used up, so a form
  // waiting for a key would end the test with ScriptEnd.
  EXPECT_FALSE(personalsKey(r.con, Key::ext(keys::kF8), "QX2BBB", untouched));
  EXPECT_EQ(untouched, (Personals{"KEEP", "ME"}));
  EXPECT_FALSE(r.dir.exists("EME.PCH")) << "nothing is written";
}

}  // namespace
}  // namespace lunaplan::test

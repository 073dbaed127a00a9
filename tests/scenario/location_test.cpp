/*
 * Plays scripted keys through the location entry behind F10 and 6, then through choice 7, and
 * checks the station file, screen, beeps and delays they leave. The location tests go through
 * entry(), which writes the files first, since the program reads the index at start-up, and then
 * starts the program with the keys. Call, grid square or latitude, and longitude follow in turn,
 * and a good entry becomes a record of three lines at the end of EME.PCH. Expected files are built
 * by stored() from the same heading, so a lost heading or end mark fails a test too.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "stations/stationfile.h"

namespace lunaplan::test {
namespace {

// Records start on the fourth line, so a station file needs three heading lines whatever they say.
const std::string kHeading = "EME station file\r\nheading two\r\nheading three\r\n";

// ROLL mode with W1AW in the Call Entry window, then the location entry.
ProgramRun& entry(ProgramRun& r, const std::string& keys, bool stationFile = true) {
  // With a single call in the index, one <Up> is enough to have W1AW in the window.
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  if (stationFile) r.dir.write("EME.PCH", kHeading + "\x1a");
  return r.start("<Up><F10>6" + keys);
}

// The whole file after an entry: new records go before the 0x1A end mark, not after it. With "" it
// equals the file entry() wrote, which is how the tests say that nothing was stored.
std::string stored(const std::string& records) {
  return kHeading + records + "\x1a";
}

TEST(LocationEntry, TheEntryBox) {
  ProgramRun r;
  entry(r, "k1");
  EXPECT_EQ(r.cells(20, 50, 76), "\xC9\xCD Use F9 for personals. \xCD\xBB");
  // 0xB1 fills the free places of a field, so the counts give the widths: K1 and 8 fills make a
  // call of 10, and the fields below take 6 and 7.
  EXPECT_EQ(r.cells(21, 50, 76), "\xBA        Call: K1" + std::string(8, '\xB1') + " \xBA");
  EXPECT_EQ(r.cells(22, 50, 76), "\xBA GridSqr/Lat: " + std::string(6, '\xB1') + "     \xBA");
  EXPECT_EQ(r.cells(23, 50, 76), "\xBA        Long: " + std::string(7, '\xB1') + "    \xBA");
  // The fields start at column 65, so two letters leave the cursor at 67.
  EXPECT_EQ(r.screen().cursorCol(), 67);
  EXPECT_EQ(r.screen().cursorRow(), 21);
  ProgramRun bs;
  entry(bs, "k1ab<BS><BS><BS>");
  EXPECT_EQ(bs.cells(21, 65, 74), "K" + std::string(9, '\xB1'));
  EXPECT_EQ(bs.screen().cursorCol(), 66);
  ProgramRun second;
  entry(second, "k1<Enter>4<Tab>3");
  EXPECT_EQ(second.cells(22, 65, 70), "43" + std::string(4, '\xB1')) << "a Tab is not typed";
}

TEST(LocationEntry, StoredByGridSquareOrLatitudeAndLongitude) {
  struct Case {
    const char* keys;
    const char* record;
  };
  // A grid square is stored as its south-west corner: in EN70FX, F is 5 steps of 5 minutes east of
  // 86 W, giving 85.58 W, and X is 23 steps of 2.5 minutes north of 40 N, giving 40.96 N. Without
  // a full last pair EE is taken, so EN70 and EN70F both give 40.17 N, 85.67 W. Degrees with a
  // point are kept as typed, even the zero of 089.33, while a blank means minutes: 43 33 is 43 +
  // 33/60 = 43.55.
  const Case cases[] = {
      {"w1abc<Enter>en70fx<Enter>", "W1ABC\r\n40.96 N\r\n85.58 W\r\n"},
      {"w1abc<Enter>en70fx<Esc>", "W1ABC\r\n40.96 N\r\n85.58 W\r\n"},  // ESC still stores
      {"w1abc<Enter>EN70<Enter>", "W1ABC\r\n40.17 N\r\n85.67 W\r\n"},
      {"w1abc<Enter>en70f<Enter>", "W1ABC\r\n40.17 N\r\n85.67 W\r\n"},
      {"g4xyz<Enter>jj00ad<Enter>", "G4XYZ\r\n0.13 N\r\n0.00 E\r\n"},
      {"w1abc<Enter>43.33n<Enter>089.33w<Enter>", "W1ABC\r\n43.33 N\r\n089.33 W\r\n"},
      {"w1abc<Enter>43 33n<Enter>89 15w<Enter>", "W1ABC\r\n43.55 N\r\n89.25 W\r\n"},
      {"w1abc<Enter>43.33n<Enter>89w<Enter>", "W1ABC\r\n43.33 N\r\n89 W\r\n"},
      {"w1abc<Enter>43.33e<Enter>89.1 w<Enter>", "W1ABC\r\n43.33 E\r\n89.1 W\r\n"},
      {"abcdefghijkl<Enter>en70fx<Enter>", "ABCDEFGHIJ\r\n40.96 N\r\n85.58 W\r\n"},
      {"w1 x<Enter>en70<Enter>", "W1 X\r\n40.17 N\r\n85.67 W\r\n"},  // as typed
  };
  for (const Case& c : cases) {
    ProgramRun r;
    entry(r, c.keys);
    EXPECT_EQ(r.dir.read("EME.PCH"), stored(c.record)) << c.keys;
    EXPECT_TRUE(r.io.beeps().empty()) << c.keys;
  }
}

TEST(LocationEntry, PersonalsGivenWithF9AreStoredWithTheStation) {
  // F9 opens the personals entry for W1AW, the call in the Call Entry window.
  ProgramRun r;
  // The first two <Enter> keys end the name and the other text, which closes the form; the third
  // ends the call field, still waiting underneath.
  entry(r, "k1abc<F9>joe<Enter>rig 4x17<Enter><Enter>en70fx<Enter>");
  EXPECT_EQ(r.dir.read("EME.PCH"), stored("K1ABC JOE RIG 4X17\r\n40.96 N\r\n85.58 W\r\n"));
  ProgramRun shown;
  entry(shown, "k1abc<F9>");
  EXPECT_EQ(shown.cells(15, 31, 43), "  Call: W1AW ");
  // ESC in the personals entry keeps what was typed; F9 in a later field too.
  ProgramRun esc;
  entry(esc, "k1abc<Enter>43n<F9>al<Esc><Enter>89w<Enter>");
  // The blank after AL is the one between name and other text, written even when the latter is
  // empty.
  EXPECT_EQ(esc.dir.read("EME.PCH"), stored("K1ABC AL \r\n43 N\r\n89 W\r\n"));
  // The screen comes back after the personals entry, and typing goes on in the field.
  ProgramRun back;
  entry(back, "k1<F9>x<Esc>a");
  EXPECT_EQ(back.cells(21, 65, 68), "K1A\xB1");
  EXPECT_EQ(back.cells(15, 31, 40), std::string(10, ' ')) << "no personals box left";
  // A second entry without F9 stores the call alone.
  ProgramRun two;
  entry(two, "k1<F9>joe<Enter>x<Enter><Enter>en70<Enter><F10>6k2<Enter>en70<Enter>");
  EXPECT_EQ(two.dir.read("EME.PCH"),
            stored("K1 JOE X\r\n40.17 N\r\n85.67 W\r\nK2\r\n40.17 N\r\n85.67 W\r\n"));
}

TEST(LocationEntry, AMissingStationFileIsCreatedWithItsHeading) {
  ProgramRun r;
  entry(r, "w1abc<Enter>en70fx<Enter>", false);
  std::string heading;
  // The heading comes from the program's own table, so the test follows a change of its wording.
  for (const char* line : kStationHeading) heading += std::string(line) + "\r\n";
  EXPECT_EQ(r.dir.read("EME.PCH"), heading + "W1ABC\r\n40.96 N\r\n85.58 W\r\n\x1a");
}

TEST(LocationEntry, RefusedEntriesShowTheErrorBoxAndStoreNothing) {
  struct Case {
    const char* keys;
    // The column tells which check refused the entry: 63 for a grid square, 60 for latitude and
    // longitude.
    int column;  // of "Try again!"
  };
  // Each row breaks one rule: Y lies past X, the last letter of a subsquare; 91 and 181 are beyond
  // the poles and the date line; 43. lacks its decimals and 89.333 has one too many; 43 33 with
  // 89.25 mixes minutes and decimals; 75 is no number of minutes.
  const Case cases[] = {
      {"w1abc<Enter>en7<Enter>", 63},
      {"w1abc<Enter>en7afx<Enter>", 63},
      {"w1abc<Enter>en70fy<Esc>", 63},
      {"w1abc<Enter>en<Enter>", 63},
      {"w1abc<Enter>91n<Enter>89w<Enter>", 60},
      {"w1abc<Enter>43n<Enter>181w<Enter>", 60},
      {"w1abc<Enter>43.n<Enter>89.5w<Enter>", 60},
      {"w1abc<Enter>43.33x<Enter>89w<Enter>", 60},
      {"w1abc<Enter>43.33n<Enter>89.333w<Enter>", 60},
      {"w1abc<Enter>43 33n<Enter>89.25w<Enter>", 60},
      {"w1abc<Enter>4a.5n<Enter>89w<Enter>", 60},
      {"w1abc<Enter>43 75n<Enter>89 15w<Enter>", 60},
      {"w1abc<Enter><Enter><Enter>", 60},  // nothing typed
  };
  for (const Case& c : cases) {
    ProgramRun r;
    entry(r, c.keys);
    EXPECT_EQ(r.dir.read("EME.PCH"), stored("")) << c.keys;
    EXPECT_EQ(r.io.beeps(), std::vector<Beep>{Beep::kAlarm}) << c.keys;
    ASSERT_EQ(r.io.delays(), std::vector<int>{3000}) << c.keys;
    // The box is looked at in the screen kept for the delay, because it is gone when the run ends.
    const Screen& box = r.io.screensAtDelays()[0];
    EXPECT_EQ(box.rowBytes(21, 60, 76), std::string(17, ' ')) << c.keys;
    EXPECT_EQ(box.rowBytes(22, 60, 76), "     ERROR!      ") << c.keys;
    std::string tryAgain(17, ' ');
    // Screen column 63 is offset 3 in a text that starts at column 60. Ten characters replace ten
    // blanks, so the row stays 17 long.
    tryAgain.replace(static_cast<std::size_t>(c.column - 60), 10, "Try again!");
    EXPECT_EQ(box.rowBytes(23, 60, 76), tryAgain) << c.keys;
  }
}

TEST(LocationEntry, KeysStruckWhileTheErrorBoxStandsAreDiscarded) {
  // The longitude of 43.3N typed on while the box stood, then, after a pause, a call.
  ProgramRun r;
  // An <Enter> that got through would open ENTRY mode for W1AW, where the rest could change this
  // line.
  r.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,10,0100,432,,,jan,"});
  // The third <Enter> offers 1234.5W, which is refused and opens the box. The <Enter>89.5W<Enter>
  // behind it must vanish; <Wait> marks the pause after which K2 counts again.
  entry(r, "w1abc<Enter>43.3N<Enter>1234.5W<Enter><Enter>89.5W<Enter><Wait>k2<Enter><Esc>");
  EXPECT_EQ(r.dir.read("EME.PCH"), stored(""));
  EXPECT_EQ(r.fileLines(), (std::vector<std::string>{"W1AW,K2XYZ,1,10,0100,432,,,jan,"}))
      << "no keys reached ENTRY mode";
  EXPECT_EQ(r.program.choice.currentCall, "K2") << "the keys after the pause are served";
  // Keys typed after the box went are served as they come.
  ProgramRun later;
  entry(later, "w1abc<Enter>43.3N<Enter>1234.5W<Enter>k3");
  EXPECT_EQ(later.program.choice.currentCall, "K3");
}

TEST(LocationEntry, AnEmptyCallIsNotTaken) {
  // Enter on an empty call, or one that begins with a blank, stays in the call field.
  ProgramRun r;
  // The first <Enter> meets an empty call and the second a lone blank, hence two warnings; <BS>
  // removes the blank, or it would begin the call.
  entry(r, "<Enter> <Enter><BS>qx1aaa<Enter>fn31pr<Enter>");
  EXPECT_EQ(r.io.count(Beep::kWarning), 2);
  EXPECT_EQ(r.dir.read("EME.PCH"), stored("QX1AAA\r\n41.71 N\r\n72.75 W\r\n"));
  ProgramRun esc;
  entry(esc, "<Enter><Esc>");
  EXPECT_EQ(esc.dir.read("EME.PCH"), stored(""));
}

TEST(LocationEntry, EscAtAnyFieldEndsWithoutAWord) {
  // Esc drops a latitude and longitude entry before it is checked, so even 91n passes without an
  // alarm. A grid square differs: there Esc stores or refuses it just as <Enter> does.
  for (const char* keys : {"<Esc>", "w1abc<Esc>", "w1abc<Enter><Esc>", "w1abc<Enter>43n<Esc>",
                           "w1abc<Enter>43n<Enter><Esc>", "w1abc<Enter>43n<Enter>89w<Esc>",
                           "w1abc<Enter>91n<Enter>89w<Esc>"}) {
    ProgramRun r;
    // The extra x lands in the Call Entry window only if the entry has really ended.
    entry(r, std::string(keys) + "x");
    EXPECT_EQ(r.dir.read("EME.PCH"), stored("")) << keys;
    EXPECT_TRUE(r.io.beeps().empty()) << keys;
    EXPECT_TRUE(r.io.delays().empty()) << keys;
    EXPECT_EQ(r.program.choice.currentCall, "X") << keys << ": back in ROLL mode";
  }
}

TEST(UtilitiesMenu, ChoiceSevenStoresThePersonalsOfTheCall) {
  const std::string before = kHeading + "W1AW\r\n41.71 N\r\n72.73 W\r\n\x1a";
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.dir.write("EME.PCH", before);
  r.start("<Up><F10>7joe<Enter>rig<Enter>");
  // The rewrite treats the old end mark as one more line, so a line end follows it here, unlike
  // after a location entry.
  EXPECT_EQ(r.dir.read("EME.PCH"), kHeading + "W1AW JOE RIG\r\n41.71 N\r\n72.73 W\r\n\x1a\r\n");
  EXPECT_EQ(r.dir.read("EME.BAK"), before);
  ProgramRun esc;
  esc.dir.writeLines("INDEX.LPD", {"W1AW"});
  esc.dir.write("EME.PCH", before);
  esc.start("<Up><F10>7joe<Esc>");
  EXPECT_EQ(esc.dir.read("EME.PCH"), before);
  EXPECT_FALSE(esc.dir.exists("EME.BAK"));
  const auto& shown = esc.io.screensAtKeys();
  // Index 1 is the screen after <Up> and before <F10>, so menu and form must both have left no
  // trace.
  EXPECT_EQ(shown[1].dumpText(), shown.back().dumpText()) << "the screen is put back";
  EXPECT_EQ(shown[1].cursorCol(), shown.back().cursorCol());
  EXPECT_EQ(shown[1].cursorRow(), shown.back().cursorRow());
}

}  // namespace
}  // namespace lunaplan::test

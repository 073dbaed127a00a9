/*
 * Runs the program from scripted keys with the elevation computation swapped for a recorder, then
 * checks what F2 writes on row 1 and what the computation was asked. An ElevationRun installs the
 * fake and points the shared recorder at its own screen before the keys run; afterwards a test
 * reads the recorder and compares the last two screens. The recorder is one global that the
 * constructor resets, so check it before building the next ElevationRun. The last test calls the
 * row 1 writer directly, without keys.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "stations/elevations.h"

namespace lunaplan::test {
namespace {

// Three heading lines come first, then three lines per station: call, latitude, longitude. Text
// after the call, as in the first record, must not disturb the lookup.
const std::string kStations =
    "STATION FILE\r\nLINE TWO\r\nLINE THREE\r\n"
    "QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n"
    "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
    "\x1a";

// What the elevation computation was asked, and the screen while it ran.
struct Asked {
  std::vector<std::string> calls;  // "lat/westLon month/day/time" per station computed
  std::string crunchRow;           // row 13 while computing
  bool blinking = false;
};
Asked asked;
// Set while an ElevationRun lives and cleared by its destructor, so the fake never reads a screen
// that is gone. With several runs in one test the latest one is watched.
const Screen* watched = nullptr;

// A stand-in for the Moon: the text tells which station it was computed for and is longer
// than 3 characters, so the cut shows.
std::string fakeElevation(double lat, double westLon, int month, int day, int time) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.2f/%.2f %d/%d/%d", lat, westLon, month, day, time);
  asked.calls.push_back(buf);
  // The message has to be sampled in here: by the next key wait the menu box is back as it was.
  if (watched) {
    asked.crunchRow = watched->rowBytes(13, 47, 67);
    asked.blinking = watched->blinking(57, 13);
  }
  // 41.71 gives "4199", which row 1 shows as "419"; 52.52 gives "5299", shown as "529".
  return std::to_string(static_cast<int>(lat)) + "99";
}

struct ElevationRun : ProgramRun {
  ElevationRun() {
    asked = Asked{};
    watched = &con.screen;
    program.elevationText = &fakeElevation;
    dir.writeLines("INDEX.LPD", {"QX1AAA"});
  }
  ~ElevationRun() { watched = nullptr; }
  // The screen before the last key and after it.
  const Screen& before() const { return io.screensAtKeys().at(io.screensAtKeys().size() - 2); }
  // A screen is kept at each wait for a key, the last one being the wait that finds the script
  // used up. So the final entry shows the effect of the last key and the one before it the state
  // that key met.
  const Screen& after() const { return io.screensAtKeys().back(); }
  // True when the two screens differ only in the given cells of row 1.
  ::testing::AssertionResult changedOnlyIn(std::vector<std::pair<int, int>> areas) const {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        bool allowed = false;
        // Both ends of an area count as inside it, and a change on a row other than 1 is refused
        // whatever its column.
        for (auto [from, to] : areas) allowed |= row == 1 && col >= from && col <= to;
        if (!allowed && !(before().cell(col, row) == after().cell(col, row))) {
          return ::testing::AssertionFailure() << "cell " << col << "," << row << " changed";
        }
      }
    }
    if (before().cursorCol() != after().cursorCol() ||
        before().cursorRow() != after().cursorRow()) {
      return ::testing::AssertionFailure() << "the cursor moved";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST(Elevation, F2InEntryModeShowsBothStations) {
  ElevationRun r;
  r.dir.write("EME.PCH", kStations);
  r.start("qx1aaa<Enter>qx2bbb<Tab>1<Tab>2<Tab>1230<F2>");
  EXPECT_EQ(r.cells(1, 1, 23), "Stat A 419  Stat B 529 ");
  EXPECT_TRUE(r.changedOnlyIn({{8, 11}, {20, 23}}));
  // The longitude is passed as degrees west, so 13.40 E arrives as -13.40.
  EXPECT_EQ(asked.calls,
            (std::vector<std::string>{"41.71/72.73 1/2/1230", "52.52/-13.40 1/2/1230"}));
  EXPECT_EQ(asked.crunchRow, "          Crunching !")
      << "the menu box shows the message while the stations are computed";
  EXPECT_TRUE(asked.blinking);
  EXPECT_EQ(r.screen().foreground(8, 1), 0);
}

// F2 reads hand-written records as the book always has, though the subcommands and F4 refuse
// them: "52.52" is 52.5 with the hemisphere "2", a small "e" is no East.
TEST(Elevation, F2KeepsTheBooksReadingOfTheStationFile) {
  ElevationRun r;
  r.dir.write("EME.PCH",
              "STATION FILE\r\nLINE TWO\r\nLINE THREE\r\n"
              "QX1AAA\r\n41.71 N\r\n72.73 W\r\nQX3CCC\r\n52.52\r\n13.40 e\r\n\x1a");
  r.start("qx1aaa<Enter>qx3ccc<Tab>3<Tab>5<Tab>600<F2>");
  EXPECT_EQ(asked.calls, (std::vector<std::string>{"41.71/72.73 3/5/600", "52.50/13.40 3/5/600"}));
}

TEST(Elevation, F2InEditModeShowsBothStationsUntilTheNextMove) {
  ElevationRun r;
  r.dir.write("EME.PCH", kStations);
  r.dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,3,4,0500,,,,,", "QX1AAA,QX9ZZZ,3,5,0600,,,,,"});
  // One Up from the entry line reaches the lowest schedule, 3/5 with QX9ZZZ; the second Up in the
  // runs below reaches 3/4 with QX2BBB.
  r.start("qx1aaa<Enter><Up><F2>");
  EXPECT_EQ(r.cells(1, 8, 11), "419 ");
  EXPECT_EQ(r.cells(1, 20, 23), "    ") << "QX9ZZZ is not stored";
  EXPECT_TRUE(r.changedOnlyIn({{8, 11}}));
  EXPECT_EQ(asked.calls, std::vector<std::string>{"41.71/72.73 3/5/600"});

  ElevationRun up;
  up.dir.write("EME.PCH", kStations);
  up.dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,3,4,0500,,,,,", "QX1AAA,QX9ZZZ,3,5,0600,,,,,"});
  up.start("qx1aaa<Enter><Up><Up><F2>");
  EXPECT_EQ(up.cells(1, 1, 23), "Stat A 419  Stat B 529 ");
  EXPECT_TRUE(up.changedOnlyIn({{8, 11}, {20, 23}}));
  ElevationRun moved;
  moved.dir.write("EME.PCH", kStations);
  moved.dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,3,4,0500,,,,,", "QX1AAA,QX9ZZZ,3,5,0600,,,,,"});
  moved.start("qx1aaa<Enter><Up><Up><F2><Down>");
  EXPECT_EQ(moved.cells(1, 8, 23), "     Stat B     ") << "the next move takes them away";
  // Clearing row 1 must leave the window on the list in rows 2-9, where the edit keys go on
  // working.
  EXPECT_EQ(moved.screen().currentWindow(), (Rect{1, 2, 80, 9}));
}

TEST(Elevation, OnlyTheStationsFoundAreWritten) {
  struct Case {
    const char* what;
    const char* statB;
    bool file;
    std::vector<std::pair<int, int>> changed;
  };
  const Case cases[] = {
      {"only Stat A known", "qx9zzz", true, {{8, 11}}},
      {"no station file", "qx2bbb", false, {}},
  };
  for (const Case& c : cases) {
    ElevationRun r;
    if (c.file) r.dir.write("EME.PCH", kStations);
    r.start(std::string("qx1aaa<Enter>") + c.statB + "<Tab>1<Tab>2<Tab>1230<F2>");
    EXPECT_TRUE(r.changedOnlyIn(c.changed)) << c.what;
    // The number of changed areas is also the number of computations: a station that is not found
    // is never computed.
    EXPECT_EQ(asked.calls.size(), c.changed.size()) << c.what;
  }
}

TEST(Elevation, EnterInEntryModeClearsTheResults) {
  ElevationRun r;
  r.dir.write("EME.PCH", kStations);
  r.start("qx1aaa<Enter>qx2bbb<Tab>1<Tab>2<Tab>1230<F2><Enter>");
  EXPECT_EQ(r.cells(1, 10, 11), "  ");
  EXPECT_EQ(r.cells(1, 20, 23), "    ");
}

// The text is split at the colon, and a side that is present is cut to three characters and padded
// over four cells: "1234" becomes "123 ". An empty side leaves its x cells alone, and without a
// colon nothing is written.
TEST(Elevation, ShowElevationsWritesOnlyTheSidesGiven) {
  struct Case {
    const char* pair;
    const char* row;
  };
  const Case cases[] = {
      {":", "Stat A xxxx Stat B xxxx"},         {"12:", "Stat A 12   Stat B xxxx"},
      {":-5", "Stat A xxxx Stat B -5  "},       {"12:-5", "Stat A 12   Stat B -5  "},
      {"1234:5678", "Stat A 123  Stat B 567 "}, {"7", "Stat A xxxx Stat B xxxx"},
      {"", "Stat A xxxx Stat B xxxx"},
  };
  for (const Case& c : cases) {
    ProgramRun r;
    Screen& s = r.con.screen;
    s.gotoXY(1, 1);
    s.write("Stat A xxxx Stat B xxxx");
    showElevations(s, c.pair);
    EXPECT_EQ(r.cells(1, 1, 23), c.row) << c.pair;
  }
}

}  // namespace
}  // namespace lunaplan::test

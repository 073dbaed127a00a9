// F4 in ENTRY and EDIT mode: the Moon data box of the line in hand, which the next key takes
// away (and does nothing else), leaving the screen as it was; in ROLL/SORT mode F4 does nothing.
#include "sky/moondata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness.h"
#include "stations/moondatabox.h"

namespace lunaplan::test {
namespace {

const std::string kStations =
    "HEADING\r\nLINE TWO\r\nLINE THREE\r\n"
    "QX1AAA ANNA\r\n41.71 N\r\n72.73 W\r\n"
    "QX3CCC\r\n52.52 N\r\n13.40 E\r\n"
    "\x1a";

// 2026-12-20 00:00 UTC: the schedules of 23 December are this year's, those of January next
// year's.
std::time_t fixedNow() {
  return 1797724800;
}

struct MoonDataRun : ProgramRun {
  MoonDataRun() {
    program.utcClock = &fixedNow;
    dir.writeLines("INDEX.LPD", {"QX1AAA"});
    dir.write("EME.PCH", kStations);
    dir.writeLines("SCHED.LPD",
                   {"QX1AAA,QX3CCC,12,23,1430,1296,,,SKED,", "QX1AAA,QX9ZZZ,1,2,0600,3CM,,,,"});
  }
  // The screen at an earlier key read: 0 the last one.
  const Screen& shownAt(std::size_t fromEnd) const {
    const auto& s = io.screensAtKeys();
    return s.at(s.size() - 1 - fromEnd);
  }
  // The text inside the box, row by row, without the frame and its margin.
  std::vector<std::string> boxRows() const {
    std::vector<std::string> rows;
    for (int row = 12; row <= 24; ++row) {
      std::string text = screen().rowBytes(row, 13, 69);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  std::string title() const { return screen().rowBytes(11, 12, 69); }
};

bool sameScreen(const Screen& a, const Screen& b) {
  return a.save() == b.save() && a.cursorCol() == b.cursorCol() && a.cursorRow() == b.cursorRow();
}

const StationCoordinates kAnna{41.71, 72.73};
const StationCoordinates kBerlin{52.52, -13.40};

// The box rows moonDataText gives for the line.
std::vector<std::string> expectedRows(const MoonDataLine& line, const PairCoordinates& found) {
  return moonDataText(line, found, true, fixedNow(), {&shippedSkyMap(), ""}).rows;
}

TEST(MoonDataBox, F4InEntryModeShowsTheLineBeingTyped) {
  MoonDataRun r;
  r.start("qx1aaa<Enter>qx3ccc<Tab>12<Tab>23<Tab>1430<Tab>1296<F4>");
  EXPECT_NE(r.title().find(" Moon data 2026-12-23 14:30 UTC 1296 MHz "), std::string::npos)
      << r.title();
  std::vector<std::string> rows = r.boxRows();
  EXPECT_EQ(rows, expectedRows({"QX1AAA", "QX3CCC", "12", "23", "1430", "1296"},
                               PairCoordinates{kAnna, kBerlin}));
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(rows[0], "              QX1AAA               QX3CCC");
  EXPECT_EQ(rows[1], "Location      41.71 N  72.73 W     52.52 N  13.40 E");
  // The numbers are those of the precise Moon at 2026-12-23 14:30 UTC.
  sky::MoonData d = sky::moonData(sky::UtcInstant{1798036200}, 1296.0,
                                  sky::Station{41.71, -72.73, 0}, sky::Station{52.52, 13.40, 0});
  char echo[64];
  std::snprintf(echo, sizeof echo, "Self echo     %+.0f Hz", *d.a->selfEchoDopplerHz);
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [&](const std::string& s) { return s.rfind(echo, 0) == 0; }),
            rows.end())
      << echo;
  EXPECT_TRUE(r.program.moonDataScreen.has_value());
  EXPECT_EQ(r.screen().cursorCol(), r.shownAt(1).cursorCol()) << "the cursor stays";
  EXPECT_EQ(r.screen().cursorRow(), r.shownAt(1).cursorRow());
}

TEST(MoonDataBox, TheKeyThatClosesTheBoxIsTheBoxs) {
  // Whatever the key, it only takes the box away: the screen is as it was before F4, the line
  // in hand and the book are unchanged, and the mode goes on.
  const std::string typed = "qx1aaa<Enter>qx3ccc<Tab>12<Tab>23<Tab>1430";
  for (const char* key : {"<Esc>", "5", "<Enter>", "<F4>", "<F3>", "<F9>", "<Up>", "<F10>"}) {
    SCOPED_TRACE(key);
    MoonDataRun r;
    r.start(typed + "<F4>" + key);
    EXPECT_TRUE(sameScreen(r.screen(), r.shownAt(2)));
    EXPECT_FALSE(r.program.moonDataScreen.has_value());
    EXPECT_FALSE(r.program.personals.shown);
    EXPECT_TRUE(r.program.edit.entryMode);
    EXPECT_FALSE(r.program.edit.editMode);
    EXPECT_EQ(r.program.line.field(kTime), "1430");
    EXPECT_EQ(r.dir.read("SCHED.LPD"), MoonDataRun().dir.read("SCHED.LPD"));
  }

  // The key after it acts as always: Esc then leaves ENTRY mode, 5 types.
  MoonDataRun esc;
  esc.start(typed + "<F4><Esc><Esc>");
  EXPECT_FALSE(esc.program.edit.entryMode);
  MoonDataRun with, without;
  with.start(typed + "<F4><F4>5");
  without.start(typed + "5");
  EXPECT_TRUE(sameScreen(with.screen(), without.screen()));
  EXPECT_EQ(with.program.line.fields, without.program.line.fields);
}

TEST(MoonDataBox, F4InEditModeShowsTheHighlightedLine) {
  MoonDataRun r;
  r.start("qx1aaa<Enter><Up><F4>");
  EXPECT_NE(r.title().find(" Moon data 2026-12-23 14:30 UTC 1296 MHz "), std::string::npos)
      << r.title();
  EXPECT_EQ(r.boxRows(), expectedRows({"QX1AAA", "QX3CCC", "12", "23", "1430", "1296"},
                                      PairCoordinates{kAnna, kBerlin}));
  // In EDIT mode too the key that closes the box does nothing else: Esc stays in EDIT mode.
  for (const char* key : {"<F9>", "<Esc>", "<Down>", "<Del>", "X"}) {
    SCOPED_TRACE(key);
    MoonDataRun gone;
    gone.start(std::string("qx1aaa<Enter><Up><F4>") + key);
    EXPECT_TRUE(sameScreen(gone.screen(), gone.shownAt(2)));
    EXPECT_TRUE(gone.program.edit.editMode);
    EXPECT_EQ(gone.dir.read("SCHED.LPD"), MoonDataRun().dir.read("SCHED.LPD"));
  }
}

TEST(MoonDataBox, ALineWithAnUnknownStationSaysWhatIsMissing) {
  // The first line (2 January, next year's) has QX9ZZZ, which EME.PCH does not hold, and a
  // frequency that is not a number.
  MoonDataRun r;
  r.start("qx1aaa<Enter><Up><Up><F4>");
  EXPECT_NE(r.title().find(" Moon data 2027-01-02 06:00 UTC "), std::string::npos) << r.title();
  std::vector<std::string> rows = r.boxRows();
  EXPECT_EQ(rows, expectedRows({"QX1AAA", "QX9ZZZ", "1", "2", "0600", "3CM"},
                               PairCoordinates{kAnna, std::nullopt}));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "Location      41.71 N  72.73 W     not known");
  EXPECT_EQ(rows[rows.size() - 2], "QX9ZZZ is not in EME.PCH.");
  EXPECT_EQ(rows.back(), "Doppler, Tsky and path loss need Freq in MHz.");
  EXPECT_FALSE(r.program.skyMap) << "a line without a frequency needs no sky map";
}

SkyMapLoad noSkyMap() {
  return {std::nullopt, "sky map not found: /nowhere/skymap.bin"};
}

// The sky at the line's frequency: each station's sky temperature and degradation and the
// path's, from the map loaded at the first F4; without the map the box says so in a line and
// shows the rest, and the next key puts the screen back all the same.
TEST(MoonDataBox, TheSkyMapOrALineSayingItIsNotFound) {
  MoonDataRun r;
  r.start("qx1aaa<Enter><Up><F4>");
  ASSERT_TRUE(r.program.skyMap);
  std::vector<std::string> rows = r.boxRows();
  auto starting = [&](const std::string& label) {
    return std::count_if(rows.begin(), rows.end(),
                         [&](const std::string& row) { return row.rfind(label, 0) == 0; });
  };
  EXPECT_EQ(starting("Tsky/Dgrd     "), 1) << ::testing::PrintToString(rows);
  EXPECT_EQ(starting("Path loss     "), 1);

  MoonDataRun none;
  none.program.loadSkyMap = &noSkyMap;
  none.start("qx1aaa<Enter><Up><F4>");
  rows = none.boxRows();
  EXPECT_EQ(rows.back(), "sky map not found: /nowhere/skymap.bin");
  EXPECT_EQ(starting("Tsky/Dgrd"), 0);
  EXPECT_EQ(starting("Path loss     "), 1) << "the path loss needs no map";
  MoonDataRun back;
  back.program.loadSkyMap = &noSkyMap;
  back.start("qx1aaa<Enter><Up><F4><F9>");
  EXPECT_TRUE(sameScreen(back.screen(), back.shownAt(2)));
}

TEST(MoonDataBox, TheBandNameOfTenGigahertzIsItsFrequency) {
  MoonDataRun r;
  r.start("qx1aaa<Enter>qx3ccc<Tab>12<Tab>23<Tab>1430<Tab>10g<F4>");
  EXPECT_NE(r.title().find(" Moon data 2026-12-23 14:30 UTC 10368 MHz "), std::string::npos)
      << r.title();
  EXPECT_EQ(r.boxRows(), expectedRows({"QX1AAA", "QX3CCC", "12", "23", "1430", "10368"},
                                      PairCoordinates{kAnna, kBerlin}));
}

// The box takes a location only when it is plainly one (F2 keeps the book's own reading).
TEST(MoonDataBox, AHandWrittenRecordThatIsNoLocationIsNotUsed) {
  MoonDataRun r;
  r.dir.write("EME.PCH",
              "HEADING\r\nLINE TWO\r\nLINE THREE\r\n"
              "QX1AAA ANNA\r\n41.71 N\r\n72.73 W\r\n"
              "QX3CCC\r\n52.52\r\n13.40 e\r\n"
              "\x1a");
  r.start("qx1aaa<Enter>qx3ccc<Tab>12<Tab>23<Tab>1430<Tab>1296<F4>");
  std::vector<std::string> rows = r.boxRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "Location      41.71 N  72.73 W     not usable");
  EXPECT_EQ(rows[rows.size() - 2], "QX3CCC not usable: EME.PCH line 8: the latitude \"52.52\"");
  EXPECT_EQ(rows.back(), "is not degrees and N or S");
  // A small letter is its hemisphere.
  MoonDataRun east;
  east.dir.write("EME.PCH",
                 "HEADING\r\nLINE TWO\r\nLINE THREE\r\n"
                 "QX1AAA ANNA\r\n41.71 n\r\n72.73 w\r\n"
                 "QX3CCC\r\n52.52 n\r\n13.40 e\r\n"
                 "\x1a");
  east.start("qx1aaa<Enter>qx3ccc<Tab>12<Tab>23<Tab>1430<Tab>1296<F4>");
  EXPECT_EQ(east.boxRows().at(1), "Location      41.71 N  72.73 W     52.52 N  13.40 E");
}

TEST(MoonDataBox, TheMoonBehindAStationsHorizonMask) {
  // At 20:30 UTC on 2026-12-20 the Moon stands at 23.1 degrees at QX1AAA, azimuth 82.8, behind
  // its oaks of 25 degrees; EME.HOR is read when F4 is pressed. With a frequency the box is
  // full and the elevation is marked; without one the note has room too.
  auto rowsOf = [](MoonDataRun& r, const char* freq) {
    r.start(std::string("qx1aaa<Enter>qx3ccc<Tab>12<Tab>20<Tab>2030<Tab>") + freq + "<F4>");
    return r.boxRows();
  };
  const std::string masks = "QX1AAA\r\n0 2\r\n80 2\r\n82 25\r\n125 25\r\n127 3\r\n";
  MoonDataRun full;
  full.dir.write("EME.HOR", masks);
  const std::vector<std::string> rows = rowsOf(full, "1296");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[2].substr(0, 40), "Azimuth/El    82.8\xf8 / 23.1\xf8 MASK   198.0");
  MoonDataRun roomy;
  roomy.dir.write("EME.HOR", masks);
  const std::vector<std::string> plain = rowsOf(roomy, "");
  EXPECT_NE(std::find(plain.begin(), plain.end(), "QX1AAA: Moon behind the horizon mask."),
            plain.end());
  MoonDataRun flat;
  for (const std::string& row : rowsOf(flat, "1296")) {
    EXPECT_EQ(row.find("MASK"), std::string::npos);
    EXPECT_EQ(row.find("horizon"), std::string::npos);
  }
  // An EME.HOR that cannot be read is said in the box, and the book goes on.
  MoonDataRun fifo;
  ASSERT_EQ(::mkfifo((fifo.dir.path() / "EME.HOR").c_str(), 0644), 0);
  const std::vector<std::string> told = rowsOf(fifo, "");
  EXPECT_NE(std::find(told.begin(), told.end(), "I/O error 5 opening EME.HOR: Not a regular file."),
            told.end());
  EXPECT_FALSE(fifo.ended);
}

TEST(MoonDataBox, ALineWithoutDateShowsTheStations) {
  MoonDataRun r;
  r.start("qx1aaa<Enter>qx3ccc<F4>");
  EXPECT_EQ(r.boxRows(), (std::vector<std::string>{
                             "              QX1AAA               QX3CCC",
                             "Location      41.71 N  72.73 W     52.52 N  13.40 E",
                             "No date and time: type Mo, Day and Time.",
                         }));
  EXPECT_EQ(r.title().find("UTC"), std::string::npos);
}

TEST(MoonDataBox, F4InRollModeDoesNothing) {
  MoonDataRun r;
  r.start("<Down><F4>");
  EXPECT_TRUE(sameScreen(r.screen(), r.shownAt(1)));
  EXPECT_FALSE(r.program.moonDataScreen.has_value());
  MoonDataRun sort;
  sort.start("<F9><F4>");
  EXPECT_TRUE(sameScreen(sort.screen(), sort.shownAt(1)));
}

}  // namespace
}  // namespace lunaplan::test

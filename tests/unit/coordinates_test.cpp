/*
 * Pins down how a station's place is read from the three-line records of EME.PCH. A line gives a
 * number and a letter, a record turns two such lines into a signed latitude and west longitude,
 * and a search matches calls record by record. Search cases run both through findStationPair and
 * through an index built in one pass, which must agree. The default reading takes odd input as it
 * comes; the strict one refuses it and names the line at fault.
 */
#include "stations/coordinates.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::TempDir;

// The line is cut after its first capital hemisphere letter, the last character left becomes the
// letter, one blank before it is dropped, and the rest must be a number. So "4096E-2 N" is cut to
// "4096E" and gives 4096 with 'E'.
TEST(CoordinateLine, ParsesNumberAndHemisphere) {
  struct Case {
    const char* line;
    bool ok;
    double value;
    char hemisphere;
  };
  const Case cases[] = {
      {"40.96 N", true, 40.96, 'N'},
      {"40.96 S", true, 40.96, 'S'},
      {"12.50 E", true, 12.5, 'E'},
      {"85.58 W", true, 85.58, 'W'},
      {"43 N", true, 43, 'N'},
      {"40.96N", true, 40.96, 'N'},
      {"40.96 N and more text", true, 40.96, 'N'},  // cut after the first hemisphere letter
      {"40.96  N", false, 0, 0},                    // the second blank stays before the N
      {"40.96", true, 40.9, '6'},                   // no letter: the last digit is taken
      {"40.96 n", true, 40.96, 'n'},                // any last character is the hemisphere one
      {" 40.96 N", true, 40.96, 'N'},
      {"  40.96 N", true, 40.96, 'N'},  // the blank moved into place is not deleted, but skipped
      {"+40.96 N", true, 40.96, 'N'},
      {"-40.96 N", true, -40.96, 'N'},
      {"4096e-2 N", true, 40.96, 'N'},  // exponent form
      {"4.096e+1 N", true, 40.96, 'N'},
      {"4096E-2 N", true, 4096, 'E'},  // a capital E ends the text
      {"40. N", false, 0, 0},
      {".5 N", false, 0, 0},
      {"4e N", false, 0, 0},
      {"4,5 N", false, 0, 0},
      {"1e999 N", false, 0, 0},    // out of range
      {"1e-999 N", true, 0, 'N'},  // too small to be anything but 0
      {"N", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<CoordinateLine> got = parseCoordinateLine(c.line);
    ASSERT_EQ(got.has_value(), c.ok) << c.line;
    // Value and letter of a refused line are fillers in the table and are not compared.
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(got->value, c.value) << c.line;
    EXPECT_EQ(got->hemisphere, c.hemisphere) << c.line;
  }
}

// S negates the latitude and E the longitude, so longitude counts positive to the west: "12.50 E"
// becomes -12.5. A line needs at least 4 characters here, so "43 N" passes and "43N" does not.
TEST(CoordinateLine, RecordSignsAndShortLines) {
  struct Case {
    const char* latitude;
    const char* longitude;
    bool usable;
    double lat;
    double westLon;
  };
  const Case cases[] = {
      {"40.96 N", "85.58 W", true, 40.96, 85.58},
      {"40.96 S", "12.50 E", true, -40.96, -12.5},
      {"40.96 E", "12.50 N", true, 40.96, 12.5},  // only S and E negate, on their own line
      {"43 N", "89 W", true, 43, 89},
      {"43N", "89.5 W", false, 0, 0},  // 3 characters or fewer
      {"43.1 N", "89W", false, 0, 0},
      {"", "", false, 0, 0},
      {"40.96  N", "85.58 W", false, 0, 0},
      {"40.96 N", "85.58  W", false, 0, 0},
      {"1e31 N", "85.58 W", false, 0, 0},  // beyond what the computation holds
      {"40.96 N", "-1e31 W", false, 0, 0},
      {"1e30 N", "-1e30 W", true, 1e30, -1e30},
  };
  for (const Case& c : cases) {
    std::optional<StationCoordinates> got = recordCoordinates(c.latitude, c.longitude);
    ASSERT_EQ(got.has_value(), c.usable) << c.latitude << " / " << c.longitude;
    if (!c.usable) continue;
    EXPECT_DOUBLE_EQ(got->latitude, c.lat) << c.latitude;
    EXPECT_DOUBLE_EQ(got->westLongitude, c.westLon) << c.longitude;
  }
}

// The call comes from the first 10 characters of the line, less one leading blank, up to the next
// blank. With two leading blanks the second one ends the call at once, which leaves it empty.
TEST(CoordinateLine, RecordCall) {
  EXPECT_EQ(recordCall("W1ABC JOE TEXT"), "W1ABC");
  EXPECT_EQ(recordCall(" W1ABC"), "W1ABC");
  EXPECT_EQ(recordCall("  W1ABC"), "");
  EXPECT_EQ(recordCall(" "), "");
  EXPECT_EQ(recordCall(""), "");
  EXPECT_EQ(recordCall("ABCDEFGHIJKLM"), "ABCDEFGHIJ");
  EXPECT_EQ(recordCall(" ABCDEFGHIJKLM"), "ABCDEFGHI") << "10 characters, then the blank";
}

// Were these lines read as a record, "both found" would fail: the heading and the real W1ABC would
// be the two matches, and K2XY would not be reached.
const std::string kHead = "W1ABC\r\n10 N\r\n10 W\r\n";  // a heading that looks like a record

std::string record(const std::string& call, const std::string& lat, const std::string& lon) {
  return call + "\r\n" + lat + "\r\n" + lon + "\r\n";
}

using Found = std::optional<double>;  // the latitude found, to tell records apart

// The expected values show a search that ends at its second match, where a later match replaces an
// earlier one of the same station. In "two Stat A records first" W1ABC matches at 1.0 and again at
// 5.0, so a is 5.0 and K2XY, next in the file, is not found. With the same call on both sides the
// first record counts for both, giving 1.0 twice. Calls are compared exactly, including case and
// trailing blanks.
TEST(StationSearch, RecordRulesOfTheSearch) {
  struct Case {
    const char* what;
    std::string file;
    std::string callA, callB;
    Found a, b;
  };
  const std::string w1 = record("W1ABC", "1.0 N", "2.0 W");
  const std::string k2 = record("K2XY", "3.0 N", "4.0 W");
  const Case cases[] = {
      {"both found, heading skipped", kHead + w1 + k2, "W1ABC", "K2XY", 1.0, 3.0},
      {"lower case", kHead + w1, "w1abc", "", {}, {}},
      {"trailing blank", kHead + w1, "W1ABC ", "", {}, {}},
      {"same call twice", kHead + w1 + record("W1ABC", "5.0 N", "6.0 W"), "W1ABC", "W1ABC", 1.0,
       1.0},
      {"two Stat A records first",
       kHead + w1 + record("W1ABC", "5.0 N", "6.0 W") + k2 + record("W1ABC", "7.0 N", "8.0 W"),
       "W1ABC",
       "K2XY",
       5.0,
       {}},
      {"one Stat A record and no Stat B",
       kHead + w1 + record("Q", "1.0 N", "1.0 W"),
       "W1ABC",
       "K2XY",
       1.0,
       {}},
      {"three Stat A records: the second",
       kHead + w1 + record("W1ABC", "5.0 N", "6.0 W") + record("W1ABC", "7.0 N", "8.0 W"),
       "W1ABC",
       "K2XY",
       5.0,
       {}},
      // A record whose call is empty (or begins with a blank) is read, but an empty call
      // looks up no station: a line without Stat B would otherwise take its place.
      {"empty call line", kHead + record("", "1.0 N", "2.0 W"), "", "K2XY", {}, {}},
      {"single blank", kHead + record(" ", "1.0 N", "2.0 W"), "", "K2XY", {}, {}},
      {"two leading blanks", kHead + record("  K2XY", "1.0 N", "2.0 W"), "", "K2XY", {}, {}},
      {"personals fall away",
       kHead + record("K2XY JOE TEXT", "3.0 N", "4.0 W"),
       "",
       "K2XY",
       {},
       3.0},
      {"call longer than 10",
       kHead + record("ABCDEFGHIJKLM", "1.0 N", "2.0 W"),
       "ABCDEFGHIJ",
       "",
       1.0,
       {}},
      {"unusable record skipped",
       kHead + record("K2XY", "3.0  N", "4.0 W") + k2,
       "",
       "K2XY",
       {},
       3.0},
      {"record cut short", kHead + "K2XY\r\n3 N\r\n", "", "K2XY", {}, {}},
      {"end marker ends the file", kHead + w1 + "\x1a" + k2, "W1ABC", "K2XY", 1.0, {}},
      {"heading only", kHead, "", "", {}, {}},
      // A line without Stat B names no station, though an older file holds one without a call.
      {"empty call", kHead + record("", "5.0 N", "6.0 W") + k2, "K2XY", "", 3.0, {}},
      {"blank call", kHead + record(" X", "5.0 N", "6.0 W") + k2, "", "K2XY", {}, 3.0},
  };
  for (const Case& c : cases) {
    TempDir t;
    DataDir dir(t.path());
    t.write("EME.PCH", c.file);
    PairCoordinates got = findStationPair(dir, c.callA, c.callB);
    // An empty Found for a missing station lets one comparison check both whether it was found and
    // which record it came from.
    auto lat = [](const std::optional<StationCoordinates>& s) -> Found {
      return s ? Found(s->latitude) : Found();
    };
    EXPECT_EQ(lat(got.a), c.a) << c.what;
    EXPECT_EQ(lat(got.b), c.b) << c.what;
    // The one-pass index over many calls gives the same answers.
    StationIndex index = indexStations(dir, {c.callA, c.callB, "OTHER"});
    // The index was built without knowing which calls would be paired, so pair has to work out
    // where a search for these two would have ended.
    PairCoordinates fromIndex = index.pair(c.callA, c.callB);
    EXPECT_EQ(lat(fromIndex.a), c.a) << c.what << " (index)";
    EXPECT_EQ(lat(fromIndex.b), c.b) << c.what << " (index)";
  }
}

// The records lie in the order A1 (1), B1 (2), A1 (3), C1 (-4). The pair A1 and B1 is complete
// after two records and keeps 1, while A1 and C1 uses up its two matches on A1 and gives 3 with no
// C1.
TEST(StationSearch, IndexAnswersEveryPairOfOnePass) {
  TempDir t;
  DataDir dir(t.path());
  t.write("EME.PCH", kHead + record("A1", "1.0 N", "1.0 W") + record("B1", "2.0 N", "2.0 W") +
                         record("A1", "3.0 N", "3.0 W") + record("C1", "4.0 S", "4.0 E"));
  StationIndex index = indexStations(dir, {"A1", "B1", "C1", "D1"});
  EXPECT_EQ(index.pair("A1", "B1").a->latitude, 1);
  EXPECT_EQ(index.pair("B1", "A1").b->latitude, 1);
  EXPECT_EQ(index.pair("A1", "C1").a->latitude, 3) << "two records of A1 come before C1";
  EXPECT_FALSE(index.pair("A1", "C1").b);
  EXPECT_EQ(index.pair("C1", "D1").a->westLongitude, -4);
  EXPECT_EQ(index.station("A1")->latitude, 3);
  EXPECT_EQ(index.station("C1")->latitude, -4);
  EXPECT_FALSE(index.station("D1"));
  EXPECT_FALSE(index.station("ZZ")) << "a call not indexed is not found";
}

// Blanks around the number and the letter are allowed and the letter may be in either case, but
// signs, exponents and a decimal point without digits on both sides are refused. The limits
// themselves are valid: 90.00 passes, 90.01 does not.
TEST(StrictLocation, DegreesAndTheirHemisphereLetterWithinRange) {
  struct Case {
    const char* latitude;
    const char* longitude;
    std::optional<StationCoordinates> where;
    // 0 when both lines are good, 1 for the latitude line, 2 for the longitude line.
    int badLine;
  };
  const Case cases[] = {
      {"41.71 N", "72.73 W", StationCoordinates{41.71, 72.73}, 0},
      {"37.82 s", "12.83 e", StationCoordinates{-37.82, -12.83}, 0},
      {"41.71N", "072.73W", StationCoordinates{41.71, 72.73}, 0},
      {"  41.71  N  ", " 72 W ", StationCoordinates{41.71, 72}, 0},
      {"90.00 S", "180.00 E", StationCoordinates{-90, -180}, 0},
      {"0 S", "0.00 E", StationCoordinates{0, 0}, 0},
      {"-37.82", "1 E", std::nullopt, 1},
      {"37 49 S", "1 E", std::nullopt, 1},
      {"95.00 N", "1 E", std::nullopt, 1},
      {"90.01 N", "1 E", std::nullopt, 1},
      {"1e30 N", "1 E", std::nullopt, 1},
      {"41.71 E", "1 E", std::nullopt, 1},
      {"+41.71 N", "1 E", std::nullopt, 1},
      {"41. N", "1 E", std::nullopt, 1},
      {".5 N", "1 E", std::nullopt, 1},
      {"41,71 N", "1 E", std::nullopt, 1},
      {"41.71 N 72.73 W", "1 E", std::nullopt, 1},
      {"", "1 E", std::nullopt, 1},
      {"41.71 N", "200.00 E", std::nullopt, 2},
      {"41.71 N", "72.73 N", std::nullopt, 2},
      {"41.71 N", "72.73", std::nullopt, 2},
      {"41.71 N", "", std::nullopt, 2},
  };
  for (const Case& c : cases) {
    CheckedLocation got = checkedLocation(c.latitude, c.longitude);
    EXPECT_EQ(got.where, c.where) << c.latitude << " / " << c.longitude;
    EXPECT_EQ(got.badLine, c.badLine) << c.latitude << " / " << c.longitude;
    EXPECT_EQ(got.problem.empty(), c.badLine == 0) << got.problem;
  }
  EXPECT_EQ(checkedLocation("95.00 N", "1 E").problem,
            "the latitude \"95.00 N\" is more than 90 degrees");
  EXPECT_EQ(checkedLocation("1 N", "200 E").problem,
            "the longitude \"200 E\" is more than 180 degrees");
  EXPECT_EQ(checkedLocation("1 N", "1 X").problem,
            "the longitude \"1 X\" is not degrees and E or W");
  // The quoted line is cut to 30 characters and marked with "...", so a long line cannot swell the
  // message.
  EXPECT_EQ(checkedLocation(std::string(40, '9'), "1 E").problem,
            "the latitude \"" + std::string(30, '9') + "...\" is not degrees and N or S");
}

TEST(StrictLocation, TheSearchPassesOverARefusedRecordAndSaysWhyWhenNoneIsUsable) {
  TempDir t;
  DataDir dir(t.path());
  t.write("EME.PCH", kHead + record("A1", "95 N", "1.0 W") + record("B1", "2.0 N", "2.0 w") +
                         record("A1", "3.0 N", "3.0 W") + record("C1", "4.0 N", "1e30 E") +
                         record("C1", "-4.0", "4.0 E") + record("D1", "4.0  N", "4.0 E"));
  struct Case {
    const char *a, *b;
    Found latA, latB;
    const char *problemA, *problemB;
  };
  const Case cases[] = {
      {"A1", "B1", 3.0, 2.0, "", ""},  // the refused first record of A1 is passed over
      {"A1",
       "C1",
       3.0,
       {},
       "",
       "EME.PCH line 15: the longitude \"1e30 E\" is not degrees and E or W"},
      {"D1", "E1", 4.0, {}, "", ""},  // blanks before the letter are blanks
  };
  // The reading is fixed when the index is built; pair takes no such argument.
  StationIndex index = indexStations(dir, {"A1", "B1", "C1", "D1", "E1"}, Reading::kStrict);
  for (const Case& c : cases) {
    PairCoordinates got = findStationPair(dir, c.a, c.b, Reading::kStrict);
    auto lat = [](const std::optional<StationCoordinates>& s) -> Found {
      return s ? Found(s->latitude) : Found();
    };
    for (const PairCoordinates& p : {got, index.pair(c.a, c.b)}) {
      EXPECT_EQ(lat(p.a), c.latA) << c.a;
      EXPECT_EQ(lat(p.b), c.latB) << c.b;
      EXPECT_EQ(p.problemA, c.problemA) << c.a;
      EXPECT_EQ(p.problemB, c.problemB) << c.b;
    }
  }
  // The book's reading takes A1's first record, cannot read D1's, and gives no reasons.
  PairCoordinates book = findStationPair(dir, "A1", "B1");
  // The default reading has no limit at 90 degrees. A1 and B1 are then the first two matches, so
  // the later A1 record at 3.0 is not reached.
  ASSERT_TRUE(book.a);
  EXPECT_EQ(book.a->latitude, 95);
  book = findStationPair(dir, "D1", "");
  EXPECT_FALSE(book.a);
  EXPECT_EQ(book.problemA, "");
}

// A directory without EME.PCH is not an error: search and index both give empty results.
TEST(StationSearch, MissingFileFindsNothing) {
  TempDir t;
  DataDir dir(t.path());
  PairCoordinates got = findStationPair(dir, "", "");
  EXPECT_FALSE(got.a);
  EXPECT_FALSE(got.b);
  EXPECT_FALSE(indexStations(dir, {""}).station(""));
}

}  // namespace
}  // namespace lunaplan

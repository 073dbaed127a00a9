// The field's station list: Maidenhead locators both ways, the lines of a call list, an import
// read back through the station lookup at the centres of the squares, the listing of
// "stations" as text, TSV and JSON, and the import's refusals: under the book's lock, with
// --dry-run, and the lines that are no station.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "files/dirlock.h"
#include "stations/calllist.h"
#include "stations/coordinates.h"
#include "stations/location.h"
#include "stations/locator.h"
#include "stations/stationimport.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using nlohmann::json;

TEST(Locator, TheCentreOfASquare) {
  struct Case {
    const char* locator;
    double latitude, longitude;
  };
  // For JO62KJ, J and O are 9 and 14, so the field starts at 0 east and 50 north, and the digits 6
  // and 2 add 12 and 2 degrees. K and J are 10 and 9 steps of 5 and 2.5 minutes, and the extra
  // half step gives the centre.
  for (const Case& c : {
           Case{"JO62KJ", 52 + 9.5 * 2.5 / 60, 12 + 10.5 * 5 / 60.0},
           Case{"jo62kj", 52 + 9.5 * 2.5 / 60, 12 + 10.5 * 5 / 60.0},
           Case{"FN31", 41.5, -73},
           Case{"AA00AA", -90 + 1.25 / 60, -180 + 2.5 / 60},
           Case{"RR99XX", 90 - 1.25 / 60, 180 - 2.5 / 60},
           Case{"JJ00", 0.5, 1},
       }) {
    SCOPED_TRACE(c.locator);
    ASSERT_TRUE(validLocator(c.locator));
    const GeoPoint g = locatorCentre(c.locator);
    EXPECT_NEAR(g.latitude, c.latitude, 1e-12);
    EXPECT_NEAR(g.longitude, c.longitude, 1e-12);
  }
  // Wrong lengths, S beyond the last field letter R, a letter where a digit belongs, Y beyond the
  // last subsquare letter X, and a zero typed for the letter O.
  for (const char* bad : {"", "JO6", "JO62K", "JO62KJ4", "JS62", "JO6A", "JO62KY", "J062"}) {
    EXPECT_FALSE(validLocator(bad)) << bad;
  }
}

TEST(Locator, OfAPositionAndBack) {
  EXPECT_EQ(maidenheadLocator(52.52, 13.40), "JO62QM");
  EXPECT_EQ(maidenheadLocator(-37.81, 144.96), "QF22LE");
  // The north and east limits would start a square past the last one, so they count as part of
  // RR99XX.
  EXPECT_EQ(maidenheadLocator(90, 180), "RR99XX");
  EXPECT_EQ(maidenheadLocator(-90, -180), "AA00AA");
  // A 4-character square's centre is the corner of four subsquares: the north-east one.
  EXPECT_EQ(maidenheadLocator(41.5, -73), "FN31MM");
  // Every subsquare of two squares (one west and south, one east and north), as the location
  // entry stores it (the south-west corner to two decimals) and as an import stores it (the
  // centre to two decimals), reads back as itself.
  for (const std::string square : {"FF12", "PN78"}) {
    // All 24 by 24 subsquares are tried because the rounding differs between them. A step of 5
    // minutes is 0.0833 degrees, which two decimals cannot hold, so a stored corner lies slightly
    // off the edge and must still give its own subsquare.
    for (char u = 'A'; u <= 'X'; ++u) {
      for (char v = 'A'; v <= 'X'; ++v) {
        const std::string six = square + u + v;
        const LocationLines corner = *gridSquareLines(six);
        const Station centre = stationAtLocator("QX1AAA", six);
        for (const auto& [lat, lon] : {std::pair{corner.latitude, corner.longitude},
                                       std::pair{centre.latitude, centre.longitude}}) {
          const StationCoordinates c = *recordCoordinates(lat, lon);
          // Records count longitude positive to the west and maidenheadLocator positive to the
          // east, hence the sign.
          EXPECT_EQ(maidenheadLocator(c.latitude, -c.westLongitude), six) << lat << " " << lon;
        }
      }
    }
  }
}

TEST(CallList, ALineIsACallAndALocatorOrIsRefused) {
  using K = CallListLine::Kind;
  // The last field holds the locator for a station and the problem text for the other kinds.
  struct Case {
    const char* line;
    K kind;
    const char* call;
    const char* locatorOrProblem;
  };
  // Empty lines and // comments are passed over without a problem. Otherwise the text before the
  // first comma must be a call, with a letter and a digit, no inner blank, and at most 10
  // characters: QX7ABCDEFGH has 11. What follows a second comma is ignored.
  const Case cases[] = {
      {"QX7ABC,JO62KJ,EME,,,,", K::kStation, "QX7ABC", "JO62KJ"},
      {"qx7abc,jo62", K::kStation, "QX7ABC", "JO62"},
      {"  QX7ABC/P\t, FN42hn ,x", K::kStation, "QX7ABC/P", "FN42HN"},
      {"3D2AG,RH91FR", K::kStation, "3D2AG", "RH91FR"},
      {"", K::kNothing, "", ""},
      {" \t", K::kNothing, "", ""},
      {"// QX7ABC,JO62KJ", K::kNothing, "", ""},
      {"  //comment", K::kNothing, "", ""},
      {"QX7ABC", K::kRefused, "", "\"QX7ABC\" has no locator after a comma"},
      {"QX7ABC,", K::kRefused, "", "no locator after the call QX7ABC"},
      {",JO62", K::kRefused, "", "no call before the comma"},
      {"QX7 ABC,JO62", K::kRefused, "", "\"QX7 ABC\" is not a call"},
      {"QXABC,JO62", K::kRefused, "", "\"QXABC\" is not a call"},
      {"12345,JO62", K::kRefused, "", "\"12345\" is not a call"},
      {"QX7ABC-1,JO62", K::kRefused, "", "\"QX7ABC-1\" is not a call"},
      {"QX7ABCDEFGH,JO62", K::kRefused, "", "the call QX7ABCDEFGH is longer than 10 characters"},
      {"QX7ABC,ZZ99", K::kRefused, "", "\"ZZ99\" is not a locator of 4 or 6 characters"},
      {"QX7ABC,JO62K", K::kRefused, "", "\"JO62K\" is not a locator of 4 or 6 characters"},
      {"QX7ABC,JO62KJ12", K::kRefused, "", "\"JO62KJ12\" is not a locator of 4 or 6 characters"},
      {"QX7ABC,JO62KZ", K::kRefused, "", "\"JO62KZ\" is not a locator of 4 or 6 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CallListLine l = parseCallListLine(c.line);
    EXPECT_EQ(l.kind, c.kind);
    if (c.kind == K::kStation) {
      EXPECT_EQ(l.call, c.call);
      EXPECT_EQ(l.locator, c.locatorOrProblem);
    } else {
      // A line that is kNothing must leave the problem empty, so this branch serves both remaining
      // kinds.
      EXPECT_EQ(l.problem, c.locatorOrProblem);
    }
  }
}

const char* const kHeading = "LUNAPLAN station file\r\nheading two\r\nheading three\r\n";

// A book with two stations, one of them with personals, and one record that is no location.
struct Book {
  // dir must come before data, which is built from its path. env then points at data, so a Book
  // has to stay where it was made.
  test::TempDir dir;
  DataDir data{dir.path()};
  CommandEnv env;
  Book() {
    dir.write("EME.PCH", std::string(kHeading) +
                             "QX1AAA ANNA 4 X 9EL YAGIS\r\n41.71 N\r\n72.73 W\r\n"
                             "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
                             "QX9NTH\r\nnorth\r\n13.40 E\r\n\x1a");
    env.dir = &data;
    // A fixed time keeps the runs independent of the clock.
    env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
    env.stations = commandStations(data);
    env.horizons = commandHorizons(data);
  }
  // Each run reads the files as they are by then, so a test may write over EME.PCH or add EME.HOR
  // after the Book is built.
  CommandResult run(const std::vector<std::string>& args) const { return runSubcommand(args, env); }
};

// A list of the field: a comment, good lines with LF and CR LF, a call EME.PCH holds, a call
// given twice, lines that are no station.
const char* const kList =
    "\xEF\xBB\xBF// EME stations\r\n"
    "QX7ABC,JO62KJ,EME,,,,\r\n"
    "qx8def,fn42\n"
    "QX1AAA,FN31PR,EME\r\n"
    "\r\n"
    "QX7ABC,JO62KJ\r\n"
    "QX9ZZZ,ZZ99,EME\r\n"
    "not a station at all\n"
    "QX5XYZ , io91wm , x\n";

TEST(StationImport, TheListReadBackThroughTheStationLookup) {
  Book book;
  book.dir.write("calls.txt", kList);
  const std::string before = book.dir.read("EME.PCH");
  CommandResult r = book.run({"stations", "--import", (book.dir.path() / "calls.txt").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string shown = (book.dir.path() / "calls.txt").string();
  // Added are QX7ABC, QX8DEF and QX5XYZ. Already present are QX1AAA, which the book holds, and the
  // second QX7ABC, which the list itself gave earlier.
  EXPECT_EQ(r.out, shown + ": 3 stations added to EME.PCH, 2 already present, 2 lines refused\n");
  EXPECT_EQ(r.err, "lunaplan: " + shown +
                       " line 7: \"ZZ99\" is not a locator of 4 or 6 characters\n"
                       "lunaplan: " +
                       shown + " line 8: \"not a station at all\" has no locator after a comma\n");
  // The records as utility 6 writes them, after the old text, and the end marker again.
  EXPECT_EQ(book.dir.read("EME.PCH"), before.substr(0, before.size() - 1) +
                                          "QX7ABC\r\n52.40 N\r\n12.88 E\r\n"
                                          "QX8DEF\r\n42.50 N\r\n71.00 W\r\n"
                                          "QX5XYZ\r\n51.52 N\r\n0.13 W\r\n\x1a\r\n");
  // The subcommands find them at the centres of their squares.
  const StationIndex index = indexStations(book.data, {"QX7ABC", "QX8DEF", "QX5XYZ", "QX1AAA"});
  for (const auto& [call, locator] : {std::pair<std::string, std::string>{"QX7ABC", "JO62KJ"},
                                      {"QX8DEF", "FN42"},
                                      {"QX5XYZ", "IO91WM"}}) {
    SCOPED_TRACE(call);
    // pair looks up two calls at once. The same call is given twice because one answer is enough.
    const std::optional<StationCoordinates> at = index.pair(call, call).a;
    ASSERT_TRUE(at);
    const GeoPoint centre = locatorCentre(locator);
    // To the two decimals stored.
    EXPECT_NEAR(at->latitude, centre.latitude, 0.0051);
    // Rounding to two decimals can be off by 0.005, and 12.875 stored as 12.88 is off by just
    // that, so the limit leaves a little room for floating point.
    EXPECT_NEAR(-at->westLongitude, centre.longitude, 0.0051);
  }
  // The list placed QX1AAA at FN31PR, but the position in the book is kept.
  EXPECT_EQ(index.pair("QX1AAA", "QX1AAA").a, (StationCoordinates{41.71, 72.73}));
  // A second import adds nothing and writes nothing.
  const std::string after = book.dir.read("EME.PCH");
  r = book.run({"stations", "--import", shown});
  // The five are the three just added, QX1AAA, and the repeated QX7ABC.
  EXPECT_EQ(r.out, shown + ": 0 stations added to EME.PCH, 5 already present, 2 lines refused\n");
  EXPECT_EQ(book.dir.read("EME.PCH"), after);
}

TEST(StationImport, DryRunAndTheLockWriteNothing) {
  Book book;
  book.dir.write("calls.txt", kList);
  const std::string list = (book.dir.path() / "calls.txt").string();
  const std::string before = book.dir.read("EME.PCH");
  CommandResult dry = book.run({"stations", "--import", list, "--dry-run"});
  EXPECT_EQ(dry.code, 0);
  EXPECT_EQ(dry.out, list +
                         ": 3 stations to add to EME.PCH, 2 already present, 2 lines refused "
                         "(dry run: nothing written)\n");
  EXPECT_EQ(book.dir.read("EME.PCH"), before);

  // The test holds the lock in the same process as the import, so two DirLock objects must exclude
  // each other even there.
  DirLock book_open;
  ASSERT_EQ(book_open.tryLock(book.dir.path()), DirLock::Result::kTaken);
  CommandResult locked = book.run({"stations", "--import", list});
  EXPECT_EQ(locked.code, 1);
  EXPECT_EQ(locked.out, "");
  // rfind with position 0 tests that the message starts with this text. The end is checked apart,
  // and what stands between is left open.
  EXPECT_EQ(locked.err.rfind("lunaplan: the book in this directory is open in another LUNAPLAN", 0),
            0u)
      << locked.err;
  EXPECT_NE(locked.err.find("; nothing added\n"), std::string::npos);
  EXPECT_EQ(book.dir.read("EME.PCH"), before);
  // Counting is reading: the lock does not stop it.
  EXPECT_EQ(book.run({"stations", "--import", list, "--dry-run"}).out, dry.out);
  // Released before the next runs, so that their failures cannot come from the lock.
  book_open.release();

  // A list that cannot be read, and a command line that mixes the import with a listing.
  CommandResult missing = book.run({"stations", "--import", list + ".gone"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "lunaplan: cannot read " + list + ".gone: No such file or directory\n");
  // A call or an output format belongs to a listing, and --dry-run needs an import. Such a mix
  // gives code 2, while a run that fails on its files or the lock gives 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"stations", "--import", list, "QX1AAA"},
        std::vector<std::string>{"stations", "--import", list, "--json"},
        std::vector<std::string>{"stations", "--dry-run"}}) {
    EXPECT_EQ(book.run(args).code, 2) << args.back();
  }
  EXPECT_EQ(book.dir.read("EME.PCH"), before);
}

TEST(StationImport, AMissingStationFileIsCreatedWithItsHeading) {
  test::TempDir t;
  DataDir dir(t.path());
  t.write("calls.txt", "QX7ABC,JO62KJ\n");
  // The station and horizon sources are left unset: the import manages with the directory alone.
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
  EXPECT_EQ(runSubcommand({"stations", "--import", (t.path() / "calls.txt").string()}, env).code,
            0);
  // The heading comes from kStationHeading, as when an append creates the file, but an import ends
  // it with the marker and CR LF.
  EXPECT_EQ(t.read("EME.PCH"), std::string(kStationHeading[0]) + "\r\n" + kStationHeading[1] +
                                   "\r\n" + kStationHeading[2] +
                                   "\r\nQX7ABC\r\n52.40 N\r\n12.88 E\r\n\x1a\r\n");
}

TEST(StationImport, AHundredThousandLines) {
  Book book;
  std::string list = "// a big list\n";
  // The number makes each call unique, and the longest, QX99999A, has 8 of the 10 characters
  // allowed. Letters taken modulo 18 stay within A to R, so every locator is valid: 99999 gives
  // JL99. Every seventh line ends in CR LF right after the locator.
  for (int i = 0; i < 100000; ++i) {
    list += "QX" + std::to_string(i) + "A," + static_cast<char>('A' + i % 18) +
            static_cast<char>('A' + i / 18 % 18) + std::to_string(i % 10) +
            std::to_string(i / 10 % 10) + (i % 7 == 0 ? "\r\n" : ",EME,,,,\n");
  }
  book.dir.write("calls.txt", list);
  CommandResult r = book.run({"stations", "--import", (book.dir.path() / "calls.txt").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(": 100000 stations added to EME.PCH, 0 already present, 0 lines refused"),
            std::string::npos)
      << r.out;
  // The first and the last line of the list, to show that the import reached both ends.
  const StationIndex index = indexStations(book.data, {"QX0A", "QX99999A"});
  EXPECT_TRUE(index.pair("QX0A", "QX99999A").a);
  EXPECT_TRUE(index.pair("QX0A", "QX99999A").b);
}

TEST(StationsListing, TextTsvAndJson) {
  Book book;
  book.dir.write("EME.HOR", "QX1AAA\n0 3\n180 10\n\nQX2BBB\n0 3\n400 1\n");
  CommandResult text = book.run({"stations"});
  EXPECT_EQ(text.code, 0);
  // The latitude column is 10 wide here because "not usable" is wider than its title. Faulty
  // records keep their row, and the code stays 0.
  EXPECT_EQ(text.out,
            "Call      Latitude  Longitude  Locator  Horizon  Name  Other\n"
            "QX1AAA     41.71 N    72.73 W  FN31PR   mask     ANNA  4 X 9EL YAGIS\n"
            "QX2BBB     52.52 N    13.40 E  JO62QM   bad\n"
            "QX9NTH  not usable                      flat\n");
  EXPECT_EQ(text.err,
            "lunaplan: the horizon mask of QX2BBB cannot be used: EME.HOR line 7: the azimuth "
            "400 is not within 0 to 360\n"
            "lunaplan: QX9NTH not usable: EME.PCH line 11: the latitude \"north\" is not degrees "
            "and N or S\n");

  // The rows follow the order of the arguments, and calls match in either case. Longitude is
  // positive to the east, so 72.73 W becomes -72.7300, and a mask that cannot be used counts as 0.
  CommandResult tsv = book.run({"stations", "QX2BBB", "qx1aaa", "--tsv"});
  EXPECT_EQ(tsv.out,
            "call\tlat\tlon_east\tlocator\tname\tother\thorizon\n"
            "QX2BBB\t52.5200\t13.4000\tJO62QM\t\t\t0\n"
            "QX1AAA\t41.7100\t-72.7300\tFN31PR\tANNA\t4 X 9EL YAGIS\t1\n");

  CommandResult j = book.run({"stations", "--json"});
  EXPECT_EQ(j.code, 0);
  const json all = json::parse(j.out);
  ASSERT_EQ(all.size(), 3u);
  for (const json& s : all) {
    // nlohmann::json keeps the keys of an object sorted, so this list is alphabetical whatever the
    // order in the output.
    std::vector<std::string> keys;
    for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"call", "horizon", "lat", "locator", "lon_east",
                                              "personals"}));
    EXPECT_TRUE(s["personals"].is_array());
    EXPECT_EQ(s["personals"].size(), 2u);
    EXPECT_TRUE(s["horizon"].is_boolean());
  }
  EXPECT_EQ(all[0]["call"], "QX1AAA");
  // Compared exactly, so the output must carry the stored decimals without rounding noise.
  EXPECT_EQ(all[0]["lat"], 41.71);
  EXPECT_EQ(all[0]["lon_east"], -72.73);
  EXPECT_EQ(all[0]["locator"], "FN31PR");
  EXPECT_EQ(all[0]["personals"], json::array({"ANNA", "4 X 9EL YAGIS"}));
  EXPECT_EQ(all[0]["horizon"], true);
  EXPECT_EQ(all[1]["horizon"], false);
  // A record without a usable position stays in the array with nulls, so a reader finds the same
  // six keys in each entry.
  EXPECT_TRUE(all[2]["lat"].is_null());
  EXPECT_TRUE(all[2]["lon_east"].is_null());
  EXPECT_TRUE(all[2]["locator"].is_null());
}

TEST(StationsListing, TheRecordTheSubcommandsUse) {
  // A latitude beyond 90 that the book's own reading would take, then a plain record of the
  // same call: the subcommands plan with the second, and so does the listing.
  Book book;
  book.dir.write("EME.PCH", std::string(kHeading) +
                                "QX1AAA\r\n95.00 N\r\n72.73 W\r\n"
                                "QX2BBB\r\n200 E\r\n13.40 E\r\n"
                                "QX1AAA\r\n41.71 N\r\n72.73 W\r\n\x1a");
  CommandResult r = book.run({"stations", "--tsv"});
  // QX1AAA appears once, at the place of its first record but with the position of its second.
  EXPECT_EQ(r.out,
            "call\tlat\tlon_east\tlocator\tname\tother\thorizon\n"
            "QX1AAA\t41.7100\t-72.7300\tFN31PR\t\t\t0\n"
            "QX2BBB\t\t\t\t\t\t0\n");
  // Nothing is said of the record at 95.00 N, because the call has another that can be used.
  // QX2BBB has none, so its fault is reported.
  EXPECT_EQ(r.err,
            "lunaplan: QX2BBB not usable: EME.PCH line 8: the latitude \"200 E\" is not degrees "
            "and N or S\n");
  // The moon subcommand must arrive at the same record as the listing.
  const json moon = json::parse(book.run({"moon", "QX1AAA", "--json"}).out);
  EXPECT_EQ(moon["stations"][0]["lat"], 41.71);
}

TEST(StationsListing, OnlyTheCallsAskedForAndTheUnknownSaid) {
  Book book;
  CommandResult r = book.run({"stations", "QX2BBB", "QX8NOT", "QX1AAA"});
  // One unknown call makes the code 1, yet the other calls are still listed, in the order asked
  // for.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out,
            "Call    Latitude  Longitude  Locator  Horizon  Name  Other\n"
            "QX2BBB   52.52 N    13.40 E  JO62QM   flat\n"
            "QX1AAA   41.71 N    72.73 W  FN31PR   flat     ANNA  4 X 9EL YAGIS\n");
  EXPECT_EQ(r.err, "lunaplan: unknown call QX8NOT: not in EME.PCH\n");
  // No station file at all.
  test::TempDir t;
  DataDir dir(t.path());
  CommandEnv env;
  env.dir = &dir;
  // The listing fails without a station file, where an import would create one.
  CommandResult none = runSubcommand({"stations"}, env);
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "lunaplan: no EME.PCH in this directory\n");
}

}  // namespace
}  // namespace lunaplan

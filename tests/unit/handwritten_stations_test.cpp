// Station records written by hand into EME.PCH: the subcommands take a location only when it is
// a latitude of 0 to 90 with N or S and a longitude of 0 to 180 with E or W (in capitals or small
// letters); any other record of a call makes it "not usable", with the line and the reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using nlohmann::json;

// The records as an operator typed them, one fault each, with the line of the fault.
const char* const kStations =
    "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
    "QX1AAA\r\n41.71 N\r\n72.73 W\r\n"   // lines 4-6
    "QX6EAS\r\n37.82 s\r\n12.83 e\r\n"   // 7-9: small letters, south and east
    "QX7NOL\r\n-37.82\r\n144.96 E\r\n"   // 10-12: no letter
    "QX8DMS\r\n37 49 S\r\n144 58 E\r\n"  // 13-15: degrees and minutes
    "QX9NTH\r\n95.00 N\r\n10.00 E\r\n"   // 16-18: beyond the pole
    "QXALON\r\n40.00 N\r\n200.00 E\r\n"  // 19-21: beyond 180
    "QXBHUG\r\n1e30 N\r\n10.00 E\r\n"    // 22-24: an exponent
    "QXCEWL\r\n41.71 E\r\n72.73 W\r\n"   // 25-27: a latitude with E
    "QXDFIX\r\n95.00 N\r\n10.00 E\r\n"   // 28-30: mended by the record after it
    "QXDFIX\r\n52.52 N\r\n13.40 E\r\n"   // 31-33
    "\x1a";

struct Handwritten {
  test::TempDir dir;
  DataDir data{dir.path()};
  CommandEnv env;
  Handwritten() {
    dir.writeLines("SCHED.LPD",
                   {"QX1AAA,QX9NTH,12,21,0200,144,,,,", "QX1AAA,QXDFIX,12,21,0300,144,,,,"});
    dir.write("EME.PCH", kStations);
    env.dir = &data;
    env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
    env.stations = commandStations(data);
  }
  CommandResult run(const std::vector<std::string>& args) const { return runSubcommand(args, env); }
};

TEST(HandwrittenStations, SmallLettersAreTheirHemispheres) {
  Handwritten h;
  CommandResult r = h.run({"moon", "QX6EAS", "--at", "2026-12-23T03:00", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  json station = json::parse(r.out)["stations"][0];
  EXPECT_EQ(station["lat"], -37.82);
  EXPECT_EQ(station["lon_east"], 12.83);
  EXPECT_NE(
      h.run({"moon", "QX6EAS"}).out.find("Latitude          37.82 S\nLongitude         12.83 E"),
      std::string::npos);
}

TEST(HandwrittenStations, AnythingElseIsNotUsableWithItsLineAndReason) {
  Handwritten h;
  const std::pair<const char*, const char*> cases[] = {
      {"QX7NOL", "line 11: the latitude \"-37.82\" is not degrees and N or S"},
      {"QX8DMS", "line 14: the latitude \"37 49 S\" is not degrees and N or S"},
      {"QX9NTH", "line 17: the latitude \"95.00 N\" is more than 90 degrees"},
      {"QXALON", "line 21: the longitude \"200.00 E\" is more than 180 degrees"},
      {"QXBHUG", "line 23: the latitude \"1e30 N\" is not degrees and N or S"},
      {"QXCEWL", "line 26: the latitude \"41.71 E\" is not degrees and N or S"},
  };
  for (const auto& [call, why] : cases) {
    SCOPED_TRACE(call);
    const std::string err = std::string("lunaplan: ") + call + " not usable: EME.PCH " + why + "\n";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"moon", call},
             {"moon", "QX1AAA", call, "--json"},
             {"windows", "QX1AAA", call},
             {"windows", call, "QX1AAA", "--json"},
             {"forecast", "QX1AAA", call},
             {"propose", "QX1AAA", call},
         }) {
      CommandResult r = h.run(args);
      EXPECT_EQ(r.code, 1) << args[0];
      EXPECT_EQ(r.out, "") << args[0];
      EXPECT_EQ(r.err, err) << args[0];
    }
  }
  // A record that is no location is passed over: a later one of the call stands in for it.
  EXPECT_EQ(h.run({"moon", "QX1AAA", "QXDFIX"}).code, 0);
}

TEST(HandwrittenStations, ListingsShowNoElevationAndSayWhy) {
  Handwritten h;
  const std::string why =
      "lunaplan: QX9NTH not usable: EME.PCH line 17: the latitude \"95.00 N\" is more than 90 "
      "degrees\n";
  CommandResult next = h.run({"next", "--tsv"});
  EXPECT_EQ(next.code, 0);
  EXPECT_EQ(next.err, why);
  EXPECT_NE(next.out.find("\tQX1AAA\tQX9NTH\t144\t\t\t"), std::string::npos);
  EXPECT_NE(next.out.find("\t-\t\t"), std::string::npos) << next.out;
  json due = json::parse(h.run({"next", "--json"}).out);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_TRUE(due[0]["el_b"].is_null());
  EXPECT_TRUE(due[1]["el_b"].is_number()) << "QXDFIX is mended";
  EXPECT_EQ(h.run({"next", "--json"}).err, why);
  CommandResult calendar = h.run({"calendar"});
  EXPECT_EQ(calendar.code, 0);
  EXPECT_EQ(calendar.err, why);
  EXPECT_NE(calendar.out.find(", QX9NTH -"), std::string::npos);
  EXPECT_EQ(h.run({"next", "QX6EAS"}).err, "") << "no schedule, nothing to say";
}

}  // namespace
}  // namespace lunaplan

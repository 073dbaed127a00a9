// moon, forecast, next --json and windows --json run as main runs them (in a directory of
// prepared files, "now" fixed), their JSON read back with a JSON reader.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "moon/numeric.h"
#include "numbers/hourstext.h"
#include "sky/moondata.h"
#include "sky/pathquality.h"
#include "stations/moondatabox.h"
#include "support/parallactic.h"
#include "support/skymapbytes.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using nlohmann::json;

struct Commands {
  test::TempDir dir;
  DataDir data{dir.path()};
  CommandEnv env;
  Commands() {
    dir.writeLines("SCHED.LPD", {
                                    "QX1AAA,QX2BBB,12,21,2130,1296,,,CW \"fast\",",
                                    "QX2BBB,QX9ZZZ,12,22,1000,432,,P,no location,",
                                    "QX1AAA,QX2BBB,12,23,0300,10G,P,,,",
                                    "QX3CCC,QX1AAA,1,30,0615,144,,,beyond the week,",
                                });
    dir.write("EME.PCH",
              "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
              "QX1AAA ANNA\r\n41.71 N\r\n72.73 W\r\n"
              "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
              "QX3CCC\r\n33.92 S\r\n18.42 E\r\n"
              "\x1a");
    env.dir = &data;
    env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
    env.stations = commandStations(data);
    env.skyMap = &test::shippedSkyMapLoad;
  }
  CommandResult run(const std::vector<std::string>& args) const { return runSubcommand(args, env); }
  json runJson(const std::vector<std::string>& args) const {
    CommandResult r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return json::parse(r.out);
  }
};

std::vector<std::string> keysOf(const json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// nlohmann keeps an object's keys sorted; the lists below are sorted too.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(MoonCommand, JsonHasEveryKeyTyped) {
  Commands c;
  json j = c.runJson(
      {"moon", "qx2bbb", "QX1AAA", "--at", "2026-12-23T03:00", "--freq", "10368", "--json"});
  EXPECT_EQ(keysOf(j), sorted({"utc", "freq_mhz", "stations", "pair", "moon"}));
  EXPECT_EQ(j["utc"], "2026-12-23T03:00Z");
  EXPECT_EQ(j["freq_mhz"], 10368.0);
  ASSERT_EQ(j["stations"].size(), 2u);
  for (const json& s : j["stations"]) {
    EXPECT_EQ(keysOf(s),
              sorted({"call", "lat", "lon_east", "az", "el", "horizon_deg", "up", "distance_km",
                      "range_rate_m_s", "self_doppler_hz", "polarisation_deg", "sky_temp_k",
                      "path_loss_db", "degradation_db", "spread_hz", "echo_delay_s"}));
    EXPECT_TRUE(s["horizon_deg"].is_null());
    EXPECT_TRUE(s["up"].is_boolean());
    EXPECT_TRUE(s["call"].is_string());
    for (const char* k : {"lat", "lon_east", "az", "el", "distance_km", "range_rate_m_s",
                          "self_doppler_hz", "polarisation_deg", "sky_temp_k", "path_loss_db",
                          "degradation_db", "spread_hz", "echo_delay_s"}) {
      EXPECT_TRUE(s[k].is_number()) << k;
    }
  }
  // The stations in the order given, with east longitudes.
  EXPECT_EQ(j["stations"][0]["call"], "QX2BBB");
  EXPECT_EQ(j["stations"][0]["lon_east"], 13.4);
  EXPECT_EQ(j["stations"][1]["lon_east"], -72.73);
  EXPECT_EQ(keysOf(j["pair"]),
            sorted({"doppler_a_to_b_hz", "doppler_b_to_a_hz", "polarisation_offset_deg",
                    "mismatch_loss_db", "path_loss_db", "degradation_db", "spread_hz", "delay_s"}));
  for (auto it = j["pair"].begin(); it != j["pair"].end(); ++it) EXPECT_TRUE(it->is_number());
  EXPECT_EQ(keysOf(j["moon"]), sorted({"ra", "dec", "distance_km", "distance_loss_db",
                                       "sun_separation_deg", "galactic_centre_separation_deg"}));
  for (auto it = j["moon"].begin(); it != j["moon"].end(); ++it) EXPECT_TRUE(it->is_number());

  // The figures hang together: self echo from the range rate, the path from both ends.
  const json& a = j["stations"][0];
  const json& b = j["stations"][1];
  const double perMs = -10368e6 / 299792458.0;
  EXPECT_NEAR(a["self_doppler_hz"].get<double>(), 2 * perMs * a["range_rate_m_s"].get<double>(),
              1.5);
  EXPECT_NEAR(j["pair"]["doppler_a_to_b_hz"].get<double>(),
              perMs * (a["range_rate_m_s"].get<double>() + b["range_rate_m_s"].get<double>()), 1.5);
  const double offset = j["pair"]["polarisation_offset_deg"].get<double>();
  EXPECT_GE(offset, -90.0);
  EXPECT_LT(offset, 90.0);
  EXPECT_NEAR(std::remainder(a["polarisation_deg"].get<double>() -
                                 b["polarisation_deg"].get<double>() - offset,
                             180.0),
              0.0, 0.02);
  EXPECT_NEAR(j["moon"]["distance_loss_db"].get<double>(),
              40 * std::log10(j["moon"]["distance_km"].get<double>() / 356400), 0.01);
}

// The figures of the path from their parts: the path loss of the radar equation over the
// distances, the delay, and the degradation from the sky temperature, the reference sky of the
// frequency through its default beam, the receiver and the distance term; a pair's sky is the
// mean of both stations' skies.
TEST(MoonCommand, TheFiguresOfThePathFromTheirParts) {
  Commands c;
  for (const char* freq : {"144", "1296", "10368"}) {
    SCOPED_TRACE(freq);
    json j = c.runJson(
        {"moon", "QX1AAA", "QX2BBB", "--at", "2026-12-24T12:00", "--freq", freq, "--json"});
    const double f = std::stod(freq);
    const sky::SkyConditions sky = *sky::SkyConditions::make(test::shippedSkyMap(), f);
    const json& a = j["stations"][0];
    const json& b = j["stations"][1];
    const double dA = a["distance_km"].get<double>(), dB = b["distance_km"].get<double>();
    auto dgrd = [&](double skyK, double d1, double d2) {
      return 10 * std::log10((skyK + 80) / (sky.referenceSkyK() + 80)) +
             20 * std::log10(d1 / 356400) + 20 * std::log10(d2 / 356400);
    };
    for (const json* s : {&a, &b}) {
      const double d = (*s)["distance_km"].get<double>();
      EXPECT_NEAR((*s)["path_loss_db"].get<double>(), sky::pathLossDb(f, d, d), 0.006);
      EXPECT_NEAR((*s)["echo_delay_s"].get<double>(), 2 * d / 299792.458, 0.0001);
      EXPECT_NEAR((*s)["degradation_db"].get<double>(),
                  dgrd((*s)["sky_temp_k"].get<double>(), d, d), 0.01);
    }
    const json& p = j["pair"];
    EXPECT_NEAR(p["path_loss_db"].get<double>(), sky::pathLossDb(f, dA, dB), 0.006);
    EXPECT_NEAR(p["delay_s"].get<double>(), (dA + dB) / 299792.458, 0.0001);
    const double mean = (a["sky_temp_k"].get<double>() + b["sky_temp_k"].get<double>()) / 2;
    EXPECT_NEAR(p["degradation_db"].get<double>(), dgrd(mean, dA, dB), 0.01);
    // The path from A to B is the same as from B to A.
    json turned = c.runJson(
        {"moon", "QX2BBB", "QX1AAA", "--at", "2026-12-24T12:00", "--freq", freq, "--json"});
    for (const char* k : {"path_loss_db", "degradation_db", "spread_hz", "delay_s"}) {
      EXPECT_EQ(turned["pair"][k], p[k]) << k;
    }
  }
  // A beam and a receiver of one's own: a wider beam sees a warmer, smoother sky, a better
  // receiver makes the sky count for more.
  json narrow =
      c.runJson({"moon", "QX1AAA", "--at", "2026-12-24T12:00", "--freq", "144", "--json"});
  json wide = c.runJson({"moon", "QX1AAA", "--at", "2026-12-24T12:00", "--freq", "144", "--beam",
                         "15", "--trx", "30", "--json"});
  EXPECT_EQ(wide["stations"][0]["sky_temp_k"], narrow["stations"][0]["sky_temp_k"])
      << "15 degrees is the default beam at 144 MHz";
  EXPECT_GT(wide["stations"][0]["degradation_db"].get<double>(),
            narrow["stations"][0]["degradation_db"].get<double>());
  // Without --freq the frequency's figures are null; the delays need none.
  json bare = c.runJson({"moon", "QX1AAA", "QX2BBB", "--json"});
  for (const char* k : {"sky_temp_k", "path_loss_db", "degradation_db", "spread_hz"}) {
    EXPECT_TRUE(bare["stations"][0][k].is_null()) << k;
  }
  for (const char* k : {"path_loss_db", "degradation_db", "spread_hz"}) {
    EXPECT_TRUE(bare["pair"][k].is_null()) << k;
  }
  EXPECT_TRUE(bare["stations"][1]["echo_delay_s"].is_number());
  EXPECT_TRUE(bare["pair"]["delay_s"].is_number());
  // A frequency beyond the map's: the Doppler, the path loss and the spread, no sky.
  json far = c.runJson({"moon", "QX1AAA", "--freq", "134000", "--json"});
  EXPECT_TRUE(far["stations"][0]["sky_temp_k"].is_null());
  EXPECT_TRUE(far["stations"][0]["degradation_db"].is_null());
  EXPECT_TRUE(far["stations"][0]["path_loss_db"].is_number());
  EXPECT_TRUE(far["stations"][0]["self_doppler_hz"].is_number());
  EXPECT_NE(c.run({"moon", "QX1AAA", "--freq", "134000"}).out.find("no sky temperature"),
            std::string::npos);
}

// The numbers of the text's row that starts with the label.
std::vector<double> rowNumbers(const std::string& text, const std::string& label) {
  std::vector<double> out;
  const std::size_t at = text.find("\n" + label);
  if (at == std::string::npos) return out;
  std::istringstream row(text.substr(at + 1 + label.size(), text.find('\n', at + 1) - at - 1));
  for (double v; row >> v;) out.push_back(v);
  return out;
}

TEST(MoonCommand, PolarisationIsTheAstronomersParallacticAngleForALinearAntenna) {
  Commands c;
  for (const char* at : {"2026-12-21T21:30", "2026-12-23T03:00", "2026-12-24T12:00"}) {
    SCOPED_TRACE(at);
    json j = c.runJson({"moon", "QX1AAA", "QX3CCC", "--at", at, "--json"});
    std::vector<double> reference, shown;
    for (const json& s : j["stations"]) {
      reference.push_back(test::parallacticAngleDeg(s["lat"].get<double>(), s["az"].get<double>(),
                                                    s["el"].get<double>()));
      shown.push_back(s["polarisation_deg"].get<double>());
      EXPECT_GE(shown.back(), -90.0);
      EXPECT_LT(shown.back(), 90.0);
      EXPECT_NEAR(test::linearDifferenceDeg(shown.back(), reference.back()), 0.0, 0.05);
    }
    const double offset = j["pair"]["polarisation_offset_deg"].get<double>();
    EXPECT_NEAR(test::linearDifferenceDeg(offset, reference[0] - reference[1]), 0.0, 0.1);
    // The text shows the same figures.
    CommandResult r = c.run({"moon", "QX1AAA", "QX3CCC", "--at", at});
    std::vector<double> row = rowNumbers(r.out, "Polarisation");
    ASSERT_EQ(row.size(), 2u) << r.out;
    EXPECT_NEAR(row[0], shown[0], 0.051);
    EXPECT_NEAR(row[1], shown[1], 0.051);
    row = rowNumbers(r.out, "Pol. offset");
    ASSERT_EQ(row.size(), 1u) << r.out;
    EXPECT_NEAR(row[0], offset, 0.051);
  }
}

TEST(MoonCommand, OneCallWithoutFrequencyGivesNulls) {
  Commands c;
  json j = c.runJson({"moon", "QX1AAA", "--json"});
  EXPECT_EQ(j["utc"], "2026-12-20T03:00Z") << "now by default";
  EXPECT_TRUE(j["freq_mhz"].is_null());
  EXPECT_TRUE(j["pair"].is_null());
  ASSERT_EQ(j["stations"].size(), 1u);
  EXPECT_TRUE(j["stations"][0]["self_doppler_hz"].is_null());
  // The figures are those of the precise Moon.
  sky::MoonData d = sky::moonData(sky::utcFromMinutes(c.env.now), std::nullopt,
                                  sky::Station{41.71, -72.73, 0}, std::nullopt);
  EXPECT_NEAR(j["stations"][0]["el"].get<double>(), d.a->moon.elevationDeg, 0.005);
  EXPECT_NEAR(j["stations"][0]["az"].get<double>(), d.a->moon.azimuthDeg, 0.005);
  EXPECT_NEAR(j["moon"]["dec"].get<double>(), d.moon.decDeg, 0.0005);
}

TEST(MoonCommand, TextForAPerson) {
  Commands c;
  CommandResult r =
      c.run({"moon", "QX1AAA", "QX2BBB", "--at", "2026-12-23T03:00Z", "--freq", "1296"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("2026-12-23 03:00 UTC, 1296 MHz, beam 3 degrees, receiver 80 K\n\n"
                        "                  QX1AAA",
                        0),
            0u)
      << r.out;
  // The rows in the order of the JSON keys, with their units.
  std::size_t last = 0;
  for (const char* label :
       {"\nAzimuth ", "\nElevation ", "\nSelf echo ", "\nPolarisation ", "\nSky temperature ",
        "\nEcho path loss ", "\nEcho degradation ", "\nEcho spread ", "\nEcho delay ",
        "\nDoppler A to B ", "\nMismatch loss ", "\nPath loss ", "\nDegradation ", "\nSpread ",
        "\nDelay ", "\nDistance loss ", "\nSun ", "\nGalactic centre "}) {
    const std::size_t at = r.out.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    EXPECT_GT(at, last) << label;
    last = at;
  }
  EXPECT_NE(r.out.find("1296 MHz, beam 3 degrees, receiver 80 K\n"), std::string::npos);
  for (const char* unit : {" K ", " dB ", " Hz ", " s\n", " dB over 356400 km"}) {
    EXPECT_NE(r.out.find(unit), std::string::npos) << unit;
  }
  // Without a frequency: no Doppler, no sky; the delays all the same.
  r = c.run({"moon", "QX1AAA", "--at", "2026-12-09T01:00"});
  EXPECT_NE(r.out.find("no frequency given"), std::string::npos);
  for (const char* row : {"Self echo", "Doppler A to B", "Sky temperature", "Echo path loss"}) {
    EXPECT_EQ(r.out.find(row), std::string::npos) << row;
  }
  EXPECT_NE(r.out.find("\nEcho delay "), std::string::npos);
}

// The Sun's noise is warned of within two beam widths of the Moon seen from a station, or within
// 10 degrees without a frequency. On 2026-12-10 at 00:00 UTC the Moon stands some 14 degrees
// from the Sun.
TEST(MoonCommand, SunNoiseWithinTwoBeamWidths) {
  Commands c;
  json j = c.runJson({"moon", "QX1AAA", "--at", "2026-12-10T00:00", "--json"});
  const double sun = j["moon"]["sun_separation_deg"].get<double>();
  ASSERT_GT(sun, 11);
  ASSERT_LT(sun, 16);
  struct Case {
    std::vector<std::string> options;
    const char* mark;  // nullptr: none
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"--freq", "1296"}, nullptr},
      {{"--freq", "432"}, ", under 12 (two beam widths) at QX1AAA and QX2BBB: Sun noise"},
      {{"--freq", "1296", "--beam", "9"},
       ", under 18 (two beam widths) at QX1AAA and QX2BBB: Sun noise"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = {"moon", "QX1AAA", "QX2BBB", "--at", "2026-12-10T00:00"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    CommandResult r = c.run(args);
    const std::size_t row = r.out.find("\nSun ");
    const std::string line = r.out.substr(row + 1, r.out.find('\n', row + 1) - row - 1);
    if (k.mark) {
      EXPECT_NE(line.find(k.mark), std::string::npos) << line;
    } else {
      EXPECT_EQ(line.find("noise"), std::string::npos) << line;
    }
  }
  // Near new Moon (2026-12-09 00:52 UTC), without a frequency.
  CommandResult r = c.run({"moon", "QX1AAA", "--at", "2026-12-09T01:00"});
  EXPECT_NE(r.out.find(", under 10 at QX1AAA: Sun noise"), std::string::npos) << r.out;
}

// A station whose Moon is below the horizon is marked: "up" in JSON, a line in the text.
TEST(MoonCommand, AStationWhoseMoonIsDownIsMarked) {
  Commands c;
  struct Case {
    const char* at;
    bool upA, upB;  // QX1AAA, QX2BBB
  };
  for (const Case& k :
       {Case{"2026-12-20T06:00", true, false}, Case{"2026-12-20T10:00", false, false},
        Case{"2026-12-20T17:00", false, true}, Case{"2026-12-21T02:00", true, true}}) {
    SCOPED_TRACE(k.at);
    json j = c.runJson({"moon", "QX1AAA", "QX2BBB", "--at", k.at, "--json"});
    EXPECT_EQ(j["stations"][0]["up"], k.upA);
    EXPECT_EQ(j["stations"][1]["up"], k.upB);
    EXPECT_EQ(j["stations"][0]["el"].get<double>() >= 0, k.upA);
    const std::string text = c.run({"moon", "QX1AAA", "QX2BBB", "--at", k.at}).out;
    EXPECT_EQ(text.find("\nQX1AAA: Moon below the horizon\n") == std::string::npos, k.upA) << text;
    EXPECT_EQ(text.find("\nQX2BBB: Moon below the horizon\n") == std::string::npos, k.upB) << text;
  }
}

// The text gives the right ascension in hours and minutes of time, as star charts do; JSON
// keeps degrees.
TEST(MoonCommand, RightAscensionInHoursAndMinutes) {
  Commands c;
  for (const char* at : {"2026-12-23T03:00", "2027-03-10T17:45", "2027-06-01T00:00"}) {
    SCOPED_TRACE(at);
    json j = c.runJson({"moon", "QX1AAA", "--at", at, "--json"});
    const double ra = j["moon"]["ra"].get<double>();
    const std::string text = c.run({"moon", "QX1AAA", "--at", at}).out;
    const std::size_t line = text.find("\nMoon RA ");
    ASSERT_NE(line, std::string::npos) << text;
    const std::string shown = text.substr(line + 19, text.find('\n', line + 1) - line - 19);
    int hours = -1;
    double minutes = -1;
    char tail = 0;
    ASSERT_EQ(std::sscanf(shown.c_str(), "%dh %lfm%c", &hours, &minutes, &tail), 2) << shown;
    EXPECT_NEAR(hours * 15 + minutes / 4, ra, 0.05 / 4 + 0.001) << shown;
    EXPECT_TRUE(hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60) << shown;
  }
}

TEST(MoonCommand, HoursAndMinutesOfRightAscension) {
  const std::pair<double, const char*> cases[] = {
      {0, "0h 00.0m"},       {15, "1h 00.0m"},     {215.75, "14h 23.0m"}, {7.6, "0h 30.4m"},
      {359.99, "0h 00.0m"},  {359.9, "23h 59.6m"}, {360, "0h 00.0m"},     {-15, "23h 00.0m"},
      {89.9875, "6h 00.0m"}, {44.99, "3h 00.0m"},
  };
  for (const auto& [degrees, text] : cases) EXPECT_EQ(hoursMinutesText(degrees), text) << degrees;
}

TEST(MoonCommand, ErrorsAreOneLineWithTheirCode) {
  Commands c;
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  const Case cases[] = {
      {{"moon", "QX9ZZZ"}, 1, "unknown call QX9ZZZ: no location in EME.PCH"},
      {{"moon", "QX1AAA", "QX8YYY"}, 1, "unknown call QX8YYY: no location in EME.PCH"},
      {{"moon"}, 2, "moon needs a call"},
      {{"moon", "A", "B", "C"}, 2, "unexpected argument \"C\" for moon"},
      {{"moon", "QX1AAA", "--at", "2026-12-23 03:00"}, 2, "--at needs a UTC time"},
      {{"moon", "QX1AAA", "--at", "2026-02-30T03:00"}, 2, "--at needs a UTC time"},
      {{"moon", "QX1AAA", "--at"}, 2, "--at needs a value"},
      {{"moon", "QX1AAA", "--freq", "abc"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--freq", "0"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--freq", "-5"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--freq", "1e3"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--freq", "300001"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--freq", "10.368.1"}, 2, "--freq needs a frequency in MHz"},
      {{"moon", "QX1AAA", "--tsv"}, 2, "unknown option --tsv for moon"},
      {{"moon", "QX1AAA", "--freq", "144", "--beam", "0.4"},
       2,
       "--beam needs a number of degrees from 0.5 to 60, not \"0.4\""},
      {{"moon", "QX1AAA", "--freq", "144", "--beam", "61"}, 2, "from 0.5 to 60"},
      {{"moon", "QX1AAA", "--freq", "144", "--trx", "0"},
       2,
       "--trx needs a temperature in K from 1 to 10000, not \"0\""},
      {{"moon", "QX1AAA", "--freq", "144", "--trx", "10001"}, 2, "from 1 to 10000"},
      {{"moon", "QX1AAA", "--freq", "144", "--trx", "-5"}, 2, "--trx needs a temperature"},
      {{"moon", "QX1AAA", "--beam", "5"}, 2, "--beam needs --freq"},
      {{"moon", "QX1AAA", "--trx", "50"}, 2, "--trx needs --freq"},
      {{"forecast", "--beam", "0"}, 2, "--beam needs a number of degrees from 0.5 to 60"},
      {{"forecast", "--freq", "5"},
       2,
       "--freq 5 is outside the sky map's 10 to 94000 MHz, which the forecast's degradation "
       "needs"},
      {{"forecast", "--freq", "100000"}, 2, "--freq 100000 is outside the sky map's"},
      {{"propose", "QX1AAA", "QX2BBB", "--trx", "x"}, 2, "--trx needs a temperature"},
      {{"forecast", "QX1AAA"}, 2, "forecast needs two calls or none"},
      {{"forecast", "--days", "0"}, 2, "--days needs a whole number from 1 to 366"},
      {{"forecast", "--days", "367"}, 2, "from 1 to 366"},
      {{"forecast", "QX1AAA", "QX9ZZZ"}, 1, "unknown call QX9ZZZ"},
      {{"next", "--json", "--tsv"}, 2, "--json and --tsv cannot be given together"},
      {{"windows", "QX1AAA", "QX9ZZZ", "--json"}, 1, "unknown call QX9ZZZ"},
  };
  for (const Case& k : cases) {
    CommandResult r = c.run(k.args);
    EXPECT_EQ(r.code, k.code) << ::testing::PrintToString(k.args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(k.err), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Without EME.PCH there is no station to ask about.
  std::filesystem::remove(c.dir.path() / "EME.PCH");
  EXPECT_EQ(c.run({"moon", "QX1AAA"}).err, "lunaplan: no EME.PCH in this directory\n");
  EXPECT_EQ(c.run({"forecast", "QX1AAA", "QX2BBB"}).code, 1);
  EXPECT_EQ(c.run({"forecast", "--days", "2"}).code, 0) << "the Moon alone needs no station";
}

// The sky map is needed by what shows the sky temperature: moon with --freq, forecast and
// propose. Missing or damaged, it is one line naming the path, exit code 1.
TEST(MoonCommand, WithoutTheSkyMap) {
  Commands c;
  test::TempDir elsewhere;
  const std::string bytes = test::shippedSkyMapBytes();
  std::filesystem::create_directories(elsewhere.path() / "cut");
  elsewhere.write("cut/skymap.bin", bytes.substr(0, bytes.size() / 2));
  const std::string missing = (elsewhere.path() / "skymap.bin").string();
  const std::string cut = (elsewhere.path() / "cut" / "skymap.bin").string();
  struct Case {
    std::string path;
    std::string err;
  };
  const Case cases[] = {
      {missing, "lunaplan: sky map not found: " + missing + "\n"},
      {cut, "lunaplan: sky map " + cut +
                " is damaged: truncated: " + std::to_string(bytes.size() / 2) + " of " +
                std::to_string(bytes.size()) + " bytes\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    const std::string path = k.path;
    c.env.skyMap = [path] { return loadSkyMap(path); };
    for (std::vector<std::string> args :
         {std::vector<std::string>{"moon", "QX1AAA", "--freq", "144"},
          {"moon", "QX1AAA", "QX2BBB", "--freq", "1296", "--json"},
          {"forecast"},
          {"forecast", "QX1AAA", "QX2BBB", "--json"},
          {"propose", "QX1AAA", "QX2BBB"}}) {
      CommandResult r = c.run(args);
      EXPECT_EQ(r.code, 1) << ::testing::PrintToString(args);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, k.err);
    }
    // What shows no sky temperature needs no map.
    EXPECT_EQ(c.run({"moon", "QX1AAA", "QX2BBB"}).code, 0);
    EXPECT_EQ(c.run({"next", "--json"}).code, 0);
    EXPECT_EQ(c.run({"windows", "QX1AAA", "QX2BBB"}).code, 0);
  }
}

// moon looks at one minute: in the last days the Moon is computed for it answers, where the
// subcommands that look days ahead are refused.
TEST(MoonCommand, TheLastDaysOfTheMoonDates) {
  Commands c;
  c.env.now = toUtcMinute(*parseUtcTime("2100-02-27T00:00"));
  CommandResult r = c.run({"moon", "QX1AAA"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(c.run({"forecast"}).code, 2);
}

TEST(ForecastCommand, JsonOneObjectADay) {
  Commands c;
  json days = c.runJson({"forecast", "--days", "3", "--json"});
  ASSERT_EQ(days.size(), 3u);
  const char* dates[] = {"2026-12-20", "2026-12-21", "2026-12-22"};
  for (std::size_t i = 0; i < 3; ++i) {
    const json& d = days[i];
    EXPECT_EQ(keysOf(d), sorted({"date", "dec", "distance_km", "distance_loss_db", "sky_temp_k",
                                 "degradation_db", "sun_separation_deg", "window_minutes",
                                 "highest", "best_degradation_db", "best_at"}));
    EXPECT_EQ(d["date"], dates[i]);
    for (const char* k : {"dec", "distance_km", "distance_loss_db", "sky_temp_k", "degradation_db",
                          "sun_separation_deg"}) {
      EXPECT_TRUE(d[k].is_number()) << k;
    }
    for (const char* k : {"window_minutes", "highest", "best_degradation_db", "best_at"}) {
      EXPECT_TRUE(d[k].is_null()) << k;
    }
  }
  // At 00:00 UTC of the day, from the Earth's centre.
  sky::MoonSky m =
      sky::moonSky(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-21T00:00"))));
  EXPECT_NEAR(days[1]["dec"].get<double>(), m.decDeg, 0.0005);
  EXPECT_NEAR(days[1]["distance_km"].get<double>(), m.distanceKm, 0.05);
  // The sky and the degradation of an echo seen from the Earth's centre then, at 144 MHz by
  // default.
  const sky::SkyConditions at144 = *sky::SkyConditions::make(test::shippedSkyMap(), 144);
  const sky::EchoFigures centre = sky::geocentricFigures(
      sky::geocentricMoon(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-21T00:00")))),
      at144);
  EXPECT_NEAR(days[1]["sky_temp_k"].get<double>(), *centre.skyTempK, 0.01);
  EXPECT_NEAR(days[1]["degradation_db"].get<double>(), *centre.degradationDb, 0.005);
  EXPECT_NEAR(days[1]["distance_loss_db"].get<double>(), centre.distanceLossDb, 0.005);
  json at1296 = c.runJson({"forecast", "--days", "2", "--freq", "1296", "--json"});
  EXPECT_LT(at1296[1]["sky_temp_k"].get<double>(), days[1]["sky_temp_k"].get<double>());
}

// A pair's lowest degradation in the day: inside the day's windows, no higher than at any
// minute of them, and the degradation of its minute.
TEST(ForecastCommand, ThePairsLowestDegradationInTheDay) {
  Commands c;
  json days = c.runJson({"forecast", "QX1AAA", "QX2BBB", "--days", "3", "--json"});
  // The windows from the first day's start on.
  Commands fromMidnight;
  fromMidnight.env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  json windows = fromMidnight.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "3", "--json"});
  const sky::SkyConditions at144 = *sky::SkyConditions::make(test::shippedSkyMap(), 144);
  const sky::Site a = sky::siteOf({41.71, -72.73, 0}), b = sky::siteOf({52.52, 13.40, 0});
  auto dgrd = [&](UtcMinute m) {
    return *sky::pathFigures(sky::geocentricMoon(sky::utcFromMinutes(m)), a, b, at144)
                .degradationDb;
  };
  for (const json& d : days) {
    SCOPED_TRACE(d["date"].get<std::string>());
    ASSERT_TRUE(d["best_at"].is_string());
    const UtcMinute best = toUtcMinute(*parseUtcTime(d["best_at"].get<std::string>()));
    const UtcMinute day = toUtcMinute(*parseUtcTime(d["date"].get<std::string>() + "T00:00"));
    EXPECT_GE(best, day);
    EXPECT_LT(best, day + kMinutesPerDay);
    EXPECT_NEAR(d["best_degradation_db"].get<double>(), dgrd(best), 0.005);
    // Every half hour of the day's windows is no better (to a hundredth of a dB).
    int inside = 0;
    for (const json& w : windows) {
      const UtcMinute s = toUtcMinute(*parseUtcTime(w["start"].get<std::string>()));
      const UtcMinute e = toUtcMinute(*parseUtcTime(w["end"].get<std::string>()));
      inside += s <= best && best < e;
      for (UtcMinute m = std::max(s, day); m < std::min(e, day + kMinutesPerDay); m += 30) {
        EXPECT_GE(dgrd(m), d["best_degradation_db"].get<double>() - 0.01) << m;
      }
    }
    EXPECT_EQ(inside, 1) << "in a window";
  }
}

// The three best days are marked, by the lowest degradation as shown, never a day of Sun noise.
TEST(ForecastCommand, TheThreeBestDaysAreMarked) {
  Commands c;
  for (bool pair : {false, true}) {
    SCOPED_TRACE(pair);
    std::vector<std::string> args = {"forecast", "--days", "30"};
    if (pair) args.insert(args.begin() + 1, {"QX1AAA", "QX2BBB"});
    const CommandResult text = c.run(args);
    args.push_back("--json");
    const json days = c.runJson(args);
    std::vector<std::pair<long long, std::string>> ranked;
    for (const json& d : days) {
      const json& db = d[pair ? "best_degradation_db" : "degradation_db"];
      if (db.is_null() || d["sun_separation_deg"].get<double>() < 30) continue;
      ranked.push_back({std::llround(db.get<double>() * 100), d["date"]});
    }
    std::sort(ranked.begin(), ranked.end());
    ASSERT_GE(ranked.size(), 4u);
    int marked = 0;
    std::istringstream lines(text.out);
    for (std::string line; std::getline(lines, line);) {
      const bool best = line.size() > 4 && line.compare(line.size() - 4, 4, "best") == 0;
      marked += best;
      if (!best) continue;
      const std::string date = line.substr(0, 10);
      EXPECT_TRUE(date == ranked[0].second || date == ranked[1].second || date == ranked[2].second)
          << line;
      EXPECT_EQ(line.find("Sun noise"), std::string::npos) << line;
    }
    EXPECT_EQ(marked, 3) << text.out;
  }
  // Of three days every one would be among the best.
  EXPECT_EQ(c.run({"forecast", "--days", "3"}).out.find("best"), std::string::npos);
}

TEST(ForecastCommand, ThePairsMinutesAreThoseOfTheWindowsInTheDay) {
  Commands c;
  json days = c.runJson({"forecast", "QX1AAA", "QX2BBB", "--days", "4", "--json"});
  // The windows from the day before the first to after the last, cut at each UTC midnight.
  Commands earlier;
  earlier.env.now = toUtcMinute(*parseUtcTime("2026-12-19T00:00"));
  json windows = earlier.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "6", "--json"});
  ASSERT_FALSE(windows.empty());
  for (const json& d : days) {
    const UtcMinute from = toUtcMinute(*parseUtcTime(d["date"].get<std::string>() + "T00:00"));
    const UtcMinute until = from + kMinutesPerDay;
    long long minutes = 0;
    for (const json& w : windows) {
      UtcMinute s = toUtcMinute(*parseUtcTime(w["start"].get<std::string>()));
      UtcMinute e = toUtcMinute(*parseUtcTime(w["end"].get<std::string>()));
      minutes += std::max<UtcMinute>(0, std::min(e, until) - std::max(s, from));
    }
    EXPECT_TRUE(d["window_minutes"].is_number_integer());
    EXPECT_EQ(d["window_minutes"].get<long long>(), minutes) << d["date"];
    EXPECT_EQ(d["highest"].is_null(), minutes == 0);
    if (minutes > 0) {
      EXPECT_GT(d["highest"].get<double>(), 0.0);
      EXPECT_LE(d["highest"].get<double>(), 90.0);
    }
  }
}

TEST(ForecastCommand, TextMarksWeekendsAndSunNoise) {
  Commands c;
  c.env.now = toUtcMinute(*parseUtcTime("2026-12-07T12:00"));
  CommandResult r = c.run({"forecast", "--days", "7"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto line = [&](const std::string& date) {
    std::size_t at = r.out.find("\n" + date);
    EXPECT_NE(at, std::string::npos) << date;
    return r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
  };
  EXPECT_EQ(line("2026-12-07").substr(12, 3), "Mon");
  EXPECT_EQ(line("2026-12-07").find("weekend"), std::string::npos);
  EXPECT_NE(line("2026-12-12").find("weekend"), std::string::npos);
  EXPECT_NE(line("2026-12-13").find("weekend"), std::string::npos);
  // New Moon on the 9th: the Sun stands within two beam widths (30 degrees at 144 MHz) from
  // the 7th to the 10th; within 6 degrees (at 1296 MHz) only on the 9th.
  for (const char* date : {"2026-12-07", "2026-12-09", "2026-12-10"}) {
    EXPECT_NE(line(date).find("Sun noise"), std::string::npos) << r.out;
  }
  EXPECT_EQ(line("2026-12-13").find("Sun noise"), std::string::npos);
  r = c.run({"forecast", "--days", "7", "--freq", "1296"});
  EXPECT_NE(line("2026-12-09").find("Sun noise"), std::string::npos) << r.out;
  EXPECT_EQ(line("2026-12-10").find("Sun noise"), std::string::npos) << r.out;
}

TEST(NextCommand, JsonHasTheScheduleAndItsMoonData) {
  Commands c;
  json due = c.runJson({"next", "--json"});
  ASSERT_EQ(due.size(), 3u) << "the January schedule is beyond the week";
  for (const json& s : due) {
    EXPECT_EQ(keysOf(s), sorted({"utc", "stat_a", "stat_b", "freq", "pa", "pb", "notes", "el_a",
                                 "el_b", "az_a", "az_b", "doppler_a_to_b_hz", "distance_loss_db",
                                 "running", "moon_up"}));
    for (const char* k : {"utc", "stat_a", "stat_b", "freq", "pa", "pb", "notes"}) {
      EXPECT_TRUE(s[k].is_string()) << k;
    }
    EXPECT_TRUE(s["distance_loss_db"].is_number());
    EXPECT_EQ(s["running"], false);
  }
  EXPECT_EQ(due[0]["utc"], "2026-12-21T21:30Z");
  EXPECT_EQ(due[0]["notes"], "CW \"fast\"");
  EXPECT_TRUE(due[0]["doppler_a_to_b_hz"].is_number()) << "1296 MHz, both stations known";
  for (const char* k : {"el_a", "el_b", "az_a", "az_b"}) EXPECT_TRUE(due[0][k].is_number()) << k;
  // moon_up: true when the Moon is up at both stations, false when it is below the horizon at
  // one, even when the other is not known (a known station up and one not known give null, as
  // next --tsv shows with "-").
  EXPECT_EQ(due[0]["moon_up"], true) << due[0]["el_a"] << " " << due[0]["el_b"];
  EXPECT_EQ(due[1]["moon_up"], false) << due[1]["el_a"];
  EXPECT_EQ(due[2]["moon_up"], true) << due[2]["el_a"] << " " << due[2]["el_b"];
  // QX9ZZZ is not in EME.PCH: its angles and the Doppler are null.
  EXPECT_TRUE(due[1]["el_b"].is_null());
  EXPECT_TRUE(due[1]["az_b"].is_null());
  EXPECT_TRUE(due[1]["el_a"].is_number());
  EXPECT_TRUE(due[1]["doppler_a_to_b_hz"].is_null());
  // "10G" is the 10 GHz band, read as 10368 MHz.
  EXPECT_EQ(due[2]["freq"], "10G");
  EXPECT_EQ(due[2]["pa"], "P");
  sky::MoonData at10g =
      sky::moonData(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-23T03:00"))), 10368.0,
                    sky::Station{41.71, -72.73, 0}, sky::Station{52.52, 13.40, 0});
  ASSERT_TRUE(due[2]["doppler_a_to_b_hz"].is_number());
  EXPECT_NEAR(due[2]["doppler_a_to_b_hz"].get<double>(), *at10g.pair->dopplerAToBHz, 0.5);

  sky::MoonData d =
      sky::moonData(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-21T21:30"))), 1296.0,
                    sky::Station{41.71, -72.73, 0}, sky::Station{52.52, 13.40, 0});
  EXPECT_NEAR(due[0]["el_a"].get<double>(), d.a->moon.elevationDeg, 0.05);
  EXPECT_NEAR(due[0]["az_b"].get<double>(), d.b->moon.azimuthDeg, 0.05);
  EXPECT_NEAR(due[0]["doppler_a_to_b_hz"].get<double>(), *d.pair->dopplerAToBHz, 0.5);

  c.env.now = toUtcMinute(*parseUtcTime("2027-03-01T00:00"));
  EXPECT_EQ(c.run({"next", "--json"}).out, "[]\n");
}

// next --json lists what the listing lists: with a call only that station's schedules, and a
// schedule that started less than its length (60 minutes) ago, marked running, with its Moon at its
// start.
TEST(NextCommand, JsonTakesTheCallAndTheRunningSchedules) {
  Commands c;
  c.env.now = toUtcMinute(*parseUtcTime("2026-12-21T22:29"));
  json due = c.runJson({"next", "qx1aaa", "--days", "2", "--json"});
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0]["utc"], "2026-12-21T21:30Z");
  EXPECT_EQ(due[0]["running"], true);
  EXPECT_EQ(due[1]["utc"], "2026-12-23T03:00Z");
  EXPECT_EQ(due[1]["running"], false);
  const std::string tsv = c.run({"next", "qx1aaa", "--days", "2", "--tsv"}).out;
  EXPECT_NE(tsv.find("\n2026-12-21T21:30Z\t1\t"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("\n2026-12-23T03:00Z\t0\t"), std::string::npos) << tsv;
  sky::MoonData d =
      sky::moonData(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-21T21:30"))), 1296.0,
                    sky::Station{41.71, -72.73, 0}, sky::Station{52.52, 13.40, 0});
  EXPECT_NEAR(due[0]["el_a"].get<double>(), d.a->moon.elevationDeg, 0.05);
  // At 22:30 it has ended; QX9ZZZ's schedule is QX2BBB's, not QX1AAA's.
  c.env.now = toUtcMinute(*parseUtcTime("2026-12-21T22:30"));
  due = c.runJson({"next", "QX1AAA", "--days", "2", "--json"});
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0]["utc"], "2026-12-23T03:00Z");
  due = c.runJson({"next", "QX9ZZZ", "--json"});
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0]["stat_b"], "QX9ZZZ");
  EXPECT_EQ(c.run({"next", "QX3CCC", "--days", "1", "--json"}).out, "[]\n");
}

TEST(WindowsCommand, JsonOneObjectAWindow) {
  Commands c;
  json windows = c.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "3", "--json"});
  CommandResult tsv = c.run({"windows", "QX1AAA", "QX2BBB", "--days", "3", "--tsv"});
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(static_cast<long>(windows.size()),
            std::count(tsv.out.begin(), tsv.out.end(), '\n') - 1);
  for (const json& w : windows) {
    EXPECT_EQ(keysOf(w), sorted({"start", "end", "minutes", "highest", "az_a_start", "az_b_start",
                                 "az_a_end", "az_b_end"}));
    EXPECT_TRUE(w["minutes"].is_number_integer());
    for (const char* k : {"highest", "az_a_start", "az_b_start", "az_a_end", "az_b_end"}) {
      EXPECT_TRUE(w[k].is_number()) << k;
    }
    const std::string start = w["start"], end = w["end"];
    EXPECT_EQ(start.back(), 'Z');
    EXPECT_EQ(toUtcMinute(*parseUtcTime(end)) - toUtcMinute(*parseUtcTime(start)),
              w["minutes"].get<long long>());
    // The same windows as the tab-separated listing.
    EXPECT_NE(tsv.out.find(start + "\t" + end + "\t" + std::to_string(w["minutes"].get<int>())),
              std::string::npos);
  }
  EXPECT_EQ(c.run({"windows", "QX1AAA", "QX2BBB", "--days", "3", "--min", "89", "--json"}).out,
            "[]\n");
}

}  // namespace
}  // namespace lunaplan

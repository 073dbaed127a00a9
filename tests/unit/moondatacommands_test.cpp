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
#include "stations/moondatabox.h"
#include "support/parallactic.h"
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
                      "range_rate_m_s", "self_doppler_hz", "polarisation_deg"}));
    EXPECT_TRUE(s["horizon_deg"].is_null());
    EXPECT_TRUE(s["up"].is_boolean());
    EXPECT_TRUE(s["call"].is_string());
    for (const char* k : {"lat", "lon_east", "az", "el", "distance_km", "range_rate_m_s",
                          "self_doppler_hz", "polarisation_deg"}) {
      EXPECT_TRUE(s[k].is_number()) << k;
    }
  }
  // The stations in the order given, with east longitudes.
  EXPECT_EQ(j["stations"][0]["call"], "QX2BBB");
  EXPECT_EQ(j["stations"][0]["lon_east"], 13.4);
  EXPECT_EQ(j["stations"][1]["lon_east"], -72.73);
  EXPECT_EQ(keysOf(j["pair"]), sorted({"doppler_a_to_b_hz", "doppler_b_to_a_hz",
                                       "polarisation_offset_deg", "mismatch_loss_db"}));
  for (auto it = j["pair"].begin(); it != j["pair"].end(); ++it) EXPECT_TRUE(it->is_number());
  EXPECT_EQ(keysOf(j["moon"]), sorted({"ra", "dec", "distance_km", "path_loss_db",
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
  EXPECT_NEAR(j["moon"]["path_loss_db"].get<double>(),
              40 * std::log10(j["moon"]["distance_km"].get<double>() / 356903), 0.01);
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
  EXPECT_EQ(r.out.rfind("2026-12-23 03:00 UTC, 1296 MHz\n\n                  QX1AAA", 0), 0u)
      << r.out;
  for (const char* label :
       {"\nAzimuth ", "\nElevation ", "\nSelf echo ", "\nPolarisation ", "\nDoppler A to B ",
        "\nMismatch loss ", "\nPath loss ", "\nSun ", "\nGalactic centre "}) {
    EXPECT_NE(r.out.find(label), std::string::npos) << label;
  }
  // Near new Moon (2026-12-09 00:52 UTC) the Sun is marked.
  r = c.run({"moon", "QX1AAA", "--at", "2026-12-09T01:00"});
  EXPECT_NE(r.out.find("under 10: Sun noise"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no frequency given"), std::string::npos);
  EXPECT_EQ(r.out.find("Self echo"), std::string::npos);
  EXPECT_EQ(r.out.find("Doppler A to B"), std::string::npos);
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
    EXPECT_EQ(keysOf(d), sorted({"date", "dec", "distance_km", "path_loss_db", "sun_separation_deg",
                                 "window_minutes", "highest"}));
    EXPECT_EQ(d["date"], dates[i]);
    for (const char* k : {"dec", "distance_km", "path_loss_db", "sun_separation_deg"}) {
      EXPECT_TRUE(d[k].is_number()) << k;
    }
    EXPECT_TRUE(d["window_minutes"].is_null());
    EXPECT_TRUE(d["highest"].is_null());
  }
  // At 00:00 UTC of the day, from the Earth's centre.
  sky::MoonSky m =
      sky::moonSky(sky::utcFromMinutes(toUtcMinute(*parseUtcTime("2026-12-21T00:00"))));
  EXPECT_NEAR(days[1]["dec"].get<double>(), m.decDeg, 0.0005);
  EXPECT_NEAR(days[1]["distance_km"].get<double>(), m.distanceKm, 0.05);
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
  // New Moon on the 9th: the Sun stands within 10 degrees at 00:00 of the 9th.
  EXPECT_NE(line("2026-12-09").find("Sun noise"), std::string::npos) << r.out;
  EXPECT_EQ(line("2026-12-13").find("Sun noise"), std::string::npos);
}

TEST(NextCommand, JsonHasTheScheduleAndItsMoonData) {
  Commands c;
  json due = c.runJson({"next", "--json"});
  ASSERT_EQ(due.size(), 3u) << "the January schedule is beyond the week";
  for (const json& s : due) {
    EXPECT_EQ(keysOf(s),
              sorted({"utc", "stat_a", "stat_b", "freq", "pa", "pb", "notes", "el_a", "el_b",
                      "az_a", "az_b", "doppler_a_to_b_hz", "path_loss_db", "running", "moon_up"}));
    for (const char* k : {"utc", "stat_a", "stat_b", "freq", "pa", "pb", "notes"}) {
      EXPECT_TRUE(s[k].is_string()) << k;
    }
    EXPECT_TRUE(s["path_loss_db"].is_number());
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

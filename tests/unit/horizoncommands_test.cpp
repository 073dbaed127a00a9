// The stations' horizon masks of EME.HOR in the subcommands that decide whether the Moon is
// usable: windows against a scan of every minute with the mask, the mask beside --min, a
// mask that hides every pass, propose and forecast inside the masked windows, moon and the F4
// box saying when the Moon stands behind a mask, the rotator holding behind it; and the
// errors: a malformed record (exit 1 with its line, the other stations' records still used),
// an unreadable file, an empty one, --no-horizon.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "plan/chart.h"
#include "plan/moonwindows.h"
#include "sky/ephemeris.h"
#include "sky/moonposition.h"
#include "stations/moondatabox.h"
#include "support/skymapbytes.h"
#include "support/tempdir.h"
#include "tracking/tracker.h"

namespace lunaplan {
namespace {

using nlohmann::json;

// Trees to the east of QX1AAA and its house to the south-west, steep at both: the Moon rises
// behind them and sets behind the roof.
const char* const kMasks =
    "# the horizon of the demo stations\r\n"
    "QX1AAA\r\n"
    "0 2\r\n80 2\r\n82 25 # oaks\r\n125 25\r\n127 3\r\n215 3\r\n218 30 # the roof\r\n"
    "250 30\r\n252 2\r\n360 2\r\n"
    "\r\n"
    "QX2BBB\r\n"
    "0 1\r\n180 6\r\n";

struct Book {
  test::TempDir dir;
  DataDir data{dir.path()};
  CommandEnv env;
  explicit Book(const std::string& masks = kMasks) {
    dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,12,21,2130,1296,,,,"});
    dir.write("EME.PCH",
              "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
              "QX1AAA\r\n41.71 N\r\n72.73 W\r\n"
              "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
              "QX3CCC\r\n40.35 N\r\n74.66 W\r\n\x1a");
    if (!masks.empty()) dir.write("EME.HOR", masks);
    env.dir = &data;
    env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
    env.stations = commandStations(data);
    env.horizons = commandHorizons(data);
    env.skyMap = &test::shippedSkyMapLoad;
  }
  CommandResult run(const std::vector<std::string>& args) const { return runSubcommand(args, env); }
  json runJson(const std::vector<std::string>& args) const {
    CommandResult r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return json::parse(r.out);
  }
};

const StationPosition kQx1{41.71, 72.73}, kQx2{52.52, -13.40};

// The mask of a call in kMasks.
sky::HorizonMask maskOf(const std::string& call) {
  return horizonsOfText(kMasks, {call}).stations[call].mask;
}

struct Window {
  UtcMinute start, end;
};

// The minutes at which the Moon stands at or above both limits, scanned one by one.
std::vector<Window> everyMinute(UtcMinute from, int days, const sky::ElevationLimits& a,
                                const sky::ElevationLimits& b) {
  const UtcMinute until = from + days * kMinutesPerDay;
  const sky::MoonEphemeris eph(sky::utcFromMinutes(from), sky::utcFromMinutes(until));
  const sky::Site sa = sky::siteOf(skyStation(kQx1)), sb = sky::siteOf(skyStation(kQx2));
  auto seen = [](const sky::MoonPosition& p, const sky::ElevationLimits& l) {
    return p.elevationDeg >= l.lowestAt(p.azimuthDeg) && p.elevationDeg <= l.maxElevationDeg;
  };
  std::vector<Window> out;
  bool open = false;
  for (UtcMinute m = from; m < until; ++m) {
    const sky::UtcInstant t = sky::utcFromMinutes(m);
    const bool in = seen(eph.position(t, sa), a) && seen(eph.position(t, sb), b);
    if (in && !open) out.push_back({m, until});
    if (!in && open) out.back().end = m;
    open = in;
  }
  return out;
}

void expectWindows(const json& found, const std::vector<Window>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i]["start"], isoMinute(expected[i].start)) << i;
    EXPECT_EQ(found[i]["end"], isoMinute(expected[i].end)) << i;
  }
}

TEST(HorizonCommands, WindowsEdgesAreTheMinutesOfTheMaskedScan) {
  const sky::HorizonMask m1 = maskOf("QX1AAA"), m2 = maskOf("QX2BBB");
  ASSERT_EQ(m1.points().size(), 10u);
  ASSERT_EQ(m2.points().size(), 2u);

  Book book;
  const UtcMinute now = book.env.now;
  expectWindows(book.runJson({"windows", "QX1AAA", "qx2bbb", "--days", "4", "--json"}),
                everyMinute(now, 4, {0, 90, m1}, {0, 90, m2}));
  // --min above the mask where the mask is low: the larger of the two counts.
  expectWindows(book.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "4", "--min-a", "10",
                              "--min-b", "4", "--max-b", "40", "--json"}),
                everyMinute(now, 4, {10, 90, m1}, {4, 40, m2}));
  // Without the masks the windows are those of --min alone, and longer.
  const json masked = book.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "4", "--json"});
  const json flat =
      book.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "4", "--no-horizon", "--json"});
  expectWindows(flat, everyMinute(now, 4, {}, {}));
  long maskedMinutes = 0, flatMinutes = 0;
  for (const json& w : masked) maskedMinutes += w["minutes"].get<long>();
  for (const json& w : flat) flatMinutes += w["minutes"].get<long>();
  EXPECT_LT(maskedMinutes + 60, flatMinutes);
}

TEST(HorizonCommands, AMaskThatHidesEveryPassLeavesNoWindowNorSlotNorMinute) {
  // A wall of 80 degrees all round QX2BBB but for the north, where the Moon never stands.
  Book book("QX2BBB\n0 0\n10 80\n350 80\n360 0\n");
  CommandResult w = book.run({"windows", "QX1AAA", "QX2BBB"});
  EXPECT_EQ(w.code, 0);
  EXPECT_EQ(w.out,
            "The Moon is not at 0 degrees or above at QX1AAA and clear of the horizon mask and "
            "at 0 degrees or above at QX2BBB at the same time in the next 3 days.\n");
  CommandResult p = book.run({"propose", "QX1AAA", "QX2BBB", "--days", "2"});
  EXPECT_EQ(p.code, 0) << p.err;
  EXPECT_EQ(p.out, "No free slot of 60 minutes for QX1AAA and QX2BBB in the next 2 days.\n");
  for (const json& day : book.runJson({"forecast", "QX1AAA", "QX2BBB", "--days", "3", "--json"})) {
    EXPECT_EQ(day["window_minutes"], 0);
    EXPECT_TRUE(day["highest"].is_null());
  }
  // The wall ignored, the Moon is there as before.
  EXPECT_NE(book.run({"windows", "QX1AAA", "QX2BBB", "--no-horizon"}).out.find("Start (UTC)"),
            std::string::npos);
}

TEST(HorizonCommands, ProposalsAndForecastLieInsideTheMaskedWindows) {
  Book book;
  const json windows = book.runJson({"windows", "QX1AAA", "QX2BBB", "--days", "3", "--json"});
  ASSERT_FALSE(windows.empty());
  const json slots =
      book.runJson({"propose", "QX1AAA", "QX2BBB", "--days", "3", "--count", "50", "--json"});
  ASSERT_FALSE(slots.empty());
  for (const json& s : slots) {
    const bool inside = std::any_of(windows.begin(), windows.end(), [&](const json& w) {
      return w["start"].get<std::string>() <= s["start"].get<std::string>() &&
             s["end"].get<std::string>() <= w["end"].get<std::string>();
    });
    EXPECT_TRUE(inside) << s["start"];
  }
  // The flat horizon gives slots the masks keep out.
  const json flatSlots = book.runJson(
      {"propose", "QX1AAA", "QX2BBB", "--days", "3", "--count", "50", "--no-horizon", "--json"});
  EXPECT_GT(flatSlots.size(), slots.size());

  // forecast's minutes of a day are those of the masked windows in it.
  const json days = book.runJson({"forecast", "QX1AAA", "QX2BBB", "--days", "1", "--json"});
  const UtcMinute dayStart = book.env.now - book.env.now % kMinutesPerDay;
  long minutes = 0;
  for (const Window& w :
       everyMinute(dayStart, 1, {0, 90, maskOf("QX1AAA")}, {0, 90, maskOf("QX2BBB")})) {
    minutes += w.end - w.start;
  }
  EXPECT_GT(minutes, 0);
  EXPECT_EQ(days[0]["window_minutes"], minutes);
}

TEST(HorizonCommands, MoonSaysWhenTheMoonStandsBehindAMask) {
  // On 2026-12-20 the Moon rises at QX1AAA over the low eastern horizon, at 20:00 UTC it stands
  // at 17.7 degrees at azimuth 78.4 (the mask 2 there), at 20:30 at 23.1 degrees at azimuth
  // 82.8, behind the oaks of 25 degrees.
  Book book;
  for (const char* at : {"2026-12-20T20:00", "2026-12-20T20:30"}) {
    SCOPED_TRACE(at);
    const json j = book.runJson({"moon", "QX1AAA", "QX2BBB", "--at", at, "--json"});
    const json& a = j["stations"][0];
    ASSERT_TRUE(a["horizon_deg"].is_number());
    EXPECT_TRUE(j["stations"][1]["horizon_deg"].is_number());
    EXPECT_NEAR(a["horizon_deg"].get<double>(), maskOf("QX1AAA").elevationAt(a["az"].get<double>()),
                0.005);
    const bool behind = a["el"].get<double>() < a["horizon_deg"].get<double>();
    EXPECT_EQ(behind, std::string(at) == "2026-12-20T20:30");
    const std::string text = book.run({"moon", "QX1AAA", "QX2BBB", "--at", at}).out;
    EXPECT_NE(text.find("Horizon mask      "), std::string::npos) << text;
    EXPECT_EQ(text.find("QX1AAA: Moon behind the horizon mask\n") != std::string::npos, behind)
        << text;
    EXPECT_EQ(text.find("QX2BBB: Moon behind"), std::string::npos) << text;
  }
  // A station without a record has none; --no-horizon shows none at all.
  EXPECT_TRUE(book.runJson({"moon", "QX3CCC", "--json"})["stations"][0]["horizon_deg"].is_null());
  const std::string plain =
      book.run({"moon", "QX1AAA", "--at", "2026-12-20T20:30", "--no-horizon"}).out;
  EXPECT_EQ(plain.find("Horizon mask"), std::string::npos);
  EXPECT_EQ(plain.find("behind"), std::string::npos);
}

TEST(HorizonCommands, TheChartDrawsTheMaskAsTheLimitAndItsWindows) {
  ChartRequest r;
  r.a = ChartStation{"QX1AAA", kQx1, {0, 90, maskOf("QX1AAA")}};
  r.b = ChartStation{"QX2BBB", kQx2, {5, 90, maskOf("QX2BBB")}};
  r.from = toUtcMinute(*parseUtcTime("2026-12-20T12:00"));
  r.minutes = 24 * 60;
  const Chart c = buildChart(r, {});
  // The windows are those of the masked scan, and the limit line follows each mask where it
  // stands above the fixed minimum.
  const std::vector<Window> scan = everyMinute(r.from, 1, r.a.limits, r.b.limits);
  ASSERT_EQ(c.windows.size(), scan.size());
  for (std::size_t i = 0; i < scan.size(); ++i) {
    EXPECT_EQ(c.windows[i].start, scan[i].start);
    EXPECT_EQ(c.windows[i].end, scan[i].end);
  }
  EXPECT_TRUE(c.stations[0].lowestShown);
  for (const CurvePoint& p : c.stations[0].points) {
    EXPECT_DOUBLE_EQ(p.lowestDeg, std::max(0.0, maskOf("QX1AAA").elevationAt(p.azimuthDeg)));
  }
  for (const CurvePoint& p : c.stations[1].points) {
    EXPECT_DOUBLE_EQ(p.lowestDeg, std::max(5.0, maskOf("QX2BBB").elevationAt(p.azimuthDeg)));
  }
  // Through the command: --no-horizon draws the flat limits.
  Book book;
  EXPECT_EQ(book.run({"chart", "QX1AAA", "QX2BBB"}).code, 0);
  EXPECT_NE(book.run({"chart", "QX1AAA", "QX2BBB"}).out,
            book.run({"chart", "QX1AAA", "QX2BBB", "--no-horizon"}).out);
}

TEST(HorizonCommands, NextAndTheCalendarMarkTheMoonDownBehindAMask) {
  // At 20:30 UTC on 2026-12-20 the Moon stands at 23.1 degrees at QX1AAA, behind the oaks of
  // 25; at 20:00 at 17.7 over the low horizon (as in the moon test).
  Book book;
  book.dir.writeLines(
      "SCHED.LPD", {"QX1AAA,QX2BBB,12,20,2030,1296,,,oaks,", "QX1AAA,QX2BBB,12,20,2000,432,,,,"});
  const std::string text = book.run({"next"}).out;
  EXPECT_NE(text.find("2026-12-20  20:00  QX1AAA  QX2BBB  432           17.7  57.7\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("23.1  56.9  A down  oaks"), std::string::npos) << text;
  const std::string tsv = book.run({"next", "--tsv"}).out;
  EXPECT_NE(tsv.find("\t23.1\t56.9\toaks\t0\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("\t17.7\t57.7\t\t1\n"), std::string::npos) << tsv;
  const json j = book.runJson({"next", "--json"});
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["moon_up"], true);
  EXPECT_EQ(j[1]["moon_up"], false);
  CommandResult cal = book.run({"calendar"});
  EXPECT_NE(cal.out.find("Moon down at QX1AAA"), std::string::npos);
  // Without the masks the Moon is up at both.
  EXPECT_EQ(book.run({"next", "--no-horizon"}).out.find("down"), std::string::npos);
  EXPECT_EQ(book.runJson({"next", "--json", "--no-horizon"})[1]["moon_up"], true);
  EXPECT_EQ(book.run({"calendar", "--no-horizon"}).out.find("Moon down"), std::string::npos);
}

TEST(HorizonCommands, AListingGoesOnWithoutAMalformedMaskAndSaysSo) {
  Book book("QX1AAA\n0 2\n90 95\n");
  book.dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,12,20,2030,1296,,,oaks,"});
  for (const char* sub : {"next", "calendar"}) {
    SCOPED_TRACE(sub);
    CommandResult r = book.run({sub});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err,
              "lunaplan: the horizon mask of QX1AAA cannot be used: EME.HOR line 3: the elevation "
              "95 is not within -5 to 90; a flat horizon is taken for it\n");
    EXPECT_EQ(r.out.find("down"), std::string::npos) << r.out;
  }
  EXPECT_EQ(book.run({"next", "--no-horizon"}).err, "");
}

TEST(HorizonCommands, AMalformedRecordStopsWhatNeedsItAndNothingElse) {
  Book book(
      "QX1AAA\n0 2\n90 95\n\n"  // line 3: an elevation above 90
      "QX2BBB\n0 1\n180 6\n");
  const std::string why =
      "the horizon mask of QX1AAA cannot be used: EME.HOR line 3: the elevation 95 is not "
      "within -5 to 90 (--no-horizon ignores EME.HOR)";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"windows", "QX1AAA", "QX2BBB"},
        std::vector<std::string>{"propose", "QX2BBB", "QX1AAA"},
        std::vector<std::string>{"forecast", "QX1AAA", "QX2BBB"},
        std::vector<std::string>{"moon", "QX1AAA"}}) {
    SCOPED_TRACE(args[0]);
    CommandResult r = book.run(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lunaplan: " + why + "\n");
    std::vector<std::string> ignoring = args;
    ignoring.push_back("--no-horizon");
    EXPECT_EQ(book.run(ignoring).code, 0);
  }
  // QX2BBB's record stays usable, and a station without one is flat.
  const json m = book.runJson({"moon", "QX2BBB", "QX3CCC", "--json"});
  EXPECT_TRUE(m["stations"][0]["horizon_deg"].is_number());
  EXPECT_EQ(book.run({"windows", "QX2BBB", "QX3CCC"}).code, 0);
}

TEST(HorizonCommands, AnUnreadableFileIsAnErrorAndAnEmptyOneHoldsNoMask) {
  {
    // A FIFO under the name, which no read may wait on, as for EME.PCH.
    Book book("");
    ASSERT_EQ(::mkfifo((book.dir.path() / "EME.HOR").c_str(), 0644), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"windows", "QX1AAA", "QX2BBB"},
          std::vector<std::string>{"moon", "QX1AAA"}, std::vector<std::string>{"stations"}}) {
      CommandResult r = book.run(args);
      EXPECT_EQ(r.code, 1) << args[0];
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "lunaplan: I/O error 5 opening EME.HOR: Not a regular file\n");
    }
    EXPECT_EQ(book.run({"windows", "QX1AAA", "QX2BBB", "--no-horizon"}).code, 0);
  }
  {
    Book empty("");
    empty.dir.write("EME.HOR", "");
    Book none("");
    EXPECT_EQ(empty.run({"windows", "QX1AAA", "QX2BBB"}).out,
              none.run({"windows", "QX1AAA", "QX2BBB"}).out);
    EXPECT_EQ(empty.run({"windows", "QX1AAA", "QX2BBB"}).out,
              none.run({"windows", "QX1AAA", "QX2BBB", "--no-horizon"}).out);
  }
}

TEST(HorizonCommands, TheMoonDataBoxSaysBehindTheHorizonMask) {
  const HorizonFile horizons = horizonsOfText(kMasks, {"QX1AAA", "QX2BBB"});
  const StationCoordinates a{41.71, 72.73}, b{52.52, -13.40};
  // 2026-12-20 20:00 UTC (in the year nearest to a now in December).
  const std::time_t now = 1797724800;
  auto notes = [&](const HorizonFile& h, const std::string& time) {
    MoonDataText text =
        moonDataText({"QX1AAA", "QX2BBB", "12", "20", time, "1296"}, {a, b}, true, now, {}, h);
    std::string all;
    for (const std::string& row : text.rows) all += row + " ";
    return all;
  };
  // Find a minute when QX1AAA's Moon stands above 0 but behind the oaks or the roof.
  const sky::HorizonMask& m = horizons.stations.at("QX1AAA").mask;
  std::string behindAt;
  for (int minute = 0; minute < 24 * 60 && behindAt.empty(); minute += 10) {
    const sky::MoonPosition p =
        sky::moonPosition(sky::UtcInstant{1797724800.0 + minute * 60}, skyStation(kQx1));
    if (p.elevationDeg > 0 && p.elevationDeg < m.elevationAt(p.azimuthDeg) - 1) {
      char hhmm[8];
      std::snprintf(hhmm, sizeof hhmm, "%02d%02d", minute / 60, minute % 60);
      behindAt = hhmm;
    }
  }
  ASSERT_FALSE(behindAt.empty());
  EXPECT_NE(notes(horizons, behindAt).find("QX1AAA: Moon behind the horizon mask."),
            std::string::npos)
      << notes(horizons, behindAt);
  EXPECT_EQ(notes(HorizonFile{}, behindAt).find("horizon mask"), std::string::npos);
  HorizonFile bad;
  bad.stations["QX2BBB"].problem = "EME.HOR line 9: the azimuth 400 is not within 0 to 360";
  EXPECT_NE(notes(bad, behindAt).find("QX2BBB's horizon mask not used: EME.HOR line 9."),
            std::string::npos)
      << notes(bad, behindAt);
}

}  // namespace
}  // namespace lunaplan

// "propose": its command line, the proposals against a plain search of every slot of the
// grid, and "--add" with what it refuses.
#include "commands/propose.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book/frequency.h"
#include "book/schedfile.h"
#include "commands/arguments.h"
#include "commands/errors.h"
#include "commands/proposeadd.h"
#include "commands/sources.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "files/dirlock.h"
#include "moon/numeric.h"
#include "plan/booktimes.h"
#include "plan/moonwindows.h"
#include "plan/pairmoon.h"
#include "sky/instant.h"
#include "sky/moonposition.h"
#include "sky/moonsky.h"
#include "sky/pathquality.h"
#include "support/skymapbytes.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using nlohmann::json;

// The parse result is dereferenced without a test, so the text must be one that parseUtcTime
// accepts. Callers here pass the form 2026-12-20T03:00, to the minute and without a trailing Z.
UtcMinute at(const char* text) {
  return toUtcMinute(*parseUtcTime(text));
}

// Two steps are checked: parseCommandLine keeps the calls as typed and fills in the defaults, and
// proposeRequest makes the calls upper case and turns the options into limits for each station.
TEST(ProposeCommandLine, OptionsAndDefaults) {
  CommandLine d = parseCommandLine({"propose", "qx1aaa", "QX2BBB"});
  EXPECT_EQ(d.command, Subcommand::kPropose);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"qx1aaa", "QX2BBB"}));
  EXPECT_EQ(d.days, 7);
  EXPECT_EQ(d.lengthMinutes, 60);
  EXPECT_EQ(d.everyMinutes, 30);
  EXPECT_EQ(d.count, 10);
  EXPECT_EQ(d.addNumber, 0);
  EXPECT_FALSE(d.json);
  ProposeRequest r = proposeRequest(d, 1000);
  EXPECT_EQ(r.call1, "QX1AAA");
  EXPECT_EQ(r.limitsA.minElevationDeg, 0);
  EXPECT_EQ(r.limitsA.maxElevationDeg, 90);
  EXPECT_FALSE(r.freqMhz);

  // Values come both attached with "=" and as the next argument, and the two forms may be mixed in
  // one command line. The maximum given for the first call leaves the second at its default of 90.
  CommandLine o = parseCommandLine({"propose", "A", "B", "--days=30", "--len", "90", "--every",
                                    "15", "--min-a", "5", "--min-b=-1.5", "--max-a", "40", "--freq",
                                    "1296.1", "--count", "3", "--add", "2"});
  r = proposeRequest(o, 1000);
  EXPECT_EQ(r.days, 30);
  EXPECT_EQ(r.lengthMinutes, 90);
  EXPECT_EQ(r.everyMinutes, 15);
  EXPECT_EQ(r.count, 3u);
  EXPECT_EQ(r.limitsA.minElevationDeg, 5);
  EXPECT_EQ(r.limitsA.maxElevationDeg, 40);
  EXPECT_EQ(r.limitsB.minElevationDeg, -1.5);
  EXPECT_EQ(r.limitsB.maxElevationDeg, 90);
  EXPECT_EQ(r.freqMhz, 1296.1);
  EXPECT_EQ(o.addNumber, 2);
  // --min sets the minimum of both stations at once, while --max-b touches only the second.
  r = proposeRequest(parseCommandLine({"propose", "A", "B", "--min", "10", "--max-b", "60"}), 0);
  EXPECT_EQ(r.limitsA.minElevationDeg, 10);
  EXPECT_EQ(r.limitsB.minElevationDeg, 10);
  EXPECT_EQ(r.limitsB.maxElevationDeg, 60);
  // A station's own minimum stands before --min.
  r = proposeRequest(parseCommandLine({"propose", "A", "B", "--min", "5", "--min-a", "3"}), 0);
  EXPECT_EQ(r.limitsA.minElevationDeg, 3);
  EXPECT_EQ(r.limitsB.minElevationDeg, 5);
  EXPECT_TRUE(parseCommandLine({"propose", "--json", "A", "B"}).json);
}

TEST(ProposeCommandLine, WrongCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // A fragment looked for anywhere in the error text, so a case need not repeat the whole
    // message.
    const char* message;
  };
  const Case cases[] = {
      {{"propose", "A"}, "propose needs two calls"},
      {{"propose", "A", "B", "C"}, "unexpected argument \"C\" for propose"},
      {{"propose", "A", "B", "--step", "5"}, "unknown option --step for propose"},
      {{"propose", "A", "B", "--days", "183"}, "--days needs a whole number from 1 to 182"},
      {{"propose", "A", "B", "--len", "0"}, "--len needs a whole number from 1 to 1440"},
      {{"propose", "A", "B", "--every", "1441"}, "--every needs a whole number from 1 to 1440"},
      {{"propose", "A", "B", "--count", "0"}, "--count needs a whole number from 1 to 1000"},
      {{"propose", "A", "B", "--add", "0"}, "--add needs a whole number from 1 to 1000"},
      {{"propose", "A", "B", "--add", "11"}, "--add 11 is beyond the 10 proposals"},
      {{"propose", "A", "B", "--add", "4", "--count", "3"}, "beyond the 3 proposals"},
      {{"propose", "A", "B", "--add", "1", "--json"}, "--add prints the line it adds"},
      {{"propose", "A", "B", "--min-b", "91"}, "--min-b needs a number of degrees from -90"},
      {{"propose", "A", "B", "--max-a", "5", "--min", "10"},
       "--max-a 5 is below the minimum elevation 10 of the first call"},
      {{"propose", "A", "B", "--max-b", "-5"}, "--max-b -5 is below"},
      {{"propose", "A", "B", "--freq", "0"}, "--freq needs a frequency in MHz"},
      {{"propose", "A", "B", "--freq", "-144"}, "not \"-144\""},
      {{"propose", "A", "B", "--freq", "1e3"}, "not \"1e3\""},
      {{"propose", "A", "B", "--freq", "300001"}, "up to 300000"},
      {{"propose", "A", "B", "--freq", "144."}, "not \"144.\""},
      {{"propose", "A", "B", "--json=1"}, "--json takes no value"},
      {{"propose", "A", "B", "--len", "60", "--len=30"}, "--len given twice"},
  };
  // Parsing alone must refuse each of these, before any book or station file is involved. Some
  // cases rest on defaults: "--add 11" fails against the default count of 10, and "--max-b -5"
  // against the default minimum of 0.
  for (const Case& c : cases) {
    try {
      parseCommandLine(c.args);
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const CommandError& e) {
      EXPECT_EQ(e.code, 2);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << " / " << c.message;
    }
  }
  // These pass parseCommandLine, which stands outside EXPECT_THROW, and must be refused by
  // proposeRequest. The first pair differs only in case, so it becomes one and the same call once
  // both are upper case.
  for (std::vector<std::string> calls : {std::vector<std::string>{"QX1AAA", "qx1aaa"},
                                         {"QX1AAA", "QX 2"},
                                         {"QX1AAA", "QX1AAAAAAAA"}}) {
    CommandLine cl = parseCommandLine({"propose", calls[0], calls[1]});
    EXPECT_THROW(proposeRequest(cl, 0), CommandError);
  }
}

TEST(ProposeLine, TheScheduleLineOfAProposal) {
  struct Case {
    const char* freq;
    // The expected text has at most four characters. "50.1" fits as it is, "432.1" loses its
    // decimals to become "432", and 12000 has neither a fitting number nor a band name. An empty
    // frequency is a valid empty field, not a failure.
    const char* field;  // nullptr: does not fit
  };
  // From 10 GHz up the field holds the band's name, which the book reads as its EME frequency.
  const Case cases[] = {
      {"144", "144"},   {"1296", "1296"},   {"50.1", "50.1"}, {"432.1", "432"}, {"1296.1", "1296"},
      {"10368", "10G"}, {"10368.2", "10G"}, {"10450", "10G"}, {"24048", "24G"}, {"47088", "47G"},
      {"76032", "76G"}, {"12000", nullptr}, {"", ""}};
  for (const Case& c : cases) {
    std::optional<std::string> got = frequencyField(c.freq);
    // Presence is compared first and the text only when both sides have one, so a wrong nullopt
    // fails the case without dereferencing an empty optional.
    EXPECT_EQ(got.has_value(), c.field != nullptr) << c.freq;
    if (got && c.field) {
      EXPECT_EQ(*got, c.field) << c.freq;
    }
  }
  ProposeRequest r;
  r.call1 = "QX1AAA";
  r.call2 = "QX2BBB";
  // The line carries no year. Month and day are written without leading zeros, but the time is
  // padded to four digits: 3 January, 06:30 gives "1,3,0630".
  EXPECT_EQ(scheduleLine(proposedSchedule(r, at("2027-01-03T06:30"), "144")),
            "QX1AAA,QX2BBB,1,3,0630,144,,,proposed,");
  EXPECT_EQ(scheduleLine(proposedSchedule(r, at("2026-12-20T18:00"), "")),
            "QX1AAA,QX2BBB,12,20,1800,,,,proposed,");
}

// A book and a station file in a temporary directory, "now" fixed.
class ProposeBook : public ::testing::Test {
 protected:
  ProposeBook() : dir_(tmp_.path()) {
    // The lines vary what a search must cope with: either call in either column, a call in lower
    // case, a schedule of neither call, one without a date, and one starting 30 minutes before the
    // fixed "now" of 03:00.
    tmp_.writeLines("SCHED.LPD", {
                                     "QX1AAA,QX2BBB,12,20,1930,144,,,,",
                                     "QX3CCC,QX1AAA,12,20,2210,432,,,,",
                                     "QX2BBB,QX4DDD,12,21,0115,1296,,,,",
                                     "QX3CCC,QX4DDD,12,21,2000,144,,,neither call,",
                                     "QX2BBB,QX1AAA,12,22,2340,144,,,,",
                                     "QX1AAA,QX3CCC,12,20,0230,144,,,before now,",
                                     "QX1AAA,QX2BBB,,,,144,,,no date,",
                                     "qx2bbb,QX5EEE,12,23,2000,144,,,typed by hand,",
                                 });
    // Three heading lines, then three lines for each station: the call with free text after it,
    // the latitude and the longitude. QX9ZZZ is left out on purpose; a test below relies on its
    // having no location.
    tmp_.write("EME.PCH",
               "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
               "QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n"
               "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
               "QX3CCC\r\n40.35 N\r\n74.66 W\r\n"
               "QX4DDD\r\n33.92 S\r\n18.42 E\r\n"
               "\x1a");
    env_.dir = &dir_;
    env_.now = at("2026-12-20T03:00");
    env_.stations = commandStations(dir_);
    // The map comes through a replaceable function, so a test can put a failing loader in its
    // place.
    env_.skyMap = &test::shippedSkyMapLoad;
  }

  // Callers leave out the subcommand's name. The arguments are taken by value, so inserting it
  // does not change the caller's vector.
  CommandResult run(std::vector<std::string> args) {
    args.insert(args.begin(), "propose");
    return runSubcommand(args, env_);
  }

  // The order of these members matters: dir_ is built from tmp_.path(), and env_ holds a pointer
  // to dir_. Members are constructed in the order of declaration and destroyed in reverse, so the
  // directory must come first.
  test::TempDir tmp_;
  DataDir dir_;
  CommandEnv env_;
};

// Longitudes count positive to the west here: 72.73 W is +72.73 and 13.40 E is -13.40. The
// sky::Station values further down have the opposite sign for the same places.
const StationPosition kQx1{41.71, 72.73};
const StationPosition kQx2{52.52, -13.40};

// Every slot of the grid over the period, tried one by one: inside a window of the search of
// "windows", clear of every minute of every schedule of either call.
std::vector<UtcMinute> plainProposals(const std::vector<Schedule>& book, const ProposeRequest& r) {
  WindowSearch search;
  search.from = r.from;
  search.days = r.days;
  search.limitsA = r.limitsA;
  search.limitsB = r.limitsB;
  std::vector<Span> windows;
  for (const MoonWindow& w : findMoonWindows(kQx1, kQx2, search)) {
    windows.push_back(Span{w.start, w.end});
  }
  std::vector<UtcMinute> taken;
  for (const DatedSchedule& d : datedSchedules(book, fromUtcMinute(r.from))) {
    // The book may hold a call in lower case, while the calls of the request are already upper
    // case; without the conversion the hand-typed lines would not block anything.
    std::string calls[] = {d.rec.statA(), d.rec.statB()};
    for (std::string c : calls) {
      for (char& ch : c) ch = upcase(ch);
      if (c == r.call1 || c == r.call2) {
        // A schedule is taken to last as long as the slot being sought. With 60 minutes, one at
        // 19:30 takes the minutes 19:30 to 20:29. A schedule naming both calls enters its minutes
        // twice, which does not alter the result.
        for (int k = 0; k < r.lengthMinutes; ++k) taken.push_back(d.minute + k);
      }
    }
  }
  std::vector<UtcMinute> out;
  const UtcMinute until = r.from + r.days * kMinutesPerDay;
  for (UtcMinute m = r.from; m < until; ++m) {
    // The grid restarts at each midnight instead of running on from r.from. With a step of 7 the
    // last slot of a day starts at 23:55 (205 steps, 1435 minutes), and the next one at 00:00,
    // only five minutes later.
    if (m % kMinutesPerDay % r.everyMinutes != 0) continue;
    bool inside = false;
    for (const Span& w : windows) {
      // The whole slot must lie in a single window and end at least one minute before w.end. For
      // 60 minutes the latest start is therefore w.end - 61.
      inside = inside || (w.start <= m && m + r.lengthMinutes <= w.end - 1);
    }
    // The slot is half open, so neighbours may touch. Beside a 60-minute schedule at 19:30, slots
    // at 18:30 and 20:30 are both clear, while one at 18:31 would hold the minute 19:30.
    bool clear = std::none_of(taken.begin(), taken.end(),
                              [&](UtcMinute t) { return t >= m && t < m + r.lengthMinutes; });
    if (inside && clear) out.push_back(m);
  }
  return out;
}

TEST_F(ProposeBook, ProposalsAreEveryFreeSlotOfTheGridInsideAWindow) {
  // The variants change one thing after another: the defaults, a longer slot on a finer grid,
  // different limits for the two stations, and one-minute slots on a step that does not divide the
  // day.
  const std::vector<std::vector<std::string>> variants = {
      {},
      {"--len", "90", "--every", "15"},
      {"--min-a", "10", "--max-b", "30", "--len", "45"},
      {"--min", "20", "--every", "7", "--len", "1", "--days", "3"},
  };
  for (std::vector<std::string> args : variants) {
    SCOPED_TRACE(::testing::PrintToString(args));
    args.insert(args.begin(), {"QX1AAA", "qx2bbb"});
    // The highest count allowed keeps the listing from being cut, since plainProposals knows no
    // count. The densest variant has at most 7 * 96 = 672 grid slots, well below 1000.
    args.insert(args.end(), {"--count", "1000", "--json"});
    CommandResult res = run(args);
    ASSERT_EQ(res.code, 0) << res.err;
    json got = json::parse(res.out);
    ASSERT_TRUE(got.is_array());
    // run() added the subcommand only to its own copy, so it is added here before the same
    // arguments are parsed into the request for the plain search.
    args.insert(args.begin(), "propose");
    ProposeRequest r = proposeRequest(parseCommandLine(args), env_.now);
    std::vector<UtcMinute> want = plainProposals(readBook(dir_), r);
    ASSERT_FALSE(want.empty());
    // The book takes some of the slots.
    EXPECT_GT(plainProposals({}, r).size(), want.size());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      UtcTime s = fromUtcMinute(want[i]), e = fromUtcMinute(want[i] + r.lengthMinutes);
      EXPECT_EQ(got[i]["start"], isoDate(s) + "T" + clockTime(s) + "Z");
      EXPECT_EQ(got[i]["end"], isoDate(e) + "T" + clockTime(e) + "Z");
      // "lowest" is the lower of the two stations, so it can only be held against the smaller of
      // the two minimums. The 0.01 degree allows for the small difference between ways of
      // computing the Moon.
      EXPECT_GE(got[i]["lowest"].get<double>(),
                std::min(r.limitsA.minElevationDeg, r.limitsB.minElevationDeg) - 0.01);
    }
  }
}

// The figures of each proposal against the Moon computed afresh (not from the ephemeris of the
// search) for the two stations: both inside their limits at every minute of the slot, the
// azimuths, the Sun and the Doppler at its start, the distance term, the sky and the
// degradation of the path at its middle.
TEST_F(ProposeBook, MoonDataAreThoseOfThePreciseMoon) {
  CommandResult res = run({"QX1AAA", "QX2BBB", "--min-a", "5", "--max-a", "35", "--min-b", "10",
                           "--freq", "10368", "--json", "--count", "4", "--days", "3"});
  ASSERT_EQ(res.code, 0) << res.err;
  json got = json::parse(res.out);
  ASSERT_EQ(got.size(), 4u);
  // East is positive for sky::Station, so the signs are the reverse of those in kQx1 and kQx2.
  const sky::Station a{41.71, -72.73, 0}, b{52.52, 13.40, 0};
  for (const json& p : got) {
    // The first 16 characters are the date and time to the minute, which drops the closing Z that
    // the JSON carries.
    UtcMinute start = at(p["start"].get<std::string>().substr(0, 16).c_str());
    UtcMinute end = at(p["end"].get<std::string>().substr(0, 16).c_str());
    ASSERT_EQ(end - start, 60);
    double lowest = 90;
    // The end minute is included, which gives 13 samples for an hour. The second station has no
    // upper check because its maximum stays at 90.
    for (UtcMinute m = start; m <= end; m += 5) {
      sky::MoonPosition pa = sky::moonPosition(sky::utcFromMinutes(m), a);
      sky::MoonPosition pb = sky::moonPosition(sky::utcFromMinutes(m), b);
      EXPECT_GE(pa.elevationDeg, 5 - 0.01);
      EXPECT_LE(pa.elevationDeg, 35 + 0.01);
      EXPECT_GE(pb.elevationDeg, 10 - 0.01);
      lowest = std::min({lowest, pa.elevationDeg, pb.elevationDeg});
    }
    // Compared in one direction only: sampling every fifth minute can miss the true minimum, so
    // the reported value may be lower than the sampled one but not higher.
    EXPECT_LE(p["lowest"].get<double>(), lowest + 0.01);
    sky::UtcInstant t = sky::utcFromMinutes(start);
    sky::MoonPosition pa = sky::moonPosition(t, a), pb = sky::moonPosition(t, b);
    EXPECT_NEAR(p["az_a"].get<double>(), pa.azimuthDeg, 0.01);
    EXPECT_NEAR(p["az_b"].get<double>(), pb.azimuthDeg, 0.01);
    // Both legs of the path add up, and a growing distance lowers the frequency. At 10368 MHz each
    // metre per second of the summed range rate is about 34.6 Hz, so a sum of +300 m/s gives about
    // -10375 Hz.
    EXPECT_NEAR(p["doppler_hz"].get<double>(),
                -10368e6 * (pa.rangeRateMs + pb.rangeRateMs) / 299792458.0, 1.0);
    sky::TimeScales ts = sky::timeScales(t);
    // moonSky receives only the time, in TT as a two-part date, so one Sun separation serves both
    // stations. The variable hides the namespace's name, yet "sky::" below still works, because a
    // name before "::" is looked up only among namespaces and types.
    sky::MoonSky sky = sky::moonSky(ts.tt.jd1, ts.tt.jd2);
    EXPECT_NEAR(p["sun_separation_deg"].get<double>(), sky.sunSeparationDeg, 0.01);
    // UtcInstant counts seconds and start counts minutes, hence the factor 60. Adding 30 * 60
    // reaches the middle only of a 60-minute slot, which the check on end - start has ensured.
    const sky::EchoFigures middle = sky::pathFigures(
        sky::geocentricMoon(sky::UtcInstant{start * 60.0 + 30 * 60}), sky::siteOf(a),
        sky::siteOf(b), *sky::SkyConditions::make(test::shippedSkyMap(), 10368));
    EXPECT_NEAR(p["distance_loss_db"].get<double>(), middle.distanceLossDb, 0.001);
    EXPECT_NEAR(p["degradation_db"].get<double>(), *middle.degradationDb, 0.001);
    EXPECT_NEAR(p["sky_temp_k"].get<double>(), *middle.skyTempK, 0.01);
  }
}

TEST_F(ProposeBook, JsonHasExactlyItsKeys) {
  // The set of keys must be the same with and without a frequency. Only the Doppler depends on
  // --freq being given and becomes null; the degradation and the sky temperature are still
  // numbers.
  for (bool freq : {false, true}) {
    std::vector<std::string> args = {"QX1AAA", "QX2BBB", "--json", "--count", "2"};
    if (freq) args.insert(args.end(), {"--freq", "1296"});
    CommandResult res = run(args);
    ASSERT_EQ(res.code, 0) << res.err;
    json got = json::parse(res.out);
    ASSERT_EQ(got.size(), 2u);
    for (const json& p : got) {
      std::vector<std::string> keys;
      for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
      std::sort(keys.begin(), keys.end());
      EXPECT_EQ(keys, (std::vector<std::string>{"az_a", "az_b", "degradation_db",
                                                "distance_loss_db", "doppler_hz", "end", "lowest",
                                                "sky_temp_k", "start", "sun_separation_deg"}));
      EXPECT_TRUE(p["start"].is_string());
      EXPECT_TRUE(p["end"].is_string());
      for (const char* k : {"lowest", "az_a", "az_b", "distance_loss_db", "degradation_db",
                            "sky_temp_k", "sun_separation_deg"}) {
        EXPECT_TRUE(p[k].is_number()) << k;
      }
      EXPECT_EQ(p["doppler_hz"].is_number(), freq);
      EXPECT_EQ(p["doppler_hz"].is_null(), !freq);
    }
  }
  // Nothing found: an empty array, and a sentence for a person.
  EXPECT_EQ(run({"QX1AAA", "QX4DDD", "--min", "60", "--json"}).out, "[]\n");
  // No date could give a slot here: the stations lie 75.6 degrees apart in latitude alone, while a
  // Moon at 60 degrees or more for both allows at most 30 + 30 = 60 degrees between them. The
  // singular "1 day" is checked as well.
  EXPECT_EQ(run({"QX1AAA", "QX4DDD", "--min", "60", "--days", "1"}).out,
            "No free slot of 60 minutes for QX1AAA and QX4DDD in the next 1 day.\n");
}

TEST_F(ProposeBook, AddAppendsOneLineAndTheSlotIsNoLongerProposed) {
  const std::string before = tmp_.read("SCHED.LPD");
  // Listed before the add, to know which slot number 2 stands for. The listing has no --freq and
  // the add has one, so the choice in time order must not depend on the frequency.
  json first = json::parse(run({"QX1AAA", "QX2BBB", "--json", "--count", "3"}).out);
  CommandResult added = run({"QX1AAA", "QX2BBB", "--count", "3", "--add", "2", "--freq", "144"});
  ASSERT_EQ(added.code, 0) << added.err;
  UtcTime t = *parseUtcTime(first[1]["start"].get<std::string>().substr(0, 16));
  char time[8];
  // Only the time is padded, as in the book's own lines; month and day go in through
  // std::to_string without leading zeros.
  std::snprintf(time, sizeof time, "%02d%02d", t.hour, t.minute);
  const std::string line = "QX1AAA,QX2BBB," + std::to_string(t.month) + "," +
                           std::to_string(t.day) + "," + time + ",144,,,proposed,";
  EXPECT_EQ(added.out, line + "\n");
  EXPECT_EQ(added.err, "");
  // The file ends the line with CR LF, the output with LF alone. Comparing the whole file also
  // shows that the existing lines were left byte for byte as they were.
  EXPECT_EQ(tmp_.read("SCHED.LPD"), before + line + "\r\n");
  // The slot it took and those that overlap it are gone; the first stays first.
  json after = json::parse(run({"QX1AAA", "QX2BBB", "--json", "--count", "3"}).out);
  EXPECT_EQ(after[0]["start"], first[0]["start"]);
  for (const json& p : after) EXPECT_NE(p["start"], first[1]["start"]);
  // The line reads as any other of the book.
  std::vector<Schedule> book = readBook(dir_);
  EXPECT_EQ(scheduleLine(book.back()), line);
  // 10368 MHz does not fit the field: the band's name does, and reads back as 10368 MHz.
  CommandResult tenGhz = run({"QX1AAA", "QX2BBB", "--add", "1", "--freq", "10368"});
  ASSERT_EQ(tenGhz.code, 0) << tenGhz.err;
  EXPECT_NE(tenGhz.out.find(",10G,,,proposed,\n"), std::string::npos) << tenGhz.out;
  // The book is read again from disk, so the round trip from 10368 to "10G" and back is covered.
  EXPECT_EQ(scheduleFrequencyMhz(readBook(dir_).back().freq()), 10368.0);
}

TEST_F(ProposeBook, AddRefusesAndWritesNothing) {
  const std::string before = tmp_.read("SCHED.LPD");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  // Exit code 2 stands for a value that the command line should not have held, and 1 for a request
  // that was well formed but failed on the book or the stations.
  const Case cases[] = {
      {{"QX1AAA", "QX4DDD", "--min", "60", "--add", "1"}, 1, "there is no proposal 1: 0 found"},
      {{"QX1AAA", "QX2BBB", "--add", "1", "--freq", "12000"},
       2,
       "--freq 12000 does not fit the book's frequency field of 4 characters"},
      {{"QX1AAA", "QX9ZZZ", "--add", "1"}, 1, "unknown call QX9ZZZ: no location in EME.PCH"},
  };
  for (const Case& c : cases) {
    CommandResult res = run(c.args);
    EXPECT_EQ(res.code, c.code);
    EXPECT_EQ(res.out, "");
    EXPECT_NE(res.err.find(c.err), std::string::npos) << res.err;
  }
  // The full-screen book open in the directory.
  {
    // The inner block ends the lock object's life before the adds further down, which expect
    // refusals of another kind.
    DirLock open;
    ASSERT_EQ(open.tryLock(tmp_.path()), DirLock::Result::kTaken);
    CommandResult res = run({"QX1AAA", "QX2BBB", "--add", "1"});
    EXPECT_EQ(res.code, 1);
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(res.err.rfind("lunaplan: the book in this directory is open in another LUNAPLAN", 0),
              0u)
        << res.err;
    EXPECT_NE(res.err.find("; nothing added\n"), std::string::npos) << res.err;
    // Taken after the three cases above as well as the locked run, this one comparison covers all
    // four.
    EXPECT_EQ(tmp_.read("SCHED.LPD"), before);
  }
  // A schedule of one of the calls typed into the slot since the proposals were made.
  ProposeRequest r = proposeRequest(parseCommandLine({"propose", "QX1AAA", "QX2BBB"}), env_.now);
  // These starts are computed from the book as it is now and go stale on purpose when the file is
  // rewritten below. addProposal must look at the book again instead of relying on them.
  std::vector<UtcMinute> starts =
      proposalStarts(readBook(dir_), r, PairMoon(kQx1, kQx2, r.from, 7));
  ASSERT_GE(starts.size(), 2u);
  // The last minute of the second slot: an overlap of a single minute, with only one of the two
  // calls, has to be enough. The fixed month 12 holds because the seven days from 20 December stay
  // within December.
  UtcTime t = fromUtcMinute(starts[1] + 59);
  std::string typed = "QX4DDD,QX2BBB,12," + std::to_string(t.day) + "," +
                      std::to_string(t.hour * 100 + t.minute) + ",,,,,";
  tmp_.write("SCHED.LPD", before + typed + "\r\n");
  try {
    // Proposals are numbered from 1, so 2 means starts[1], the slot just blocked.
    addProposal(dir_, r, starts, 2, "");
    ADD_FAILURE() << "added";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(std::string(e.what()).find("is no longer free; nothing added"), std::string::npos);
  }
  EXPECT_EQ(tmp_.read("SCHED.LPD"), before + typed + "\r\n");
  // A full table: the line would land beyond it and not be listed.
  std::string full;
  // The calls are strangers to the request, so no slot is blocked and the number of lines alone
  // must cause the refusal.
  for (int i = 0; i < ScheduleTable::kSlots; ++i) full += "QX7GGG,QX8HHH,1,1,0000,,,,,\r\n";
  tmp_.write("SCHED.LPD", full);
  CommandResult res = run({"QX1AAA", "QX2BBB", "--add", "1"});
  EXPECT_EQ(res.code, 1);
  EXPECT_NE(res.err.find("the book is full (630 schedules); nothing added"), std::string::npos)
      << res.err;
  EXPECT_EQ(tmp_.read("SCHED.LPD"), full);
}

// --best: K slots, none overlapping another, in the order of their degradation as shown and then
// of their lowest elevation (the higher first); every free slot left out overlaps a better one
// taken, or comes after the last one taken.
TEST_F(ProposeBook, BestSlotsAreDistinctAndNoneBetterIsLeftOut) {
  for (const char* count : {"3", "12"}) {
    SCOPED_TRACE(count);
    // Four days on a 30-minute grid have at most 192 slots, so a count of 1000 returns every free
    // one and gives the full set to judge the chosen ones against.
    const json all = json::parse(
        run({"QX1AAA", "QX2BBB", "--days", "4", "--count", "1000", "--json", "--freq", "432"}).out);
    const json best = json::parse(run({"QX1AAA", "QX2BBB", "--days", "4", "--count", count,
                                       "--json", "--freq", "432", "--best"})
                                      .out);
    ASSERT_EQ(best.size(), static_cast<std::size_t>(std::stoi(count)));
    // The smaller pair is the better slot. Degradation is compared in whole hundredths of a dB:
    // 1.231 and 1.234 both become 123, and the lowest elevation then decides, negated so that 20
    // degrees (-20) comes before 15 (-15).
    auto rank = [](const json& p) {
      return std::make_pair(std::llround(p["degradation_db"].get<double>() * 100),
                            -p["lowest"].get<double>());
    };
    // The times have a fixed width from year down to minute, so comparing them as text orders them
    // by time. The strict comparison lets one slot start in the minute another ends.
    auto overlap = [](const json& x, const json& y) {
      return x["start"].get<std::string>() < y["end"].get<std::string>() &&
             y["start"].get<std::string>() < x["end"].get<std::string>();
    };
    for (std::size_t i = 0; i < best.size(); ++i) {
      // The same slot, with the same figures, as the listing in time order gives it.
      EXPECT_NE(std::find(all.begin(), all.end(), best[i]), all.end()) << best[i];
      if (i > 0) {
        EXPECT_LE(rank(best[i - 1]), rank(best[i]));
      }
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(best[i], best[j]));
    }
    for (const json& p : all) {
      if (std::find(best.begin(), best.end(), p) != best.end()) continue;
      // An overlap excuses the omission only if the chosen slot ranks at least as well. A better
      // slot dropped in favour of a worse neighbour would fail here.
      const bool overlapsBetter = std::any_of(best.begin(), best.end(), [&](const json& b) {
        return overlap(p, b) && rank(b) <= rank(p);
      });
      // A slot that overlaps nothing better must not outrank the last one taken, or it should have
      // had that place.
      EXPECT_TRUE(overlapsBetter || rank(best.back()) <= rank(p)) << p;
    }
  }
  // --add K takes the K-th of the best.
  const json best = json::parse(run({"QX1AAA", "QX2BBB", "--count", "3", "--json", "--best"}).out);
  CommandResult added = run({"QX1AAA", "QX2BBB", "--count", "3", "--best", "--add", "3"});
  ASSERT_EQ(added.code, 0) << added.err;
  UtcTime t = *parseUtcTime(best[2]["start"].get<std::string>().substr(0, 16));
  char time[8];
  std::snprintf(time, sizeof time, "%02d%02d", t.hour, t.minute);
  // Without --freq the frequency field stays empty, although the slots were ranked by degradation.
  EXPECT_EQ(added.out, "QX1AAA,QX2BBB," + std::to_string(t.month) + "," + std::to_string(t.day) +
                           "," + time + ",,,,proposed,\n");
}

// The degradation needs the sky map: without it the listing is refused in one line naming the
// map, while --add of a slot in time order needs none; --best needs a frequency of the map.
TEST_F(ProposeBook, TheSkyMapAndItsFrequencies) {
  // Stands in for a missing map: no map, and a message that must reach the user with only the
  // program's name before it.
  env_.skyMap = [] { return SkyMapLoad{std::nullopt, "sky map not found: /nowhere/skymap.bin"}; };
  CommandResult res = run({"QX1AAA", "QX2BBB"});
  EXPECT_EQ(res.code, 1);
  EXPECT_EQ(res.err, "lunaplan: sky map not found: /nowhere/skymap.bin\n");
  // --add alone is not what decides: together with --best the number refers to the order by
  // degradation, which cannot be formed without the map.
  EXPECT_EQ(run({"QX1AAA", "QX2BBB", "--best", "--add", "1"}).code, 1);
  res = run({"QX1AAA", "QX2BBB", "--add", "1"});
  EXPECT_EQ(res.code, 0) << res.err;
  env_.skyMap = &test::shippedSkyMapLoad;
  // 134000 MHz is within the 300000 that the option itself allows, so the refusal comes from the
  // map's range and only because --best has to rank by it.
  res = run({"QX1AAA", "QX2BBB", "--freq", "134000", "--best"});
  EXPECT_EQ(res.code, 2);
  EXPECT_EQ(res.err,
            "lunaplan: --freq 134000 is outside the sky map's 10 to 94000 MHz, which --best needs "
            "(see lunaplan --help)\n");
  // In time order such a frequency has its Doppler and no degradation.
  json far = json::parse(run({"QX1AAA", "QX2BBB", "--freq", "134000", "--json"}).out);
  ASSERT_FALSE(far.empty());
  EXPECT_TRUE(far[0]["degradation_db"].is_null());
  EXPECT_TRUE(far[0]["sky_temp_k"].is_null());
  EXPECT_TRUE(far[0]["doppler_hz"].is_number());
}

}  // namespace
}  // namespace lunaplan

// The chart: its model checked as values against the precise Moon, the windows search and a
// fixture book; the text drawn from it checked cell by cell; the SVG's text checked for what a
// self-contained document may not hold (the pixels are checked by tests/chart/svg_test.py).
#include "plan/chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "book/schedfile.h"
#include "commands/skymapfile.h"
#include "commands/svgchart.h"
#include "commands/textchart.h"
#include "console/cp437.h"
#include "dates/utctext.h"
#include "sky/moonposition.h"

namespace lunaplan {
namespace {

using G = TextChartGeometry;

// Longitude is positive to the west, so Berlin, east of Greenwich, has a negative one.
const StationPosition kHartford{41.71, 72.73};
const StationPosition kBerlin{52.52, -13.40};

// The text must be one that parseUtcTime accepts, as its result is dereferenced without a check.
UtcMinute at(const char* text) {
  return toUtcMinute(*parseUtcTime(text));
}

// The base request of the tests: default elevation limits and no frequency, so no second axis
// either. today equals from, which puts dates without a year next to the charted period; a test
// that wants another year changes it afterwards.
ChartRequest request(UtcMinute from, int hours, double sampleSeconds) {
  ChartRequest r;
  r.a = {"QX1AAA", kHartford, {}};
  r.b = {"QX2BBB", kBerlin, {}};
  r.from = from;
  r.minutes = hours * 60;
  r.sampleSeconds = sampleSeconds;
  r.today = from;
  return r;
}

// Lines go through parseScheduleLine, so blank padding and empty fields reach the chart as that
// parser leaves them.
std::vector<Schedule> book(const std::vector<std::string>& lines) {
  std::vector<Schedule> out;
  for (const std::string& l : lines) out.push_back(parseScheduleLine(l));
  return out;
}

TEST(ChartModel, CurveSamplesAreThePreciseMoon) {
  const ChartRequest r = request(at("2026-12-27T18:07"), 24, 600);
  const Chart chart = buildChart(r, {});
  for (std::size_t s = 0; s < 2; ++s) {
    // 24 hours at 600 seconds are 144 steps, and with both ends sampled 145 points.
    const StationCurve& c = chart.stations[s];
    ASSERT_EQ(c.points.size(), 145u);
    EXPECT_EQ(c.points.front().minute, 0);
    EXPECT_EQ(c.points.back().minute, 1440);
    const sky::Station station = skyStation(s == 0 ? kHartford : kBerlin);
    for (std::size_t i = 0; i < c.points.size(); i += 7) {
      const CurvePoint& p = c.points[i];
      // Moon of ERFA computed afresh; the chart's table of it is good to 0.00001 degree.
      sky::MoonPosition m = sky::moonPosition(sky::utcFromMinutes(r.from) + p.minute * 60, station);
      EXPECT_NEAR(p.elevationDeg, m.elevationDeg, 1e-4) << i;
      EXPECT_NEAR(p.azimuthDeg, m.azimuthDeg, 1e-4) << i;
    }
  }
  // A step that does not divide the period ends on its last minute all the same.
  const Chart odd = buildChart(request(at("2026-12-27T18:07"), 1, 7 * 60), {});
  // Steps of 7 minutes give nine points from 0 to 56. The next would be 63, past the end, so the
  // tenth stands at 60, only 4 minutes on.
  ASSERT_EQ(odd.stations[0].points.size(), 10u);
  EXPECT_EQ(odd.stations[0].points[8].minute, 56);
  EXPECT_EQ(odd.stations[0].points[9].minute, 60);
}

// The search takes whole days and the chart takes hours, so the expected list is the search's
// result cut down to the chart's period.
TEST(ChartModel, WindowsAreTheWindowsOfTheSubcommandToTheMinute) {
  struct Case {
    const char* from;
    int hours;
    sky::ElevationLimits a, b;
  };
  for (const Case& c : {Case{"2026-12-27T18:00", 24, {0, 90}, {0, 90}},
                        Case{"2026-12-27T18:00", 24, {5, 90}, {0, 40}},
                        Case{"2027-03-02T07:13", 30, {2, 90}, {2, 90}},
                        // Windows cut by the period's end and by its start.
                        Case{"2027-03-05T00:00", 12, {2, 90}, {2, 90}},
                        Case{"2027-03-05T12:00", 30, {2, 90}, {2, 90}},
                        Case{"2027-03-02T07:13", 168, {-0.5, 60}, {2, 90}}}) {
    SCOPED_TRACE(c.from + std::string(" ") + std::to_string(c.hours));
    ChartRequest r = request(at(c.from), c.hours, 3600);
    r.a.limits = c.a;
    r.b.limits = c.b;
    const Chart chart = buildChart(r, {});
    // windows over whole days from the same minute, cut where the chart's period ends.
    WindowSearch s;
    s.from = r.from;
    // Rounds up to whole days so that the search covers the period: 12 hours give 35 / 24 = 1 day,
    // 30 hours give 53 / 24 = 2, and 168 hours give 191 / 24 = 7.
    s.days = (c.hours + 23) / 24;
    s.limitsA = c.a;
    s.limitsB = c.b;
    std::vector<MoonWindow> expected;
    for (MoonWindow w : findMoonWindows(kHartford, kBerlin, s)) {
      // until is the first minute outside the period: a window starting there is dropped, and one
      // running past it is shortened to it.
      if (w.start >= chart.until) continue;
      w.end = std::min(w.end, chart.until);
      expected.push_back(w);
    }
    ASSERT_EQ(chart.windows.size(), expected.size());
    // Two empty lists would also agree, so each case must have at least one window.
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(isoMinute(chart.windows[i].start), isoMinute(expected[i].start));
      EXPECT_EQ(isoMinute(chart.windows[i].end), isoMinute(expected[i].end));
    }
    // A limit gets its own line only where it adds something: the lower one when it is not the
    // horizon, the upper one when it is below the zenith. -0.5 therefore counts as shown.
    EXPECT_EQ(chart.stations[0].lowestShown, c.a.minElevationDeg != 0);
    EXPECT_EQ(chart.stations[1].highestShown, c.b.maxElevationDeg < 90);
    // Hourly samples give at least 13 points even in the 12-hour case, so index 3 exists. With a
    // fixed limit the ceiling at that point is the limit itself.
    EXPECT_EQ(chart.stations[1].points[3].highestDeg, c.b.maxElevationDeg);
  }
}

TEST(ChartModel, MoonriseAndMoonsetAreTheMinutesTheHorizonIsCrossed) {
  const ChartRequest r = request(at("2026-12-27T18:00"), 48, 3600);
  const Chart chart = buildChart(r, {});
  for (std::size_t s = 0; s < 2; ++s) {
    const StationCurve& c = chart.stations[s];
    const sky::Station station = skyStation(s == 0 ? kHartford : kBerlin);
    // The Moon rises and sets about once in 24 hours and 50 minutes, so 48 hours hold at least
    // three crossings at these latitudes.
    ASSERT_GE(c.crossings.size(), 3u);
    for (std::size_t i = 0; i < c.crossings.size(); ++i) {
      const MoonCrossing& x = c.crossings[i];
      if (i > 0) {
        // Two risings in a row would mean that a setting between them was missed.
        EXPECT_NE(x.rising, c.crossings[i - 1].rising);
      }
      EXPECT_GT(x.at, chart.from);
      EXPECT_LT(x.at, chart.until);
      // at is the first minute on the new side. For a moonrise the elevation is below 0 one minute
      // earlier and 0 or more at the minute itself; exactly 0 counts as up.
      double before = sky::moonPosition(sky::utcFromMinutes(x.at - 1), station).elevationDeg;
      double after = sky::moonPosition(sky::utcFromMinutes(x.at), station).elevationDeg;
      EXPECT_EQ(before >= 0, !x.rising) << isoMinute(x.at);
      EXPECT_EQ(after >= 0, x.rising) << isoMinute(x.at);
    }
  }
}

TEST(ChartModel, SchedulesOfEitherCallInThePeriod) {
  // The chart runs from 2026-12-27 18:00 for 12 hours; schedules last 60 minutes.
  const std::vector<Schedule> b = book(
      {"QX1AAA,QX2BBB,12,27,2130,144,,,the pair,",
       " qx2bbb ,QX1AAA,12,28,0300,432,,,turned round and blank-padded,",
       "QX1AAA,QX3CCC,12,27,2200,432,,,A with another,",
       "QX4DDD,QX2BBB,12,27,1715,1296,,,still on at the start,",
       "QX4DDD,QX2BBB,12,27,1700,1296,,,over at the start,",
       "QX3CCC,QX4DDD,12,27,2300,144,,,neither call,",
       "QX1AAA,QX2BBB,12,28,0600,144,,,at the end: not in,", "QX1AAA,QX2BBB,,,,144,,,no date,"});
  // The period is 18:00 to 06:00. A schedule from 17:15 lasts to 18:15 and reaches into it; one
  // from 17:00 ends at 18:00 sharp and does not, nor does one that begins at 06:00, the first
  // minute outside.
  ChartRequest r = request(at("2026-12-27T18:00"), 12, 3600);
  const Chart chart = buildChart(r, b);
  struct Mark {
    const char* start;
    const char* statA;
    const char* statB;
    bool pair;
  };
  // Ordered by start and not as in the book. Padding is gone from the calls, but their order and
  // letter case stay as written; the pair is recognised in either order and without regard to
  // case.
  const Mark expected[] = {{"2026-12-27T17:15Z", "QX4DDD", "QX2BBB", false},
                           {"2026-12-27T21:30Z", "QX1AAA", "QX2BBB", true},
                           {"2026-12-27T22:00Z", "QX1AAA", "QX3CCC", false},
                           {"2026-12-28T03:00Z", "qx2bbb", "QX1AAA", true}};
  ASSERT_EQ(chart.schedules.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(isoMinute(chart.schedules[i].start), expected[i].start);
    EXPECT_EQ(chart.schedules[i].statA, expected[i].statA);
    EXPECT_EQ(chart.schedules[i].statB, expected[i].statB);
    EXPECT_EQ(chart.schedules[i].pair, expected[i].pair) << i;
    EXPECT_EQ(chart.schedules[i].minutes, 60);
  }
  // A shorter schedule started at 17:15 is over by 18:00.
  r.scheduleMinutes = 45;
  // 17:15 plus 45 minutes is 18:00, the start of the period, so that schedule drops out and three
  // of the four remain.
  EXPECT_EQ(buildChart(r, b).schedules.size(), 3u);
  // Dates without a year are taken in the year nearest to today, not to the chart's period.
  r.today = at("2026-06-01T00:00");
  // From 1 June 2026, 27 December is 209 days ahead but only 156 days back, so the dates fall in
  // 2025 and miss the period.
  EXPECT_TRUE(buildChart(r, b).schedules.empty());
}

TEST(ChartModel, TimeTicksStandOnTheUtcClock) {
  struct Case {
    int hours;
    int tick;
  };
  for (const Case& c :
       {Case{1, 15}, Case{2, 15}, Case{3, 30}, Case{6, 60}, Case{12, 120}, Case{24, 180},
        Case{48, 360}, Case{72, 720}, Case{96, 720}, Case{168, 1440}}) {
    EXPECT_EQ(chartTickMinutes(c.hours * 60), c.tick) << c.hours;
    // Starting at 18:10, on none of the steps, forces the first tick to be rounded up. Over 24
    // hours with a step of 180 it is 21:00, 170 minutes in, and the last is 18:00 the next day.
    const Chart chart = buildChart(request(at("2026-12-27T18:10"), c.hours, 3600), {});
    ASSERT_FALSE(chart.timeTicks.empty());
    // Together these two checks leave no room for another tick at either end.
    EXPECT_LT(chart.timeTicks.front() - chart.from, c.tick);
    EXPECT_GT(chart.timeTicks.back() + c.tick, chart.until);
    // Ticks are multiples of the step counted from midnight, not from the start of the chart.
    for (UtcMinute t : chart.timeTicks) EXPECT_EQ(minuteOfDay(t) % c.tick, 0);
  }
  const Chart chart = buildChart(request(at("2026-12-27T18:00"), 24, 3600), {});
  // From 18:00 to 18:00 the step of 180 fits exactly: 1440 / 180 = 8 intervals, and both ends
  // carry a tick.
  EXPECT_EQ(chart.timeTicks.size(), 9u);
  EXPECT_EQ(chart.elevation.lo, -10);
  EXPECT_EQ(chart.elevation.hi, 90);
  EXPECT_EQ(chart.elevation.ticks, (std::vector<double>{0, 30, 60, 90}));
}

TEST(ChartModel, SunNoiseIsWhereTheSunStandsCloseToTheMoon) {
  // New Moon on 2027-01-07; at 1296 MHz a beam of 3 degrees warns from 6.
  ChartRequest r = request(at("2027-01-06T00:00"), 96, 3600);
  r.freqMhz = 1296;
  const Chart chart = buildChart(r, {});
  EXPECT_EQ(chart.sunWarningDeg, 6);
  ASSERT_EQ(chart.sunNoise.size(), 1u);
  const Span s = chart.sunNoise[0];
  // Recomputes the condition from the Moon for single minutes. One station with the Sun close is
  // enough, so the span joins the stretches of both.
  const sky::Site a = sky::siteOf(skyStation(kHartford)), b = sky::siteOf(skyStation(kBerlin));
  auto close = [&](UtcMinute m) {
    sky::GeocentricMoon moon = sky::geocentricMoon(sky::utcFromMinutes(m));
    return sky::noiseSources(moon, &a, 3.0).sunClose() ||
           sky::noiseSources(moon, &b, 3.0).sunClose();
  };
  // The Moon gains roughly half a degree an hour on the Sun, so passing through 6 degrees on each
  // side can take up to about a day.
  EXPECT_GT(s.end - s.start, 12 * 60);
  for (UtcMinute m : {s.start, s.start + 60, s.end - 1}) EXPECT_TRUE(close(m)) << isoMinute(m);
  // end is the first minute outside the span, so it is checked as it stands, while start needs the
  // minute before it.
  for (UtcMinute m : {s.start - 1, s.end}) EXPECT_FALSE(close(m)) << isoMinute(m);
  // Without a frequency the Sun is warned of from 10 degrees: a longer stretch.
  r.freqMhz.reset();
  const Chart wide = buildChart(r, {});
  ASSERT_EQ(wide.sunNoise.size(), 1u);
  EXPECT_LT(wide.sunNoise[0].start, s.start);
  EXPECT_GT(wide.sunNoise[0].end, s.end);
}

TEST(ChartModel, TheSecondAxisIsTheDegradationWithTheSkyAndTheDistanceTermWithout) {
  ChartRequest r = request(at("2026-12-27T18:00"), 24, 1800);
  // With no frequency there is nothing to compute, and the second axis is absent rather than
  // empty.
  EXPECT_FALSE(buildChart(r, {}).conditions);
  r.freqMhz = 144;
  const Chart plain = buildChart(r, {});
  ASSERT_TRUE(plain.conditions);
  EXPECT_EQ(plain.conditions->kind, ConditionKind::kDistanceTerm);
  const sky::Site a = sky::siteOf(skyStation(kHartford)), b = sky::siteOf(skyStation(kBerlin));
  const ConditionCurve& c = *plain.conditions;
  // 24 hours in steps of half an hour, both ends included: 48 + 1.
  ASSERT_EQ(c.points.size(), 49u);
  for (const ConditionPoint& p : c.points) {
    sky::GeocentricMoon moon = sky::geocentricMoon(sky::utcFromMinutes(r.from) + p.minute * 60);
    EXPECT_NEAR(p.db, sky::pathFigures(moon, a, b, 144.0).distanceLossDb, 1e-4);
    EXPECT_GE(p.db, c.axis.lo);
    EXPECT_LE(p.db, c.axis.hi);
  }
  // The scale begins and ends on a tick, so its limits are labelled values, and each sample has to
  // lie between them.
  EXPECT_EQ(c.axis.ticks.front(), c.axis.lo);
  EXPECT_EQ(c.axis.ticks.back(), c.axis.hi);
  EXPECT_LE(c.axis.ticks.size(), 7u);

  SkyMapLoad map = loadSkyMap(LUNAPLAN_SOURCE_DIR "/data/skymap.bin");
  ASSERT_TRUE(map.map) << map.error;
  std::optional<sky::SkyConditions> sky = sky::SkyConditions::make(*map.map, 144);
  ASSERT_TRUE(sky);
  // The request holds only a pointer, so the optional above must outlive the call to buildChart.
  r.sky = &*sky;
  const Chart degraded = buildChart(r, {});
  ASSERT_TRUE(degraded.conditions);
  EXPECT_EQ(degraded.conditions->kind, ConditionKind::kDegradation);
  EXPECT_EQ(degraded.conditions->receiverK, sky->receiverK());
  // Point 10 is 300 minutes in, at 23:00. Setting r.sky is what turns the curve from the distance
  // term into the degradation.
  const ConditionPoint& p = degraded.conditions->points[10];
  sky::GeocentricMoon moon = sky::geocentricMoon(sky::utcFromMinutes(r.from) + p.minute * 60);
  EXPECT_NEAR(p.db, *sky::pathFigures(moon, a, b, *sky).degradationDb, 1e-3);
}

// The text chart as lines of code points.
std::vector<std::u32string> grid(const std::string& text) {
  // Decodes UTF-8 so that an index is a screen column and not a byte. It expects well-formed text
  // and starts with one empty line to append to.
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask strips the length marks from the lead byte, then each further byte adds six bits.
    // For E2 96 88, n is 3 and the lead leaves 2; the next bytes give 0x96 and then 0x2588, the
    // full block.
    char32_t ch = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) ch = (ch << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    if (ch == U'\n') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  // The newline that ends the text opens one more line, which would spoil the count of lines.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// A line may stop before its trailing blanks, so a column past its end reads as a space. A line
// number out of range throws.
char32_t cellAt(const std::vector<std::u32string>& lines, int line, int column) {
  const std::u32string& l = lines.at(static_cast<std::size_t>(line));
  return column < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(column)] : U' ';
}

// The line an elevation gives: 90 degrees on the first plot line, 7.5 degrees to a line.
int lineOf(double elevationDeg) {
  return G::kPlotTop + static_cast<int>(std::floor((93.75 - elevationDeg) / 7.5));
}

TEST(TextChart, EachSampledCurveStandsOnTheLineItsElevationGives) {
  const int hours = 24;
  ChartRequest r = request(at("2026-12-27T18:00"), hours, textChartSampleSeconds(hours * 60));
  r.a.limits = {10, 90};
  const Chart chart = buildChart(r, {});
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    const auto lines = grid(textChart(chart, {utf8, nullptr}));
    int drawn = 0;
    for (std::size_t s = 0; s < 2; ++s) {
      const auto& points = chart.stations[s].points;
      // There are two samples to a column, so even sample i lies in column i / 2.
      for (std::size_t i = 0; i < points.size(); i += 2) {
        const double el = points[i].elevationDeg;
        const int line = lineOf(el);
        // Where the Moon is too far below the horizon for the plot there is nothing to look for.
        if (line < G::kPlotTop || line >= G::kPlotTop + G::kPlotLines) continue;
        const int column = G::kMargin + static_cast<int>(i / 2);
        const char32_t c = cellAt(lines, line, column);
        // The characters tell the stations apart without colour: Braille dots for the first and
        // block elements for the second, or A and B in ASCII.
        const bool mine =
            utf8 ? (s == 0 ? c > U'\u2800' && c <= U'\u28FF' : c >= U'\u2580' && c <= U'\u259F')
                 : c == (s == 0 ? U'A' : U'B');
        // A cell both curves pass through shows a cross instead of either station's mark, so that
        // is accepted too.
        EXPECT_TRUE(mine || c == (utf8 ? U'\u2573' : U'X'))
            << "station " << s << " sample " << i << " at " << el << " degrees, line " << line
            << ": " << static_cast<unsigned>(c);
        ++drawn;
      }
    }
    // Each station offers 73 samples here, 146 in all. The minimum keeps the test from passing
    // because nearly all were skipped.
    EXPECT_GT(drawn, 60);
    // The horizon line and the elevation labels.
    EXPECT_EQ(cellAt(lines, lineOf(0), 2), U'0');
    EXPECT_EQ(cellAt(lines, lineOf(30), 1), U'3');
    EXPECT_EQ(cellAt(lines, lineOf(90), 1), U'9');
  }
}

TEST(TextChart, TheWindowBarCoversTheWindowsColumns) {
  for (int hours : {5, 24, 168}) {
    SCOPED_TRACE(hours);
    ChartRequest r = request(at("2026-12-27T18:00"), hours, textChartSampleSeconds(hours * 60));
    r.a.limits = r.b.limits = {10, 90};
    const Chart chart = buildChart(r, {});
    const auto lines = grid(textChart(chart, {true, nullptr}));
    // Minutes to a column: 20 for a day, but 140 for a week.
    const double perColumn = hours * 60.0 / G::kIntervals;
    int covered = 0;
    for (int col = 0; col <= G::kIntervals; ++col) {
      const double mid = chart.from + col * perColumn;
      // A column stands for half its width on either side of mid. It must be filled when a window
      // holds mid and blank when no window touches the column at all. Between the two, where a
      // window reaches in without covering the middle, either is accepted.
      bool inside = false, near = false;
      for (const MoonWindow& w : chart.windows) {
        inside = inside || (w.start <= mid && mid < w.end);
        near = near || (w.start < mid + perColumn / 2 && w.end > mid - perColumn / 2);
      }
      const char32_t c = cellAt(lines, G::kWindowLine, G::kMargin + col);
      if (inside) {
        EXPECT_EQ(c, U'\u2588') << col;
      }
      if (!near) {
        EXPECT_EQ(c, U' ') << col;
      }
      covered += c == U'\u2588';
    }
    // Keeps the day's chart from passing with an empty bar; the other periods are not held to a
    // minimum.
    if (hours == 24) {
      EXPECT_GT(covered, 10);
    }
  }
}

TEST(TextChart, SchedulesAreMarkedWhereTheyStart) {
  const std::vector<Schedule> b =
      book({"QX1AAA,QX2BBB,12,27,2130,144,,,,", "QX3CCC,QX2BBB,12,28,0400,432,,,,"});
  const Chart chart =
      buildChart(request(at("2026-12-27T18:00"), 24, textChartSampleSeconds(1440)), b);
  for (bool utf8 : {true, false}) {
    const auto lines = grid(textChart(chart, {utf8, nullptr}));
    // 20 minutes a column: 21:30 is column 10.5, 04:00 column 30.
    EXPECT_EQ(cellAt(lines, G::kScheduleLine, G::kMargin + 11), utf8 ? U'\u25B2' : U'^');
    EXPECT_EQ(cellAt(lines, G::kScheduleLine, G::kMargin + 30), utf8 ? U'\u25B3' : U'+');
    // The first character after the mark at column 11 has to be the one at column 30, so nothing
    // stray stands between them.
    EXPECT_EQ(lines[G::kScheduleLine].find_first_not_of(U' ', G::kMargin + 12),
              static_cast<std::size_t>(G::kMargin + 30));
    // The time labels: 18 under the first column, every 9 columns three hours on.
    EXPECT_EQ(lines[G::kLabelLine].substr(G::kMargin - 1, 2), U"18");
    EXPECT_EQ(lines[G::kLabelLine].substr(G::kMargin + 9 - 1, 2), U"21");
  }
}

TEST(TextChart, FitsEightyColumnsAndTwentyFourLinesAndIsAsciiOutsideUtf8) {
  const std::vector<Schedule> b =
      book({"QX1AAA/P,QX2BBB/MM,12,27,2130,144,,,,", "QX1AAA/P,QX3CCC,12,27,2200,432,,,,"});
  // Odd lengths such as 7, 25 and 167 hours, a start at 18:53, long calls and limits on both
  // stations put the layout under the most strain here.
  for (int hours : {1, 2, 3, 5, 7, 24, 25, 48, 100, 167, 168}) {
    ChartRequest r = request(at("2026-12-27T18:53"), hours, textChartSampleSeconds(hours * 60));
    r.a.call = "QX1AAA/P";
    r.b.call = "QX2BBB/MM";
    r.a.limits = {5, 60};
    r.b.limits = {-2, 40};
    const Chart chart = buildChart(r, b);
    for (bool utf8 : {true, false}) {
      SCOPED_TRACE(std::to_string(hours) + (utf8 ? " UTF-8" : " ASCII"));
      const std::string text = textChart(chart, {utf8, nullptr});
      const auto lines = grid(text);
      EXPECT_LE(lines.size(), 24u);
      for (const auto& l : lines) EXPECT_LE(l.size(), 80u);
      EXPECT_NE(text.find("QX1AAA/P"), std::string::npos);
      if (!utf8) {
        for (unsigned char c : text) ASSERT_LT(c, 0x80);
      }
      // No pens were passed, so no escape character may appear, in UTF-8 either.
      EXPECT_EQ(text.find('\x1b'), std::string::npos);
    }
  }
}

TEST(TextChart, PensSwitchOnWhereTheyStartAndOffBeforeEachLineEnds) {
  // Readable markers take the place of terminal sequences, so that plain text searches can find
  // where a pen goes on and off.
  ChartPens pens;
  pens.reset = "<0>";
  pens.on[static_cast<std::size_t>(ChartPen::kStationA)] = "<A>";
  pens.on[static_cast<std::size_t>(ChartPen::kStationB)] = "<B>";
  pens.on[static_cast<std::size_t>(ChartPen::kWindow)] = "<W>";
  const Chart chart =
      buildChart(request(at("2026-12-27T18:00"), 24, textChartSampleSeconds(1440)), {});
  const std::string text = textChart(chart, {false, &pens});
  EXPECT_NE(text.find("<A>A"), std::string::npos);
  EXPECT_NE(text.find("<B>B"), std::string::npos);
  EXPECT_NE(text.find("<W>==="), std::string::npos);
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    std::size_t on = std::max({line.rfind("<A>"), line.rfind("<B>"), line.rfind("<W>")});
    if (on == std::string::npos) continue;
    EXPECT_GT(line.rfind("<0>"), on) << line;
  }
  // The same chart without pens: the same characters.
  std::string plain = text;
  for (const char* p : {"<0>", "<A>", "<B>", "<W>"}) {
    // Each marker is three characters long, the length erased. What is left must match the chart
    // drawn without pens, so pens may not shift or replace a character.
    for (std::size_t i = plain.find(p); i != std::string::npos; i = plain.find(p)) {
      plain.erase(i, 3);
    }
  }
  EXPECT_EQ(plain, textChart(chart, {false, nullptr}));
}

TEST(SvgChart, IsOneDocumentThatReachesOutForNothing) {
  // The second call holds the characters XML reserves and byte 0x81, which is u with diaeresis in
  // code page 437.
  const std::vector<Schedule> b = book({"QX1&A,Q<&>\"\x81,12,27,2130,144,,,,"});
  ChartRequest r = request(at("2026-12-27T18:00"), 24, svgChartSampleSeconds(1440));
  r.a.call = "QX1&A";
  r.freqMhz = 144;
  const std::string svg = svgChart(buildChart(r, b));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  EXPECT_NE(svg.find("version=\"1.1\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 1200.0 600.0\""), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
  // Any of these could make a viewer run code or fetch something from elsewhere, so the drawing
  // has to do without them.
  for (const char* banned : {"<script", "<image", "<foreignObject", "@import", "@font-face",
                             "xlink:href", "href=\"http", "url(http"}) {
    EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
  }
  // Text from the book and the command line is escaped, and code page 437 becomes UTF-8.
  EXPECT_NE(svg.find("QX1&amp;A"), std::string::npos);
  EXPECT_NE(svg.find("Q&lt;&amp;&gt;&quot;\u00FC"), std::string::npos);
  // The escaped form does not trip this check: it reads &a with a small letter, and the search is
  // for a capital one.
  EXPECT_EQ(svg.find("QX1&A"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace lunaplan

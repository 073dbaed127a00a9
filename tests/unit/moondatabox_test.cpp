// The texts of the F4 box for lines that lack something: each says what is missing and shows
// what can be shown.
#include "stations/moondatabox.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dates/utctime.h"
#include "numbers/fixedtext.h"
#include "sky/moondata.h"
#include "support/parallactic.h"
#include "support/skymapbytes.h"

namespace lunaplan {
namespace {

// 2026-12-20 00:00 UTC.
constexpr std::time_t kNow = 1797724800;
const StationCoordinates kAnna{41.71, 72.73};
const StationCoordinates kCape{-33.92, -18.42};

// The shipped sky map, as the box has it once loaded.
MoonDataSky withMap() {
  return {&test::shippedSkyMap(), ""};
}

bool has(const MoonDataText& t, const std::string& row) {
  for (const std::string& r : t.rows) {
    if (r == row) return true;
  }
  return false;
}

bool startsARow(const MoonDataText& t, const std::string& start) {
  for (const std::string& r : t.rows) {
    if (r.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(MoonDataText, WhatIsMissingIsSaid) {
  struct Case {
    MoonDataLine line;
    PairCoordinates found;
    bool stationFile;
    const char* note;
  };
  const Case cases[] = {
      {{"QX1AAA", "QX4DDD", "2", "30", "1200", "144"},
       {kAnna, kCape},
       true,
       "Mo, Day and Time are not a date and time."},
      {{"QX1AAA", "QX4DDD", "12", "24", "2460", "144"},
       {kAnna, kCape},
       true,
       "Mo, Day and Time are not a date and time."},
      {{"QX1AAA", "QX4DDD", "12", "", "1200", "144"},
       {kAnna, kCape},
       true,
       "No date and time: type Mo, Day and Time."},
      {{"QX1AAA", "QX4DDD", "12", "24", "1200", "144"},
       {},
       false,
       "No EME.PCH: no station is known."},
      {{"QX8YYY", "QX9ZZZ", "12", "24", "1200", "144"},
       {},
       true,
       "QX8YYY and QX9ZZZ are not in EME.PCH."},
      {{"QX9ZZZ", "QX9ZZZ", "12", "24", "1200", "144"}, {}, true, "QX9ZZZ is not in EME.PCH."},
      {{"QX1AAA", "QX4DDD", "12", "24", "1200", ""},
       {kAnna, kCape},
       true,
       "Doppler, Tsky and path loss need Freq in MHz."},
      {{"QX1AAA", "QX4DDD", "12", "24", "1200", "5"},
       {kAnna, kCape},
       true,
       "No sky temperature outside 10 to 94000 MHz."},
  };
  for (const Case& c : cases) {
    MoonDataText t = moonDataText(c.line, c.found, c.stationFile, kNow, withMap());
    EXPECT_TRUE(has(t, c.note)) << c.note << "\n" << ::testing::PrintToString(t.rows);
    EXPECT_LE(static_cast<int>(t.rows.size()), kMoonDataRows);
    for (const std::string& r : t.rows) EXPECT_LE(static_cast<int>(r.size()), kMoonDataWidth);
  }
}

TEST(MoonDataText, ShowsWhatCanBeShown) {
  // Stat B not typed yet: one station, no pair.
  MoonDataText one = moonDataText({"QX1AAA", "", "12", "24", "1200", "1296"}, {kAnna, kCape}, true,
                                  kNow, withMap());
  EXPECT_EQ(one.title, " Moon data 2026-12-24 12:00 UTC 1296 MHz ");
  EXPECT_EQ(one.rows.at(0), "              QX1AAA");
  EXPECT_TRUE(startsARow(one, "Self echo     "));
  EXPECT_FALSE(startsARow(one, "Doppler"));
  EXPECT_FALSE(startsARow(one, "Pol. offset"));
  EXPECT_TRUE(startsARow(one, "Moon          Dec "));
  // One station unknown: its column shows a dash, the Moon is there all the same.
  MoonDataText half = moonDataText({"QX1AAA", "QX9ZZZ", "1", "2", "0600", "432"}, {kAnna, {}}, true,
                                   kNow, withMap());
  EXPECT_EQ(half.title, " Moon data 2027-01-02 06:00 UTC 432 MHz ") << "next January";
  EXPECT_TRUE(startsARow(half, "Distance      "));
  EXPECT_FALSE(startsARow(half, "Doppler"));
  for (const std::string& r : half.rows) {
    if (r.rfind("Range rate", 0) == 0) {
      EXPECT_EQ(r.substr(r.size() - 1), "-") << r;
    }
  }
  // Without a date the Moon is not shown, the stations' places are.
  MoonDataText undated =
      moonDataText({"QX1AAA", "QX4DDD", "", "", "", "1296"}, {kAnna, kCape}, true, kNow, withMap());
  EXPECT_EQ(undated.title, " Moon data 1296 MHz ");
  EXPECT_TRUE(has(undated, "Location      41.71 N  72.73 W     33.92 S  18.42 E"));
  EXPECT_FALSE(startsARow(undated, "Moon"));
  // Ten-character calls fit their columns.
  MoonDataText wide = moonDataText({"QX1AAA/MMM", "QX4DDD/PPP", "12", "24", "1200", "10.5"},
                                   {kAnna, kCape}, true, kNow, withMap());
  EXPECT_EQ(wide.rows.at(0), "              QX1AAA/MMM           QX4DDD/PPP");
  EXPECT_NE(wide.title.find(" 10.5 MHz "), std::string::npos);
}

TEST(MoonDataText, PolarisationIsTheAstronomersParallacticAngleForALinearAntenna) {
  MoonDataText t = moonDataText({"QX1AAA", "QX4DDD", "12", "20", "0300", "1296"}, {kAnna, kCape},
                                true, kNow, withMap());
  const sky::MoonData d =
      sky::moonData(sky::utcFromMinutes(toUtcMinute({2026, 12, 20, 3, 0})), 1296.0,
                    sky::Station{kAnna.latitude, -kAnna.westLongitude, 0},
                    sky::Station{kCape.latitude, -kCape.westLongitude, 0});
  const double a =
      test::parallacticAngleDeg(kAnna.latitude, d.a->moon.azimuthDeg, d.a->moon.elevationDeg);
  const double b =
      test::parallacticAngleDeg(kCape.latitude, d.b->moon.azimuthDeg, d.b->moon.elevationDeg);
  // The figures of the rows, each followed by the degree sign.
  auto figures = [&](const std::string& label) {
    std::vector<double> out;
    for (const std::string& r : t.rows) {
      if (r.rfind(label, 0) != 0) continue;
      std::string text = r.substr(label.size());
      for (char& ch : text) ch = ch == '\xf8' || ch == ',' ? ' ' : ch;
      std::istringstream in(text);
      for (double v; in >> v;) out.push_back(v);
    }
    return out;
  };
  std::vector<double> shown = figures("Polarisation");
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(t.rows);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(shown[i], -90.0);
    EXPECT_LT(shown[i], 90.0);
    EXPECT_NEAR(test::linearDifferenceDeg(shown[i], i == 0 ? a : b), 0.0, 0.051) << i;
  }
  std::vector<double> offset = figures("Pol. offset");
  ASSERT_FALSE(offset.empty());
  EXPECT_NEAR(test::linearDifferenceDeg(offset[0], a - b), 0.0, 0.051);
}

TEST(MoonDataText, AZeroHasNoSign) {
  // A station's schedule with itself (an echo test): the offset and the loss are zero and
  // read as such, with neither "+" nor "-".
  MoonDataText self = moonDataText({"QX1AAA", "QX1AAB", "12", "24", "1200", "1296"}, {kAnna, kAnna},
                                   true, kNow, withMap());
  EXPECT_TRUE(has(self, "Pol. offset   0.0\xf8, mismatch loss 0.0 dB"))
      << ::testing::PrintToString(self.rows);
}

// The row that starts with the label, or "".
std::string rowOf(const MoonDataText& t, const std::string& label) {
  for (const std::string& r : t.rows) {
    if (r.rfind(label, 0) == 0) return r;
  }
  return "";
}

// How good the path is, for the line's frequency: each station's sky and own degradation, the
// pair's path loss, degradation and spread, as the Moon data of the same instant give them
// under the default beam of the frequency.
TEST(MoonDataText, TheSkyAndThePathAtTheLinesFrequency) {
  const sky::Station anna{kAnna.latitude, -kAnna.westLongitude, 0};
  const sky::Station cape{kCape.latitude, -kCape.westLongitude, 0};
  const std::optional<sky::SkyConditions> conditions =
      sky::SkyConditions::make(test::shippedSkyMap(), 144);
  ASSERT_EQ(conditions->beamDeg(), 15);
  const sky::MoonData d = sky::moonData(sky::utcFromMinutes(toUtcMinute({2026, 12, 24, 12, 0})),
                                        144.0, anna, cape, &*conditions);
  MoonDataText t = moonDataText({"QX1AAA", "QX4DDD", "12", "24", "1200", "144"}, {kAnna, kCape},
                                true, kNow, withMap());
  auto k = [](double v) { return fixedText(v, 0) + " K / "; };
  auto db = [](double v) { return fixedText(v, 1) + " dB"; };
  std::string a = k(*d.a->echo.skyTempK) + db(*d.a->echo.degradationDb);
  a.resize(21, ' ');
  EXPECT_EQ(rowOf(t, "Tsky/Dgrd"),
            "Tsky/Dgrd     " + a + k(*d.b->echo.skyTempK) + db(*d.b->echo.degradationDb));
  const sky::EchoFigures& p = d.pair->path;
  EXPECT_EQ(rowOf(t, "Path"), "Path loss     " + fixedText(*p.pathLossDb, 1) + " dB, Dgrd " +
                                  fixedText(*p.degradationDb, 1) + " dB, spread " +
                                  fixedText(*p.spreadHz, 1) + " Hz");
  EXPECT_NE(
      rowOf(t, "Moon").find(" km, distance " + fixedText(d.moon.distanceLossDb, 2, true) + " dB"),
      std::string::npos);
  // The whole box: every row in it, none cut, at the frequencies of the bands.
  for (const char* freq : {"50", "144", "432", "1296", "5.7G", "10G", "24G", "47G", "76G"}) {
    MoonDataText all = moonDataText({"QX1AAA/MMM", "QX4DDD/PPP", "12", "24", "1200", freq},
                                    {kAnna, kCape}, true, kNow, withMap());
    ASSERT_EQ(all.rows.size(), 13u) << freq;
    EXPECT_EQ(all.rows.back().rfind("From the Moon", 0), 0u) << freq;
    for (const char* label : {"Self echo", "Tsky/Dgrd", "Doppler", "Path", "Moon"}) {
      EXPECT_NE(rowOf(all, label), "") << freq << " " << label;
    }
    // Nothing cut at the box's width: each row ends with its unit.
    for (const std::string& r : all.rows) {
      EXPECT_LE(static_cast<int>(r.size()), kMoonDataWidth) << freq << ": " << r;
    }
    for (const char* label : {"Self echo", "Doppler", "Path"}) {
      const std::string r = rowOf(all, label);
      EXPECT_EQ(r.substr(r.size() - 3), " Hz") << freq << ": " << r;
    }
    EXPECT_EQ(rowOf(all, "Tsky/Dgrd").substr(rowOf(all, "Tsky/Dgrd").size() - 3), " dB");
  }
}

// Near new Moon in December the Sun stands close to the galactic centre: both warned of, at
// 144 MHz within two beam widths (30 degrees), in one row of the box.
TEST(MoonDataText, BothNoiseSourcesInOneRow) {
  MoonDataText t = moonDataText({"QX1AAA", "QX4DDD", "12", "09", "0100", "144"}, {kAnna, kCape},
                                true, kNow, withMap());
  const std::string row = rowOf(t, "From the Moon");
  EXPECT_LE(static_cast<int>(row.size()), kMoonDataWidth);
  EXPECT_EQ(row.substr(row.size() - 7), " NOISE!") << row;
  EXPECT_NE(row.find("\xf8 NOISE!, gal. centre "), std::string::npos) << row;
  // At 1296 MHz (a beam of 3 degrees) only the Sun is close enough, some 5 degrees away.
  t = moonDataText({"QX1AAA", "QX4DDD", "12", "09", "0100", "1296"}, {kAnna, kCape}, true, kNow,
                   withMap());
  const std::string narrow = rowOf(t, "From the Moon");
  EXPECT_NE(narrow.find("\xf8 NOISE!, galactic centre "), std::string::npos) << narrow;
  EXPECT_EQ(narrow.back(), '\xf8') << narrow;
}

TEST(MoonDataText, OneStationsOwnEcho) {
  MoonDataText one =
      moonDataText({"QX1AAA", "", "12", "24", "1200", "1296"}, {kAnna, {}}, true, kNow, withMap());
  const sky::SkyConditions at1296 = *sky::SkyConditions::make(test::shippedSkyMap(), 1296);
  const sky::MoonData d =
      sky::moonData(sky::utcFromMinutes(toUtcMinute({2026, 12, 24, 12, 0})), 1296.0,
                    sky::Station{kAnna.latitude, -kAnna.westLongitude, 0}, std::nullopt, &at1296);
  EXPECT_EQ(rowOf(one, "Echo"), "Echo loss     " + fixedText(*d.a->echo.pathLossDb, 1) +
                                    " dB, Dgrd " + fixedText(*d.a->echo.degradationDb, 1) +
                                    " dB, spread " + fixedText(*d.a->echo.spreadHz, 0) + " Hz")
      << "a spread of 10 Hz or more in whole Hz";
  EXPECT_EQ(rowOf(one, "Path"), "");
}

// Without the sky map the box says so and shows what needs no map: the path loss and spread.
TEST(MoonDataText, WithoutTheSkyMap) {
  const MoonDataSky none{nullptr, "sky map not found: /usr/share/lunaplan/skymap.bin"};
  MoonDataText t = moonDataText({"QX1AAA", "QX4DDD", "12", "24", "1200", "1296"}, {kAnna, kCape},
                                true, kNow, none);
  EXPECT_TRUE(has(t, "sky map not found: /usr/share/lunaplan/skymap.bin"))
      << ::testing::PrintToString(t.rows);
  EXPECT_EQ(rowOf(t, "Tsky/Dgrd"), "");
  EXPECT_NE(rowOf(t, "Path loss     "), "");
  EXPECT_EQ(rowOf(t, "Path").find("Dgrd"), std::string::npos);
  EXPECT_LE(static_cast<int>(t.rows.size()), kMoonDataRows);
  // A line without a frequency does not need the map.
  MoonDataText bare =
      moonDataText({"QX1AAA", "QX4DDD", "12", "24", "1200", ""}, {kAnna, kCape}, true, kNow, none);
  EXPECT_FALSE(startsARow(bare, "sky map"));
  EXPECT_TRUE(has(bare, "Doppler, Tsky and path loss need Freq in MHz."));
}

}  // namespace
}  // namespace lunaplan

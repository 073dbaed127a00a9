#include "stations/location.h"

#include <gtest/gtest.h>

namespace lunaplan {
namespace {

TEST(GridSquare, LinesOfTheSouthWestCornerOfTheSubsquare) {
  struct Case {
    const char* square;
    const char* latitude;
    const char* longitude;
  };
  const Case cases[] = {
      {"EN70FX", "40.96 N", "85.58 W"},  {"EN70", "40.17 N", "85.67 W"},  // subsquare EE
      {"EN70F", "40.17 N", "85.67 W"},  // the fifth character is not used
      {"AA00AA", "90.00 S", "180.00 W"}, {"JJ00AA", "0.00 N", "0.00 E"},
      {"JJ00AD", "0.13 N", "0.00 E"},                                     // 0.125: a half rounds up
      {"RR99XX", "89.96 N", "179.92 E"}, {"JJ00AJ", "0.38 N", "0.00 E"},  // 0.375
      {"IJ90XA", "0.00 N", "0.08 W"},                                     // -0.0833 west, rounded
  };
  for (const Case& c : cases) {
    std::optional<LocationLines> lines = gridSquareLines(c.square);
    ASSERT_TRUE(lines) << c.square;
    EXPECT_EQ(lines->latitude, c.latitude) << c.square;
    EXPECT_EQ(lines->longitude, c.longitude) << c.square;
  }
  GeoPoint g = gridToLocation("EN70FX");
  EXPECT_NEAR(g.latitude, 40.958333, 1e-6);
  EXPECT_NEAR(g.longitude, -85.583333, 1e-6);
}

TEST(GridSquare, RefusedSquares) {
  // Recognised by the first two letters, then refused.
  for (const char* square : {"EN", "EN7", "EN7AFX", "EN70FY", "EN70F9", "ENA0FX"}) {
    EXPECT_TRUE(looksLikeGridSquare(square)) << square;
    EXPECT_FALSE(gridSquareLines(square)) << square;
  }
  // Not taken for a grid square at all: read as a latitude instead.
  for (const char* text : {"", "E", "43.33N", "SN70FX", "E970FX", "ES70FX", "en70fx"}) {
    EXPECT_FALSE(looksLikeGridSquare(text)) << text;
  }
}

TEST(TypedLocation, AcceptedForms) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* latLine;
    const char* lonLine;
  };
  const Case cases[] = {
      {"43.33N", "089.33W", "43.33 N", "089.33 W"},
      {"43 33N", "89 15W", "43.55 N", "89.25 W"},
      {"43.33N", "89W", "43.33 N", "89 W"},  // decimal beside a plain number
      {"43.5N", "89.1W", "43.5 N", "89.1 W"},
      {"43N", "89W", "43 N", "89 W"},
      {"43.3 N", "89.1 W", "43.3 N", "89.1 W"},  // a blank before the letter is dropped
      {"43 33 N", "89 15W", "43.55 N", "89.25 W"},
      {"43.33E", "89W", "43.33 E", "89 W"},  // the letter is not checked against the line
      {"90N", "180E", "90 N", "180 E"},
      {"0 59S", "0 1E", "0.98 S", "0.02 E"},
      {" 5N", "+7E", " 5 N", "+7 E"},  // leading blanks and a sign are numbers too
      {"4e1N", "1E2W", "4e1 N", "1E2 W"},
      {"43 N", "89 W", "43 N", "89 W"},
  };
  for (const Case& c : cases) {
    std::optional<LocationLines> lines = typedLocationLines(c.lat, c.lon);
    ASSERT_TRUE(lines) << c.lat << " / " << c.lon;
    EXPECT_EQ(lines->latitude, c.latLine) << c.lat;
    EXPECT_EQ(lines->longitude, c.lonLine) << c.lon;
  }
}

TEST(TypedLocation, RefusedForms) {
  struct Case {
    const char* lat;
    const char* lon;
  };
  const Case cases[] = {
      {"43.33N", "89.333W"},  // three fraction digits
      {"43 33N", "89.25W"},   // degrees and minutes beside a decimal
      {"43N", "89 15W"},     {"91N", "89W"},       {"43N", "181W"},
      {"90.01N", "89W"},     {"-91N", "89W"},    // beyond 90 either way
      {"43N", "-180.5W"},    {"43.N", "89.5W"},  // no digit after the point
      {".5N", "89.5W"},                          // no digit before the point
      {"43.33X", "89W"},                         // not a hemisphere letter
      {"43.33", "89W"},                          // no letter at all
      {"", "89W"},           {"43N", ""},          {"N", "89W"},
      {"123.4N", "89.5W"},                          // three degree digits in a latitude
      {"43.5N", "1234.5W"},                         // four in a longitude
      {"43 5N", "1234 5W"},  {"43 60N", "89 15W"},  // sixty minutes
      {"43 30N", "89 99W"},  {"4A3N", "89W"},       // letters in numbers
      {"43N", "8-9W"},       {"1e999N", "89W"},    {"43 33 N", "89W"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(typedLocationLines(c.lat, c.lon)) << c.lat << " / " << c.lon;
  }
}

TEST(TypedLocation, NumbersAndMinutes) {
  EXPECT_EQ(degreesMinutesToDecimal("43.33"), "43.55");
  EXPECT_EQ(degreesMinutesToDecimal("89.15"), "89.25");
  EXPECT_EQ(degreesMinutesToDecimal(".30"), "0.50");
  EXPECT_EQ(degreesMinutesToDecimal("12."), "12.00");
  EXPECT_EQ(degreesMinutesToDecimal("0.1"), "0.02");  // 0.01667
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"43", true, 43},    {"  -4.5", true, -4.5}, {"+2e1", true, 20}, {"1.5E-1", true, 0.15},
      {"1e-999", true, 0}, {"", false, 0},         {"4.", false, 0},   {".4", false, 0},
      {"4 ", false, 0},    {"4e", false, 0},       {"--4", false, 0},  {"nan", false, 0},
      {"inf", false, 0},   {"0x1A", false, 0},     {"4,5", false, 0},  {"1e+", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<double> v = parseLocationNumber(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace lunaplan

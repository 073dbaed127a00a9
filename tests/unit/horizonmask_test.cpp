// Horizon masks: the elevation between the points and across 360, and the text of EME.HOR
// with its comments, line ends and every kind of malformed record, each named with its line
// while the records around it stay usable.
#include "sky/horizonmask.h"

#include <gtest/gtest.h>

namespace lunaplan::sky {
namespace {

// A point list is read as straight lines between neighbours, and the last point joins the first
// through 360. For 195, which lies 105 of the 210 degrees from 90 to 300, the value is 40 - 40 *
// 105 / 210 = 20. For 0, which lies 60 of the 90 degrees from 300 to 30, it is 10 * 60 / 90 =
// 6.67.
TEST(HorizonMask, InterpolatesInAzimuthAndWrapsAt360) {
  const HorizonMask m({{30, 10}, {90, 40}, {300, 0}});
  struct Case {
    double az, el;
  };
  for (const Case& c : std::initializer_list<Case>{
           {30, 10},
           {60, 25},  // halfway between the first two points
           {90, 40},
           {195, 20},
           {300, 0},
           {330, 10.0 / 3},  // from 300 through 360 to 30: 90 degrees from 0 to 10
           {0, 20.0 / 3},
           {15, 10 - 10.0 / 6},
           {-30, 10.0 / 3},  // azimuths taken modulo 360
           {690, 10.0 / 3},
           {360, 20.0 / 3},
       }) {
    EXPECT_NEAR(m.elevationAt(c.az), c.el, 1e-12) << c.az;
  }
  EXPECT_EQ(m.lowestDeg(), 0);
  EXPECT_EQ(m.highestDeg(), 40);
  // The other two stretches are flatter: 40 degrees over 210 from 90 to 300, and 10 over 90 across
  // 360.
  EXPECT_NEAR(m.steepestSlope(), 0.5, 1e-12);  // 30 degrees over the 60 from 30 to 90
}

TEST(HorizonMask, OnePointIsAFlatHorizonAndZeroTo360IsClosed) {
  // With a single point there is no neighbour to interpolate towards, so its elevation holds at
  // every azimuth and the slope is 0.
  EXPECT_EQ(HorizonMask({{120, 7}}).elevationAt(5), 7);
  EXPECT_EQ(HorizonMask({{120, 7}}).steepestSlope(), 0);
  const HorizonMask closed({{0, 4}, {180, 14}, {360, 4}});
  // The negative azimuth wraps to 359.999999, so both calls must land on the same spot just before
  // the closing point.
  EXPECT_EQ(closed.elevationAt(359.999999), closed.elevationAt(-0.000001));
  // Half a degree before 360 on the way down from 14 to 4: 4 + 10 * 0.5 / 180 = 4.028.
  EXPECT_NEAR(closed.elevationAt(359.5), 4 + 10 * 0.5 / 180, 1e-9);
  EXPECT_NEAR(closed.steepestSlope(), 10.0 / 180, 1e-12);
}

std::vector<HorizonRecord> parse(const std::string& text) {
  return parseHorizonMasks(text);
}

TEST(HorizonFileText, RecordsWithCommentsAndEitherLineEnd) {
  const std::string lf =
      "# the horizon of two stations\n"
      "qx1aaa   # my call in small letters\n"
      "0 2\n"
      "  # a comment inside a record does not end it\n"
      "\t90\t12.5\n"
      "270 -3 # the valley\n"
      "\n"
      "\n"
      "QX2BBB\n"
      "180 30\n";
  std::string crlf;
  // The second text differs in its line ends alone, so the same line numbers and values must come
  // out of both.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {lf, crlf}) {
    const std::vector<HorizonRecord> r = parse(text);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].call, "QX1AAA");
    EXPECT_EQ(r[0].line, 2);
    EXPECT_EQ(r[0].problem, "");
    ASSERT_EQ(r[0].mask.points().size(), 3u);
    EXPECT_EQ(r[0].mask.points()[1].elevationDeg, 12.5);
    EXPECT_EQ(r[0].mask.points()[2].elevationDeg, -3);
    EXPECT_EQ(r[1].call, "QX2BBB");
    EXPECT_EQ(r[1].line, 9);
    EXPECT_EQ(r[1].mask.elevationAt(0), 30);
  }
  EXPECT_TRUE(parse("").empty());
  EXPECT_TRUE(parse("# nothing but a comment\n\n\n").empty());
}

TEST(HorizonFileText, AMalformedRecordIsNamedByItsLineAndTheOthersStay) {
  struct Case {
    const char* record;  // after "QX0OK\n10 1\n\n" (lines 1-3), from line 4
    long line;
    const char* problem;
  };
  const Case cases[] = {
      {"QX1AAA\n10 5\n370 5\n", 6, "the azimuth 370 is not within 0 to 360"},
      {"QX1AAA\n10 91\n", 5, "the elevation 91 is not within -5 to 90"},
      {"QX1AAA\n10 -5.5\n", 5, "the elevation -5.5 is not within -5 to 90"},
      {"QX1AAA\n40 5\n30 5\n", 6, "the azimuth 30 does not ascend from the one before it"},
      {"QX1AAA\n40 5\n40 7\n", 6, "the azimuth 40 does not ascend from the one before it"},
      {"QX1AAA\n0 5\n360 6\n", 6, "azimuth 360 is azimuth 0 and needs its elevation, not 6"},
      {"QX1AAA\n10 five\n", 5, "\"10 five\" is not an azimuth and an elevation"},
      {"QX1AAA\n10,5\n", 5, "\"10,5\" is not an azimuth and an elevation"},
      {"QX1AAA\n10 5 7\n", 5, "\"10 5 7\" is not an azimuth and an elevation"},
      {"QX1AAA\n1e2 5\n", 5, "\"1e2 5\" is not an azimuth and an elevation"},
      {"QX1AAA\n.5 5\n", 5, "\".5 5\" is not an azimuth and an elevation"},
      {"QX1AAA\n", 4, "no azimuth and elevation follow the call QX1AAA"},
      {"QX1AAA HOME\n10 5\n", 4, "the call \"QX1AAA\" is not alone on its line"},
      {"QX1AAAAAAAA\n10 5\n", 4,
       "\"QX1AAAAAAAA\" is not a call (at most 10 letters, digits and signs)"},
      {"QX0OK\n10 5\n", 4, "a second record of QX0OK (the first is at line 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Each case ends in a line end, so the one added here makes the blank line that closes the
    // record. Without it QX9ZZZ would run into the malformed one.
    const std::vector<HorizonRecord> r =
        parse(std::string("QX0OK\n10 1\n\n") + c.record + "\nQX9ZZZ\n5 5\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].problem, "");
    EXPECT_EQ(r[1].problem, c.problem);
    EXPECT_EQ(r[1].problemLine, c.line);
    // Points read before the fault are dropped as well, so a broken record cannot pass for a
    // partial horizon.
    EXPECT_TRUE(r[1].mask.empty());
    EXPECT_EQ(r[2].call, "QX9ZZZ");
    EXPECT_EQ(r[2].problem, "");
    EXPECT_EQ(r[2].mask.elevationAt(0), 5);
  }
}

TEST(HorizonFileText, ACallWithoutABlankLineBeforeItStartsItsOwnRecord) {
  const std::vector<HorizonRecord> r = parse("QX1AAA\n10 5\nQX2BBB\n20 7\n");
  ASSERT_EQ(r.size(), 2u);
  // The fault belongs to the record left open, though its line is that of the call that cut it
  // off. The second record stays usable.
  EXPECT_EQ(r[0].problem, "no blank line ends the record before the call \"QX2BBB\"");
  EXPECT_EQ(r[0].problemLine, 3);
  EXPECT_EQ(r[1].call, "QX2BBB");
  EXPECT_EQ(r[1].problem, "");
  EXPECT_EQ(r[1].mask.elevationAt(99), 7);
  // Points before any call belong to no station.
  const std::vector<HorizonRecord> orphan = parse("10 5\n20 6\n\nQX3CCC\n0 1\n");
  ASSERT_EQ(orphan.size(), 1u);
  EXPECT_EQ(orphan[0].call, "QX3CCC");
}

TEST(HorizonFileText, ARecordHoldsAtMostEveryTenthOfADegree) {
  std::string text = "QX1AAA\n";
  // Steps of 1/20 degree keep the azimuths ascending and end at 3600 / 20 = 180. The 300 added
  // below is therefore a valid next azimuth, and the count is the one thing wrong with it.
  for (std::size_t i = 0; i < kHorizonMaxPoints; ++i) {
    text += std::to_string(static_cast<double>(i) / 20) + " 1\n";
  }
  ASSERT_EQ(parse(text)[0].problem, "");
  const std::vector<HorizonRecord> more = parse(text + "300 1\n");
  EXPECT_EQ(more[0].problem, "more than 3601 points");
  EXPECT_EQ(more[0].problemLine, static_cast<long>(kHorizonMaxPoints) + 2);
}

}  // namespace
}  // namespace lunaplan::sky

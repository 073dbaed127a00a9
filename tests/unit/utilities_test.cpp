#include <gtest/gtest.h>

#include "book/schedfile.h"
#include "utilities/chron.h"
#include "utilities/purge.h"

namespace lunaplan {
namespace {

Schedule rec(const std::string& line) {
  return parseScheduleLine(line);
}

TEST(ChronLine, FixedColumns) {
  EXPECT_EQ(chronLine(rec("XX1AAA,YY2BBB,12,23,1230,432,P,,test,")),
            "XX1AAA      YY2BBB      12  23  1230  432  P     test");
  EXPECT_EQ(chronLine(rec("AB1CDEFGHI,K2XYZABCDE,1,5,900,1296,,P,a long note here,")),
            "AB1CDEFGHI  K2XYZABCDE  1   5   900   1296 "
            "   P  a long note here");
  EXPECT_EQ(chronLine(rec("W1AW,,,,,,,,,")), "W1AW" + std::string(45, ' '))
      << "empty fields are blanks to column 49; empty notes add nothing";
  std::string line = chronLine(rec("A,B,1,2,3,4,P,Q,N,"));
  EXPECT_EQ(line.find('B'), 12u);
  EXPECT_EQ(line.find('1'), 24u);
  EXPECT_EQ(line.find('2'), 28u);
  EXPECT_EQ(line.find('3'), 32u);
  EXPECT_EQ(line.find('4'), 38u);
  EXPECT_EQ(line.find('P'), 43u);
  EXPECT_EQ(line.find('Q'), 46u);
  EXPECT_EQ(line.find('N'), 49u);
}

TEST(PurgeDate, KeptWhenAfterTheCutOffOrUndated) {
  struct Case {
    int month, day;
    const char* line;
    bool kept;
  };
  const Case cases[] = {
      {12, 23, "A,B,12,23,0100,,,,,", false},  // the day itself is deleted
      {12, 23, "A,B,12,24,0000,,,,,", true},
      {12, 23, "A,B,12,31,,,,,,", true},
      {12, 23, "A,B,1,1,,,,,,", false},
      {3, 0, "A,B,2,28,,,,,,", false},  // month 3 with no day: up to 28 February
      {3, 0, "A,B,3,1,,,,,,", true},
      {1, 1, "A,B,,5,,,,,,", true},       // no month
      {12, 31, "A,B,7,,,,,,,", true},     // no day
      {1, 31, "A,B,ab,31,,,,,,", false},  // a month that is no number counts 0
      {1, 30, "A,B,ab,31,,,,,,", true},
      {12, 31, "A,B,13,5,,,,,,", false},  // month 13 counts as no days before it
      {6, 15, "A,B, 6,16,,,,,,", true},   // toNumber takes a leading blank
      {6, 15, "A,B,6 ,16,,,,,,", false},  // but not a trailing one: month 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keptByPurge(rec(c.line), purgeCutOff(c.month, c.day)), c.kept)
        << c.month << "/" << c.day << " " << c.line;
  }
  EXPECT_EQ(purgeCutOff(12, 23), 357);
  EXPECT_EQ(purgeCutOff(3, 0), 59);
}

}  // namespace
}  // namespace lunaplan

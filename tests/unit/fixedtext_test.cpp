// Numbers as every output prints them (the subcommands' text and JSON, the F4 box, track's
// lines): the decimals asked for, and a zero never with a sign.
#include "numbers/fixedtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lunaplan {
namespace {

TEST(FixedText, AValueThatRoundsToZeroHasNoSign) {
  struct Case {
    double value;
    int decimals;
    bool sign;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {-0.04, 1, false, "0.0"},    {-0.04, 1, true, "0.0"},      {0.04, 1, true, "0.0"},
      {-0.0, 2, false, "0.00"},    {0.0, 0, true, "0"},          {-0.4, 0, true, "0"},
      {-0.06, 1, false, "-0.1"},   {-0.06, 1, true, "-0.1"},     {0.06, 1, true, "+0.1"},
      {-10.0, 0, false, "-10"},    {100.0, 0, true, "+100"},     {-2.5, 0, false, "-2"},
      {12.345, 2, false, "12.35"}, {-151.62, 1, true, "-151.6"}, {-inf, 1, false, "-inf"},
      {inf, 1, true, "+inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixedText(c.value, c.decimals, c.sign), c.text)
        << c.value << " with " << c.decimals << (c.sign ? " and a sign" : "");
  }
  // The longest double is written in full.
  EXPECT_EQ(fixedText(-std::numeric_limits<double>::max(), 0).size(), 310u);
}

TEST(ShortText, TrailingZerosAndABarePointAreDropped) {
  const std::pair<double, const char*> cases[] = {
      {1296, "1296"}, {10368.1, "10368.1"}, {0.5, "0.5"},   {1296.065, "1296.065"},
      {100, "100"},   {-0.0000001, "0"},    {-2.5, "-2.5"}, {1.0000004, "1"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortText(value, 6), text) << value;
  EXPECT_EQ(shortText(1500, 0), "1500") << "zeros before the point stay";
}

}  // namespace
}  // namespace lunaplan

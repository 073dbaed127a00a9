#include <gtest/gtest.h>

#include "console/screen.h"

namespace lunaplan {
namespace {

TEST(Screen, WritesWrapAndScrollInsideTheWindow) {
  Screen s;
  s.window(1, 1, 3, 2);
  s.write("abcdefg");
  EXPECT_EQ(s.rowBytes(1, 1, 3), "def");
  EXPECT_EQ(s.rowBytes(2, 1, 3), "g  ");
}

}  // namespace
}  // namespace lunaplan

#include <gtest/gtest.h>

#include "harness.h"

namespace lunaplan::test {
namespace {

TEST(Startup, EmptyBookShowsTheMainScreen) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW"});
  r.start("");
  EXPECT_EQ(r.trimmed(1), "Stat A      Stat B      Mo  Day  Time  Freq  Pa Pb  Notes:           [0/630]");
}

}  // namespace
}  // namespace lunaplan::test

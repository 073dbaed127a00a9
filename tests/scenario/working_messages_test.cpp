// The messages that stand while the program works (F2's computation, the sort and the purge)
// must reach the terminal before the work starts, not only the screen model: the front end
// draws only when asked, and a long computation would otherwise pass with nothing shown.
#include <gtest/gtest.h>

#include "harness.h"

namespace lunaplan::test {
namespace {

struct Case {
  const char* what;
  const char* keys;
  int row;
  int col;
  std::string text;
};

TEST(WorkingMessages, AreShownWhileTheProgramWorks) {
  const Case cases[] = {
      {"F2 in ENTRY mode", "w1aw<Enter>k2xyz<Tab>1<Tab>2<Tab>1230<F2>", 13, 57, "Crunching !"},
      {"the sort", "<F10>1yy", 16, 35, "Please wait..."},
      {"the purge", "<F10>2y1<Enter>5<Enter>", 13, 34, "Please wait..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW"});
    r.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,10,0100,432,,,,"});
    r.start(c.keys);
    const auto& shown = r.io.screensShown();
    ASSERT_EQ(shown.size(), 1u);
    const int last = c.col + static_cast<int>(c.text.size()) - 1;
    EXPECT_EQ(shown[0].rowBytes(c.row, c.col, last), c.text);
    EXPECT_NE(r.screen().rowBytes(c.row, c.col, last), c.text) << "the message is gone after";
  }
}

}  // namespace
}  // namespace lunaplan::test

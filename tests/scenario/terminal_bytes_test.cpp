// The bytes the renderer sends for the screens of real runs, read back as terminals read
// them: on every terminal of the matrix each update makes the terminal show the screen
// model cell for cell, and on xterm-256color each update stays within 1.3 times what a
// perfect renderer sends for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/renderer.h"
#include "console/terminaldescription.h"
#include "harness.h"
#include "support/perfectrenderer.h"
#include "support/terminalcheck.h"
#include "support/terminalmodel.h"

namespace lunaplan::test {
namespace {

void writeBook(const TempDir& dir) {
  dir.writeLines("INDEX.LPD", {"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD", "QX5EEE"});
  dir.writeLines(
      "SCHED.LPD",
      {"QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,", "QX1AAA,QX3CCC,12,27,2200,432,P,P,,",
       "QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,", "QX4DDD,QX1AAA,1,3,0615,144,,,,",
       "QX5EEE,QX1AAA,1,4,1030,1296,P,,SSB if signals ok,", "QX3CCC,QX2BBB,1,10,1800,432,,,,"});
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nstations\r\nof the test\r\n"
            "QX1AAA ANNA 4 X 9EL YAGIS\r\n41.71 N\r\n72.73 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n\x1a");
}

struct KeyRun {
  const char* name;
  const char* keys;
};

// Runs of the program whose screens are the updates: each screen the program waits at.
const KeyRun kRuns[] = {
    {"first screen", ""},
    {"roll mode", "<Up><Up><Down><PgDn>"},
    {"typed call", "W1A<BS>"},
    {"typed after a listing", "<Up>W"},
    {"exit prompt", "<AltX>N"},
    {"help", "<F1><PgDn><Esc>"},
    {"utilities", "<F10><Esc>"},
    {"entry line", "qx1aaa<Enter>qx2bbb<Tab>12<Tab>27<Tab>2130"},
    {"edit mode", "qx1aaa<Enter><Up><Up><Enter><Esc>"},
    {"personals", "qx1aaa<Enter><F3><Esc>"},
    {"sort mode", "<F9>*QX<Enter><PgDn><PgUp>"},
};

std::vector<Screen> screensOf(const KeyRun& run) {
  ProgramRun p;
  writeBook(p.dir);
  p.start(run.keys);
  return p.io.screensAtKeys();
}

struct Terminal {
  const char* name;
  bool utf8;
};

// The terminals users run the program in, in both kinds of locale where they have both.
const Terminal kTerminals[] = {
    {"xterm-256color", true},
    {"xterm-256color", false},
    {"xterm", true},
    {"xterm", false},
    {"xterm-16color", true},
    {"screen", true},
    {"screen", false},
    {"tmux-256color", true},
    {"linux", true},
    {"linux", false},
    {"rxvt-unicode-256color", true},
    {"putty-256color", true},
    {"vt100", false},
    {"vt220", false},
};

TEST(TerminalBytes, EveryTerminalShowsEveryUpdateCellForCell) {
  std::vector<std::vector<Screen>> runs;
  for (const KeyRun& run : kRuns) runs.push_back(screensOf(run));
  for (const Terminal& t : kTerminals) {
    std::optional<TerminalDescription> term = describeTerminal(t.name, t.utf8);
    ASSERT_TRUE(term) << t.name << " is not known here (ncurses-term)";
    for (std::size_t r = 0; r < runs.size(); ++r) {
      TerminalModel shown(term->backgroundErase);
      TerminalView view;
      for (std::size_t u = 0; u < runs[r].size(); ++u) {
        Rendered out = renderUpdate(view, runs[r][u], *term);
        ASSERT_NO_THROW(shown.feed(out.bytes))
            << t.name << (t.utf8 ? " UTF-8" : " C") << ", " << kRuns[r].name << " " << u;
        view = out.view;
        std::vector<std::string> wrong = differences(shown, runs[r][u], *term);
        EXPECT_TRUE(wrong.empty())
            << t.name << (t.utf8 ? " UTF-8" : " C") << ", " << kRuns[r].name << ", update " << u
            << ": " << wrong.size() << " cells differ, first " << wrong.front();
        EXPECT_EQ(shown.scrolls(), 0) << t.name << ", " << kRuns[r].name;
      }
    }
  }
}

// The bytes of each update of a run on xterm-256color in UTF-8, and the perfect renderer's.
struct Counted {
  std::size_t bytes = 0;
  std::size_t reference = 0;
};

std::vector<Counted> countRun(const std::vector<Screen>& screens) {
  std::optional<TerminalDescription> term = describeTerminal("xterm-256color", true);
  std::vector<Counted> out;
  if (!term) return out;
  TerminalView view;
  PerfectRenderer perfect;
  TerminalModel reference(true);
  for (const Screen& s : screens) {
    Rendered r = renderUpdate(view, s, *term);
    view = r.view;
    std::string best = perfect.update(s);
    reference.feed(best);
    std::vector<std::string> wrong = differences(reference, s, *term);
    EXPECT_TRUE(wrong.empty()) << "the reference draws the screen: " << wrong.size()
                               << " cells differ, first " << wrong.front();
    out.push_back(Counted{r.bytes.size(), best.size()});
  }
  return out;
}

TEST(TerminalBytes, EveryUpdateWithinOnePointThreeOfAPerfectRenderer) {
  for (const KeyRun& run : kRuns) {
    std::vector<Counted> counts = countRun(screensOf(run));
    ASSERT_FALSE(counts.empty());
    for (std::size_t u = 0; u < counts.size(); ++u) {
      EXPECT_LE(counts[u].bytes * 10, counts[u].reference * 13)
          << run.name << ", update " << u << ": " << counts[u].bytes << " bytes, perfect "
          << counts[u].reference;
    }
  }
}

// A character typed into the entry line after a listing is drawn, and a call typed over
// the listed one (which also clears the rest of it): the character, its colour and at most a
// move.
TEST(TerminalBytes, ATypedCharacterAfterAListingTakesUnderTwelveBytes) {
  std::vector<Counted> entry = countRun(screensOf(KeyRun{"", "<Up><Enter>K"}));
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_LT(entry[3].bytes, 12u);
  std::vector<Counted> call = countRun(screensOf(KeyRun{"", "<Up>W"}));
  ASSERT_EQ(call.size(), 3u);
  EXPECT_LE(call[2].bytes, call[2].reference);
}

}  // namespace
}  // namespace lunaplan::test

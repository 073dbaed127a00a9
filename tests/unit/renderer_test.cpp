// The renderer's bytes read back by a terminal model: random updates on every kind of
// terminal description, and the shortcuts the bytes are to take.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/terminaldescription.h"
#include "support/terminalcheck.h"
#include "support/terminalmodel.h"

namespace lunaplan::test {
namespace {

TerminalDescription described(const char* name, bool utf8) {
  std::optional<TerminalDescription> d = describeTerminal(name, utf8);
  if (!d) ADD_FAILURE() << name << " is not known here (ncurses-term)";
  return d.value_or(TerminalDescription{});
}

// Rectangles of random glyphs and attributes over the screen before, as the program's
// boxes, listings and messages change it; the cursor somewhere.
Screen changed(const Screen& before, std::mt19937& random) {
  Screen s = before;
  const int rects = static_cast<int>(random() % 4);
  for (int k = 0; k <= rects; ++k) {
    int left = 1 + static_cast<int>(random() % 80), top = 1 + static_cast<int>(random() % 25);
    int right = std::min(80, left + static_cast<int>(random() % 40));
    int bottom = std::min(25, top + static_cast<int>(random() % 8));
    const bool blanks = random() % 3 == 0;
    const std::uint8_t attr = static_cast<std::uint8_t>(random());
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        s.setTextAttr(random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : attr);
        // Blanks, frames, letters and a few bytes of every kind.
        static const std::uint8_t kBytes[] = {' ', ' ', 'A', 'q', 205, 186, 201, 196,
                                              0,   255, 24,  30,  176, 227, '7', ' '};
        std::uint8_t ch = blanks ? ' ' : kBytes[random() % sizeof kBytes];
        if (random() % 16 == 0) ch = static_cast<std::uint8_t>(random());
        s.putCell(c, r, ch);
      }
    }
  }
  s.window(1, 1, 80, 25);
  s.gotoXY(1 + static_cast<int>(random() % 80), 1 + static_cast<int>(random() % 25));
  return s;
}

TEST(Renderer, RandomUpdatesShowTheScreenOnEveryKindOfTerminal) {
  const std::pair<const char*, bool> kTerminals[] = {
      {"xterm-256color", true}, {"xterm-256color", false}, {"xterm", false},
      {"xterm-16color", true},  {"screen", false},         {"linux", true},
      {"putty-256color", true}, {"vt100", false},          {"vt220", false},
  };
  for (const auto& [name, utf8] : kTerminals) {
    TerminalDescription term = described(name, utf8);
    std::mt19937 random(2026);
    TerminalModel shown(term.backgroundErase);
    TerminalView view;
    Screen screen;
    for (int u = 0; u < 200; ++u) {
      screen = changed(screen, random);
      Rendered out = renderUpdate(view, screen, term);
      ASSERT_NO_THROW(shown.feed(out.bytes)) << name << ", update " << u;
      view = out.view;
      std::vector<std::string> wrong = differences(shown, screen, term);
      ASSERT_TRUE(wrong.empty()) << name << (utf8 ? " UTF-8" : " C") << ", update " << u << ": "
                                 << wrong.size() << " cells differ, first " << wrong.front();
      ASSERT_EQ(shown.scrolls(), 0) << name << ", update " << u;
    }
  }
}

// A screen of the usual blanks with text written at a place.
Screen withText(int col, int row, const std::string& text, int cursorCol, int cursorRow) {
  Screen s;
  s.gotoXY(col, row);
  s.write(text);
  s.gotoXY(cursorCol, cursorRow);
  return s;
}

TEST(Renderer, TakesTheShortcutsTheTerminalOffers) {
  TerminalDescription xterm = described("xterm-256color", true);
  TerminalDescription tmux = described("tmux-256color", true);
  TerminalView first = renderUpdate(TerminalView{}, Screen{}, xterm).view;

  // A run of one character is repeated where the terminal can (rep), and written out where
  // it cannot.
  Screen dashes = withText(5, 3, std::string(30, '-'), 1, 1);
  EXPECT_EQ(renderUpdate(first, dashes, xterm).bytes, "\x1b[3;5H-\x1b[29b\x1b[H");
  TerminalView tmuxFirst = renderUpdate(TerminalView{}, Screen{}, tmux).view;
  EXPECT_NE(renderUpdate(tmuxFirst, dashes, tmux).bytes.find(std::string(30, '-')),
            std::string::npos);

  // To the first column: no ";1" in an address, a carriage return on the same row, a
  // carriage return and a line down to the next.
  EXPECT_EQ(renderUpdate(first, withText(1, 7, "A", 2, 7), xterm).bytes, "\x1b[7HA");
  Rendered atSeven = renderUpdate(first, withText(10, 7, "A", 11, 7), xterm);
  EXPECT_EQ(renderUpdate(atSeven.view, withText(1, 7, "B", 1, 8), xterm).bytes.substr(0, 2), "\rB");
  EXPECT_EQ(renderUpdate(atSeven.view, withText(10, 7, "A", 1, 8), xterm).bytes, "\r\n");
  TerminalDescription returning = xterm;
  returning.lineFeedReturns = true;
  EXPECT_EQ(renderUpdate(atSeven.view, withText(10, 7, "A", 1, 8), returning).bytes, "\n");

  // A changed blank where the cursor is to stand, and nothing after it: erased in place.
  Rendered typed = renderUpdate(first, withText(10, 7, "AB", 12, 7), xterm);
  EXPECT_EQ(renderUpdate(typed.view, withText(10, 7, "A", 11, 7), xterm).bytes, "\x1b[11G\x1b[1X");
}

TEST(Renderer, TheFarewellScrollsNothingAndEndsWithTheAttributesOff) {
  TerminalDescription term = described("xterm-256color", true);
  Screen s = withText(20, 13, "THANK YOU", 30, 13);
  std::string bytes = renderFarewell(s, term);
  TerminalModel shown(term.backgroundErase);
  shown.feed(bytes);
  EXPECT_TRUE(differences(shown, s, term).empty());
  EXPECT_EQ(shown.scrolls(), 0);
  EXPECT_EQ(bytes.substr(bytes.size() - term.sgr0.size()), term.sgr0);
}

TEST(Renderer, UnknownTerminalTypesAreNotDescribed) {
  EXPECT_FALSE(describeTerminal("no-such-terminal", true));
}

}  // namespace
}  // namespace lunaplan::test

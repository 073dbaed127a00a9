/*
 * Checks how a character and attribute byte of the colour screen become what a given terminal can
 * show. Tables of cases pin down the glyph and the rendition from cellLook for several kinds of
 * terminal, and sweeps over byte values then check rules that must hold beyond those cases. The
 * last tests turn to comparing cells: sameAppearance decides whether two cells look alike, and
 * AppearanceCompare, which keeps state between calls, must give the same answers.
 */
#include "console/cellstyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lunaplan {
namespace {

// The defaults describe the fullest terminal here: UTF-8, with bright colours of its own, as the
// 0x79 case expects colour 12 without bold.
TerminalCaps utf8Colour() {
  return TerminalCaps{};
}
// Eight colours leave no bright ones, so light blue is expected as colour 4 in bold. Line drawing
// stays on from the defaults.
TerminalCaps latin1Colour8() {
  TerminalCaps c;
  c.utf8 = false;
  c.colours = 8;
  return c;
}
// vt100 under LANG=C: no colours, line drawing, bold, reverse, underline, blink.
TerminalCaps vt100() {
  TerminalCaps c;
  c.utf8 = false;
  c.colours = 0;
  return c;
}
// Reverse remains on, and it is what coloured text falls back to when underline is missing.
TerminalCaps plainAscii() {
  TerminalCaps c = vt100();
  c.lineDrawing = false;
  c.underline = false;
  return c;
}

// The int parameters let the tables pass character literals and bytes above 127 without a cast at
// each use.
Cell cell(int ch, int attr) {
  return Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

// For kLineDrawing, glyph is the letter that selects a shape in the terminal's alternate character
// set, not a letter to be shown: byte 201, a double corner, gives l.
struct GlyphCase {
  const char* what;
  int ch;
  TerminalCaps caps;
  GlyphKind kind;
  char32_t glyph;
};

TEST(CellLook, GlyphFollowsTheLocaleAndTheLineDrawingSet) {
  const GlyphCase cases[] = {
      {"letter, UTF-8", 'A', utf8Colour(), GlyphKind::kUnicode, U'A'},
      {"double corner, UTF-8", 201, utf8Colour(), GlyphKind::kUnicode, U'\u2554'},
      {"up arrow, UTF-8", 24, utf8Colour(), GlyphKind::kUnicode, U'\u2191'},
      {"e acute, UTF-8", 130, utf8Colour(), GlyphKind::kUnicode, U'\u00E9'},
      {"double corner, line drawing", 201, vt100(), GlyphKind::kLineDrawing, U'l'},
      {"double horizontal, line drawing", 205, vt100(), GlyphKind::kLineDrawing, U'q'},
      {"double vertical, line drawing", 186, latin1Colour8(), GlyphKind::kLineDrawing, U'x'},
      {"bottom right, line drawing", 188, vt100(), GlyphKind::kLineDrawing, U'j'},
      {"single cross, line drawing", 197, vt100(), GlyphKind::kLineDrawing, U'n'},
      {"corner without line drawing", 201, plainAscii(), GlyphKind::kAscii, U'+'},
      {"horizontal without line drawing", 205, plainAscii(), GlyphKind::kAscii, U'='},
      {"vertical without line drawing", 186, plainAscii(), GlyphKind::kAscii, U'|'},
      {"up arrow, not UTF-8", 24, vt100(), GlyphKind::kAscii, U'^'},
      {"down arrow, not UTF-8", 25, vt100(), GlyphKind::kAscii, U'v'},
      {"right arrow, not UTF-8", 26, vt100(), GlyphKind::kAscii, U'>'},
      {"left arrow, not UTF-8", 27, vt100(), GlyphKind::kAscii, U'<'},
      {"up triangle, not UTF-8", 30, vt100(), GlyphKind::kAscii, U'^'},
      {"down triangle, not UTF-8", 31, vt100(), GlyphKind::kAscii, U'v'},
      {"light shade, not UTF-8", 176, vt100(), GlyphKind::kAscii, U'.'},
      {"medium shade, not UTF-8", 177, vt100(), GlyphKind::kAscii, U':'},
      {"e acute, not UTF-8", 130, vt100(), GlyphKind::kAscii, U'e'},
      {"letter, not UTF-8", 'q', vt100(), GlyphKind::kAscii, U'q'},
  };
  for (const GlyphCase& c : cases) {
    // One fixed attribute for all cases, so that only the character and the terminal vary.
    CellLook look = cellLook(cell(c.ch, 0x70), c.caps);
    EXPECT_EQ(look.kind, c.kind) << c.what;
    EXPECT_EQ(look.ch, c.glyph) << c.what;
  }
}

// Covers all 256 bytes, so neither a control code nor 127 can come out as a glyph. Line-drawing
// letters lie in the same range.
TEST(CellLook, NoGlyphOutsideUtf8IsAboveAscii) {
  for (TerminalCaps caps : {vt100(), plainAscii()}) {
    for (int b = 0; b < 256; ++b) {
      CellLook look = cellLook(cell(b, 0x70), caps);
      EXPECT_GE(look.ch, 32u) << b;
      EXPECT_LT(look.ch, 127u) << b;
    }
  }
}

// fg and bg are terminal colour numbers, or -1 where no colour is to be set. In attr the low four
// bits are the foreground, the next three the background and the top bit is blink. The two sides
// number colours differently: 0x84 is foreground 4, red on the PC, which is terminal colour 1, on
// background 0, blinking.
struct AttrCase {
  const char* what;
  int attr;
  TerminalCaps caps;
  int fg, bg;
  bool bold, reverse, underline, blink;
};

TEST(CellLook, AttributesKeepEveryDistinctionOfTheColourScreen) {
  // Without reverse the highlight has to fall back to bold with underline, the last case of the
  // table.
  TerminalCaps noReverse = vt100();
  noReverse.reverse = false;
  const AttrCase cases[] = {
      // The usual pen is black on light gray; the 16-colour terminal has the bright ones.
      {"text, 256 colours", 0x70, utf8Colour(), 0, 7, false, false, false, false},
      {"blue, 256 colours", 0x71, utf8Colour(), 4, 7, false, false, false, false},
      {"light blue, 256 colours", 0x79, utf8Colour(), 12, 7, false, false, false, false},
      {"dark gray frame, 256 colours", 0x78, utf8Colour(), 8, 7, false, false, false, false},
      {"blinking red on black", 0x84, utf8Colour(), 1, 0, false, false, false, true},
      {"light blue, 8 colours", 0x79, latin1Colour8(), 4, 7, true, false, false, false},
      {"dark gray, 8 colours", 0x78, latin1Colour8(), 0, 7, true, false, false, false},
      // Without colours: plain text stays plain, high intensity is bold, coloured text is
      // underlined, coloured text in high intensity (the EDIT highlight) is reversed.
      {"text, vt100", 0x70, vt100(), -1, -1, false, false, false, false},
      {"dark gray frame, vt100", 0x78, vt100(), -1, -1, true, false, false, false},
      {"blue, vt100", 0x71, vt100(), -1, -1, false, false, true, false},
      {"EDIT highlight, vt100", 0x79, vt100(), -1, -1, true, true, false, false},
      {"gray on black, vt100", 0x07, vt100(), -1, -1, false, true, false, false},
      {"blinking, vt100", 0xF0, vt100(), -1, -1, false, false, false, true},
      {"blue without underline", 0x71, plainAscii(), -1, -1, false, true, false, false},
      {"EDIT highlight without reverse", 0x79, noReverse, -1, -1, true, false, true, false},
  };
  for (const AttrCase& c : cases) {
    CellLook look = cellLook(cell('X', c.attr), c.caps);
    EXPECT_EQ(look.fg, c.fg) << c.what;
    EXPECT_EQ(look.bg, c.bg) << c.what;
    EXPECT_EQ(look.bold, c.bold) << c.what;
    EXPECT_EQ(look.reverse, c.reverse) << c.what;
    EXPECT_EQ(look.underline, c.underline) << c.what;
    EXPECT_EQ(look.blink, c.blink) << c.what;
  }
}

TEST(CellLook, DistinctAttributesStayDistinctWithoutColours) {
  // The attributes the program writes on light gray: black, blue, dark gray, light blue.
  const int attrs[] = {0x70, 0x71, 0x78, 0x79};
  // On the vt100 the four come out as plain, underlined, bold, and bold with reverse. A change to
  // one fallback can make two of them collide.
  for (TerminalCaps caps : {vt100(), plainAscii()}) {
    for (int a : attrs) {
      for (int b : attrs) {
        if (a == b) continue;
        CellLook x = cellLook(cell('X', a), caps);
        CellLook y = cellLook(cell('X', b), caps);
        EXPECT_FALSE(x == y) << std::hex << a << " and " << b << " look the same";
      }
    }
  }
}

// A blank has no ink, so its foreground, intensity and blinking cannot be seen, but its background
// can. Thus 0xF8 equals 0x70, both on background 7, while 0x40 is on red. Without colours reverse
// takes the background's part, which is why 0x07 differs from 0x70 on a vt100.
TEST(CellLook, BlanksLookTheSameWhateverTheirForeground) {
  struct Case {
    const char* what;
    Cell a, b;
    TerminalCaps caps;
    bool same;
  };
  const Case cases[] = {
      {"blank in blue and in black", cell(' ', 0x71), cell(' ', 0x70), utf8Colour(), true},
      {"blank blinking in dark gray", cell(' ', 0xF8), cell(' ', 0x70), utf8Colour(), true},
      {"blank and character 0", cell(0, 0x79), cell(' ', 0x70), utf8Colour(), true},
      {"blank on red", cell(' ', 0x40), cell(' ', 0x70), utf8Colour(), false},
      {"letter in blue and in black", cell('A', 0x71), cell('A', 0x70), utf8Colour(), false},
      {"blue blank without colours", cell(' ', 0x71), cell(' ', 0x70), vt100(), true},
      {"blank on black without colours", cell(' ', 0x07), cell(' ', 0x70), vt100(), false},
      {"blank, bold without colours", cell(' ', 0x78), cell(' ', 0x70), vt100(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(sameAppearance(c.a, c.b, c.caps), c.same) << c.what;
}

// An underline would show beneath an empty cell. Bytes 32, 0 and 255 all count as blank, and the
// terminal without reverse is included because it falls back to underline more often.
TEST(CellLook, NoBlankIsUnderlined) {
  TerminalCaps noReverse = vt100();
  noReverse.reverse = false;
  for (TerminalCaps caps : {vt100(), noReverse}) {
    for (int ch : {32, 0, 255}) {
      for (int attr = 0; attr < 256; ++attr) {
        EXPECT_FALSE(cellLook(cell(ch, attr), caps).underline) << ch << " " << attr;
      }
    }
  }
  // A visible character with the same kind of attribute keeps its underline, so the loop above
  // does not pass merely because underlining is gone.
  EXPECT_TRUE(cellLook(cell('-', 0x71), vt100()).underline);
}

// The remembering comparison answers as sameAppearance does for every pair of blanks (and a
// few other cells), on each kind of terminal, one comparer kept across the whole walk so
// that its remembered blanks are met again and displaced.
TEST(CellLook, TheRememberingComparisonAgreesWithSameAppearance) {
  // 768 blanks and four other cells make 772, so each terminal is walked through 772 * 772 =
  // 595984 ordered pairs.
  std::vector<Cell> cells;
  for (int ch : {0x20, 0, 255}) {
    for (int attr = 0; attr < 256; ++attr) cells.push_back(cell(ch, attr));
  }
  for (int attr : {0x07, 0x70, 0x1F}) cells.push_back(cell('A', attr));
  cells.push_back(cell(0xC4, 0x70));
  for (TerminalCaps caps : {utf8Colour(), latin1Colour8(), vt100(), plainAscii()}) {
    // Capabilities are fixed when the comparer is built, hence a new one for each terminal.
    AppearanceCompare same(caps);
    int differ = 0;
    for (const Cell& a : cells) {
      for (const Cell& b : cells) {
        // Mismatches are counted and reported once, since a check on each pair could print many
        // thousands of messages.
        if (same(a, b) != sameAppearance(a, b, caps)) ++differ;
      }
    }
    EXPECT_EQ(differ, 0) << caps.colours << " colours, utf8 " << caps.utf8;
  }
}

}  // namespace
}  // namespace lunaplan

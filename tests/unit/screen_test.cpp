/*
 * Checks an 80 by 25 text screen kept in memory, and the boxes, prompts and characters drawn on
 * it. Writing and cursor moves go through a current window and count from its top left corner,
 * while cells and rows are read back in whole-screen coordinates. Drawing functions change the
 * window and the attribute as well as the cells, so several tests check what state is left for the
 * next caller. The last test covers the conversion between code page 437 bytes and Unicode.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/boxes.h"
#include "console/cp437.h"
#include "console/layout.h"

namespace lunaplan {
namespace {

// The window holds six characters. The f fills its last cell and scrolls it at once, so abc is
// lost, def moves up and g starts the emptied second row, leaving the cursor in column 2.
TEST(Screen, WritingWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  Screen s;
  s.window(1, 1, 3, 2);
  s.write("abcdefg");
  EXPECT_EQ(s.rowBytes(1, 1, 3), "def");
  EXPECT_EQ(s.rowBytes(2, 1, 3), "g  ");
  EXPECT_EQ(s.whereX(), 2);
  EXPECT_EQ(s.whereY(), 2);
  EXPECT_EQ(s.rowBytes(1, 4, 6), "   ") << "nothing outside the window changes";
}

TEST(Screen, FillingTheLastRowScrollsTheWindowAtOnce) {
  Screen s;
  s.window(1, 24, 80, 25);
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.whereY(), 2) << "80 characters on the first row end on the second, no scroll";
  EXPECT_EQ(s.rowBytes(24), std::string(80, 'x'));
  // The last y fills the window's bottom right cell, which scrolls without waiting for another
  // character: the x row is lost, the y row moves up to 24 and row 25 is blank.
  s.write(std::string(80, 'y'));
  EXPECT_EQ(s.rowBytes(24), std::string(80, 'y'));
  EXPECT_EQ(s.rowBytes(25), std::string(80, ' '));
}

TEST(Screen, NewLineOnTheLastRowScrolls) {
  Screen s;
  s.window(1, 2, 80, 3);
  s.write("one");
  s.newLine();
  s.write("two");
  s.newLine();
  EXPECT_EQ(s.rowBytes(2, 1, 3), "two");
  EXPECT_EQ(s.rowBytes(3, 1, 3), "   ");
  EXPECT_EQ(s.whereY(), 2);
  EXPECT_EQ(s.whereX(), 1);
}

// A move with either coordinate out of range is dropped whole, not clamped to the edge. Only the
// first one counts: column 5, row 1 of the window, which is row 10 of the screen.
TEST(Screen, CursorMovesOutsideTheWindowAreIgnored) {
  Screen s;
  s.window(1, 10, 80, 10);
  s.gotoXY(5, 1);
  s.gotoXY(1, 12);  // a row the one-row window does not have
  s.gotoXY(81, 1);
  s.gotoXY(0, 1);
  s.write("X");
  EXPECT_EQ(s.cell(5, 10).ch, 'X');
  EXPECT_EQ(s.cursorCol(), 6);
  EXPECT_EQ(s.cursorRow(), 10);
}

TEST(Screen, ClearToEndOfRowAndInsertRow) {
  Screen s;
  s.window(1, 1, 10, 3);
  s.write("aaaaaaaaaabbbbbbbbbbccccccccc");  // 29: the 30th would scroll the window
  s.gotoXY(4, 1);
  s.clrEol();
  EXPECT_EQ(s.rowBytes(1, 1, 10), "aaa       ");
  s.gotoXY(3, 2);
  // The row goes in at the cursor's row, whatever its column: the b row moves down from 2 to 3 and
  // pushes the c row out of the window.
  s.insLine();
  EXPECT_EQ(s.rowBytes(2, 1, 10), "          ");
  EXPECT_EQ(s.rowBytes(3, 1, 10), "bbbbbbbbbb") << "the window's last row is lost";
  EXPECT_EQ(s.rowBytes(1, 1, 10), "aaa       ");
  EXPECT_EQ(s.rowBytes(4, 1, 10), "          ") << "rows outside the window stay";
}

// The attribute byte holds the foreground in its low four bits, with 8 for intensity, the
// background in the next three and blinking in the top bit. Background 7 and colour 1 give 0x71,
// and high intensity makes that 0x79. Setting a colour replaces intensity and blinking but keeps
// the background, as the step from 0xF1 back to 0x70 shows.
TEST(Screen, ColourValuesAndIntensity) {
  Screen s;
  s.textBackground(15);  // only value & 7 counts: light gray
  s.textColor(1);
  EXPECT_EQ(s.textAttr(), 0x71);
  s.highVideo();
  EXPECT_EQ(s.textAttr(), 0x79);
  s.lowVideo();
  EXPECT_EQ(s.textAttr(), 0x71);
  s.textColor(128);  // black with blinking
  EXPECT_EQ(s.textAttr(), 0xF0);
  s.textColor(17);  // 17 & 15 = blue, blinking
  EXPECT_EQ(s.textAttr(), 0xF1);
  s.textColor(0);
  EXPECT_EQ(s.textAttr(), 0x70);
  s.textColor(0);
  s.highVideo();
  s.write("F");
  EXPECT_EQ(s.foreground(1, 1), 8) << "high intensity on black is dark gray";
}

TEST(Screen, SaveAndRestoreTheWholeScreen) {
  Screen s;
  s.write("before");
  Screen::Buffer saved = s.save();
  s.window(1, 1, 80, 25);
  s.textColor(4);
  s.clrScr();
  s.write("after");
  s.restore(saved);
  EXPECT_EQ(s.rowBytes(1, 1, 6), "before");
  EXPECT_EQ(s.background(1, 1), 7);
}

// An ordinary write to column 80 of row 25 would scroll the screen and carry the top border away,
// so finding 201 still at the top left proves that the last corner was placed without it.
TEST(Boxes, ACornerInTheLastCellDoesNotScroll) {
  Screen s;
  drawBox(s, Box::kFullScreen);
  EXPECT_EQ(s.cell(1, 1).ch, 201);
  EXPECT_EQ(s.cell(80, 1).ch, 187);
  EXPECT_EQ(s.cell(1, 25).ch, 200);
  EXPECT_EQ(s.cell(80, 25).ch, 188);
  EXPECT_EQ(s.cell(2, 1).ch, 205);
  EXPECT_EQ(s.cell(1, 2).ch, 186);
  EXPECT_EQ(s.foreground(1, 1), 8) << "the full-screen frame is drawn in high intensity";
  EXPECT_EQ(s.textAttr() & 0x08, 0) << "and leaves normal intensity";
  EXPECT_EQ(s.currentWindow(), (Rect{1, 1, 80, 25}));
}

// The interior cannot be worked out from the border: the menu's lies one cell inside it, the entry
// box's reaches two columns beyond its right side, and the two narrow boxes use the border's own
// rectangle.
TEST(Boxes, EachBoxHasItsBorderAndInterior) {
  struct Case {
    Box box;
    Rect border;
    Rect interior;
  };
  const Case cases[] = {
      {Box::kMenu, {46, 11, 79, 25}, {47, 12, 78, 24}},
      {Box::kEntry, {50, 20, 76, 24}, {50, 20, 78, 24}},
      {Box::kPersonalsEntry, {30, 14, 78, 18}, {30, 14, 80, 19}},
      {Box::kUpperPersonals, {65, 2, 80, 7}, {65, 2, 80, 7}},
      {Box::kLowerPersonals, {65, 19, 80, 24}, {65, 19, 80, 24}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.window(1, 1, 80, 25);
    // The dots make any cell changed outside the border visible. The final dot scrolls the window,
    // so row 25 ends up blank, but the cells checked beside the boxes lie in rows 2 to 20.
    for (int r = 1; r <= 25; ++r) s.write(std::string(80, '.'));
    drawBox(s, c.box);
    const Rect& b = c.border;
    EXPECT_EQ(s.cell(b.left, b.top).ch, 201);
    EXPECT_EQ(s.cell(b.right, b.top).ch, 187);
    EXPECT_EQ(s.cell(b.left, b.bottom).ch, 200);
    EXPECT_EQ(s.cell(b.right, b.bottom).ch, 188);
    EXPECT_EQ(s.cell(b.left + 1, b.top + 1).ch, ' ');
    EXPECT_EQ(s.currentWindow(), c.interior);
    EXPECT_EQ(s.cell(b.left - 1, b.top).ch, b.left > 1 ? '.' : 201);
  }
}

TEST(Layout, TheKeyLegendIsEightyCharactersOnRow25) {
  Screen s;
  drawKeyLegend(s);
  // A blank row 24 shows that filling the last cell of row 25 did not scroll the legend up.
  EXPECT_EQ(s.rowBytes(24), std::string(80, ' '));
  // The row's text is UTF-8, where an arrow takes three bytes, so its length in bytes is more than
  // the 80 cells it covers.
  std::string legend = s.rowText(25);
  EXPECT_EQ(legend,
            "F1=HLP F2=EL F3=Pers  F5/6\u2191\u2190Scroll\u2192\u2193F7/8  F9=Roll/Sort "
            "F10=Util PgUp/Dn=Srch Nxt");
  EXPECT_EQ(s.foreground(1, 25), 9);
  EXPECT_EQ(s.foreground(3, 25), 1);
  EXPECT_EQ(s.foreground(80, 25), 1);
}

// The order of the three calls matters, because each prompt is written over the one before without
// clearing the row. The edit prompt stops at column 78 and leaves the older bracket in 79; the
// entry prompt's trailing blanks then wipe it out.
TEST(Layout, PromptsEndAtTheirColumns) {
  Screen s;
  showRollSortPrompt(s);
  EXPECT_NE(s.cell(79, 12).ch, ' ');
  EXPECT_EQ(s.rowBytes(12, 26, 79), "(Type ALT-X to exit, <RETURN> Entry mode, ALT-P =Pass)");
  EXPECT_EQ(s.currentWindow(), (Rect{1, 10, 80, 10}));
  showEditPrompt(s);
  EXPECT_EQ(s.rowBytes(12, 26, 79), "(<ENTER> to exit Edit Mode, ALT-P = Pass All.)       )")
      << "column 79 keeps the end of the longer prompt";
  EXPECT_EQ(s.foreground(27, 12), 9);
  EXPECT_EQ(s.foreground(35, 12), 1);
  showEntryPrompt(s);
  EXPECT_EQ(s.rowText(12).substr(26),
            "<ESC> to exit, \u2191 to EditMode, ALT-P = Pass All)       ");
}

// Byte 0 is left out of the loop. The round trip alone would also pass with two characters swapped
// in the table, so the fixed pairs after it pin down arrows, signs, shades and frames.
TEST(Cp437, EveryByteMapsBackToItself) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(cp437ToUnicode(24), U'\u2191');
  EXPECT_EQ(cp437ToUnicode(30), U'\u25B2');
  EXPECT_EQ(cp437ToUnicode(31), U'\u25BC');
  EXPECT_EQ(cp437ToUnicode(169), U'\u2310');
  EXPECT_EQ(cp437ToUnicode(170), U'\u00AC');
  EXPECT_EQ(cp437ToUnicode(176), U'\u2591');
  EXPECT_EQ(cp437ToUnicode(205), U'\u2550');
  EXPECT_EQ(cp437ToUtf8("A\xC9"), "A\u2554");
}

}  // namespace
}  // namespace lunaplan

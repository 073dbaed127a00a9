/*
 * Draws the fixed texts of the browse screen: headers, call line, prompts and key legend. Each
 * function selects a window and writes relative to it, and the window, cursor and colour it leaves
 * behind are what the next writer starts from, so the order of calls matters.
 */
#include "console/layout.h"

#include <string>

namespace lunaplan {

namespace {
// Screen bytes that code page 437 shows as arrows; 27 is a glyph here, not the Esc key.
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightArrow = 26;
constexpr char kLeftArrow = 27;

// Writes a prompt into the call line from column col: colour 1, the texts alternating normal
// and high intensity as given, colour 0 afterwards.
struct Part {
  bool high;
  std::string_view text;
};
void writePrompt(Screen& s, int col, std::initializer_list<Part> parts) {
  s.window(area::kCallLine);
  s.gotoXY(col, 1);
  s.textColor(1);
  for (const Part& p : parts) {
    if (p.high) {
      writeHigh(s, p.text);
    } else {
      s.write(p.text);
    }
  }
  s.textColor(0);
}
}  // namespace

// Ends in low intensity whatever was set before, so it cannot be nested inside other high text.
void writeHigh(Screen& s, std::string_view text) {
  s.highVideo();
  s.write(text);
  s.lowVideo();
}

// The window stays on r afterwards, and callers write their text into it.
void clearArea(Screen& s, const Rect& r) {
  s.window(r);
  s.clrScr();
}

void drawBrowseScreen(Screen& s) {
  clearArea(s, Rect{1, 1, 66, 1});
  s.textColor(1);
  s.write(kColumnHeader);
  clearArea(s, Rect{1, 14, 80, 14});
  s.textColor(1);
  s.write(kColumnHeader);
  // Drawn last so that the call line's window stays selected, with the cursor at the input column.
  clearArea(s, Rect{1, 12, 80, 13});
  s.write("   Roll Call:            (Type ");
  writeHigh(s, "ALT-X");
  s.write(" to exit.)");
  s.gotoXY(15, 1);
  s.textColor(0);
}

void drawSortLabel(Screen& s) {
  // The window stops at column 25, which keeps the prompt from column 26 onwards.
  s.window(1, 12, 25, 12);
  s.write("   Sort Call:          ");
  s.gotoXY(15, 1);
}

void drawKeyLegend(Screen& s) {
  s.textColor(1);
  s.window(1, 24, 80, 25);
  s.gotoXY(1, 1);
  writeHigh(s, "F1");
  s.write("=HLP ");
  writeHigh(s, "F2");
  s.write("=EL ");
  writeHigh(s, "F3");
  s.write("=Pers  ");
  writeHigh(s, std::string("F5/6") + kUpArrow);
  s.write(std::string(1, kLeftArrow) + "Scroll" + kRightArrow);
  writeHigh(s, std::string(1, kDownArrow) + "F7/8 ");
  s.write(" ");
  writeHigh(s, "F9");
  s.write("=Roll/Sort ");
  writeHigh(s, "F10");
  s.write("=Util ");
  writeHigh(s, "PgUp/Dn");
  s.write("=Srch Nxt");
  s.textColor(0);
  s.gotoXY(1, 1);
  // The legend is exactly 80 characters, a full row. It is written on row 24 and pushed down to
  // row 25 by the inserted line, so its last character is never written in the window's bottom
  // corner.
  s.insLine();
}

void showRollSortPrompt(Screen& s) {
  writePrompt(s, 26,
              {{false, "(Type "},
               {true, "ALT-X"},
               {false, " to exit, "},
               {true, "<RETURN>"},
               {false, " Entry mode, "},
               {true, "ALT-P"},
               {false, " =Pass)"}});
  s.window(area::kEntryLine);
}

// Starts at column 27, right after the "(" that showRollSortPrompt puts at 26. The trailing blanks
// reach column 79, where that longer prompt ends, and so wipe its tail.
void showEntryPrompt(Screen& s) {
  writePrompt(s, 27,
              {{true, "<ESC>"},
               {false, " to exit, "},
               {true, std::string_view(&kUpArrow, 1)},
               {false, " to EditMode, "},
               {true, "ALT-P"},
               {false, " = Pass All)      "}});
  s.window(area::kEntryLine);
}

// Unlike the other two prompts, this one leaves the call line's window selected.
void showEditPrompt(Screen& s) {
  writePrompt(s, 27,
              {{true, "<ENTER> "},
               {false, "to exit Edit Mode, "},
               {true, "ALT-P "},
               {false, "= Pass All.)       "}});
}

void drawModeLabel(Screen& s, bool sortMode) {
  s.window(area::kCallLine);
  s.textColor(1);
  s.write(sortMode ? "   Sort Call:           " : "   Roll Call:            ");
  s.textColor(0);
  // The label with its colon takes 13 columns, so input starts after one blank.
  s.gotoXY(15, 1);
}

}  // namespace lunaplan

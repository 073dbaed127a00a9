// How a screen cell looks on a given terminal: the glyph it is drawn with and the colours or
// attributes that stand for its DOS attribute. A pure function of the cell and of what the
// terminal and the locale offer, so that every combination is tested as a table.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace lunaplan {

// What the terminal and the user's locale offer.
struct TerminalCaps {
  bool utf8 = true;         // the locale's character set is UTF-8
  int colours = 256;        // colours the terminal has (0 without colour)
  bool lineDrawing = true;  // an alternate character set with the VT100 line-drawing glyphs
  bool bold = true;
  bool reverse = true;
  bool underline = true;
  bool blink = true;
};

enum class GlyphKind {
  kUnicode,      // ch is a Unicode character, written in the locale's encoding
  kLineDrawing,  // ch is the VT100 line-drawing letter (q x l k m j t u w v n)
  kAscii,        // ch is a plain ASCII stand-in
};

struct CellLook {
  GlyphKind kind = GlyphKind::kAscii;
  char32_t ch = U' ';
  // Terminal colour numbers (ANSI order, 8-15 bright); -1 on a terminal without colours.
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool operator==(const CellLook& o) const {
    return kind == o.kind && ch == o.ch && fg == o.fg && bg == o.bg && bold == o.bold &&
           reverse == o.reverse && underline == o.underline && blink == o.blink;
  }
};

// The program's usual pen, black on light gray: the colours a terminal is told to take as its
// default, so that most of the screen needs no colour change at all.
constexpr int kUsualForeground = 0;
constexpr int kUsualBackground = 7;

// The terminal colour (ANSI order) of a DOS colour 0-7.
int ansiColour(int dosColour);

CellLook cellLook(const Cell& cell, const TerminalCaps& caps);

// Whether the byte shows as a blank.
bool isBlank(std::uint8_t ch);

// Whether two cells look the same on the terminal: equal, or blanks that differ only in what
// a blank does not show (its foreground, intensity and blink).
bool sameAppearance(const Cell& a, const Cell& b, const TerminalCaps& caps);

// sameAppearance on one terminal, remembering what the blanks it meets show: a screen has
// blanks of a few attributes, compared again and again as it is drawn.
class AppearanceCompare {
 public:
  explicit AppearanceCompare(const TerminalCaps& caps) : caps_(caps) {}
  bool operator()(const Cell& a, const Cell& b) {
    if (a == b) return true;
    if (!isBlank(a.ch) || !isBlank(b.ch)) return false;
    return blankKey(a) == blankKey(b);
  }

 private:
  // What a blank shows (glyph, background, reverse, underline) packed in one number; never 0.
  std::uint64_t blankKey(const Cell& blank);

  struct Slot {
    Cell cell;
    std::uint64_t key = 0;  // 0: empty
  };
  const TerminalCaps& caps_;
  Slot slots_[16];
};

}  // namespace lunaplan

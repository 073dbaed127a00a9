// Three ways to draw a glyph: UTF-8 when the locale's character set is UTF-8; otherwise the
// frames and boxes in the terminal's line-drawing set (or ASCII where it has none), and every
// other glyph outside ASCII as one ASCII character from the stand-in table below.
//
// Attributes: a colour terminal gets the 16 DOS colours, high intensity as the bright colours
// (or bold where it has only 8). A terminal without colours keeps every distinction of the
// colour screen: high intensity is bold, coloured text is underlined, coloured text in high
// intensity (the highlighted line of EDIT mode, the key names) is reversed, and a dark
// background is reversed. A blank is never underlined: of a blank the colour screen shows
// only the background.
#include "console/cellstyle.h"

#include <string_view>

#include "console/cp437.h"

namespace lunaplan {
namespace {

// DOS colour order (black blue green cyan red magenta brown gray) to ANSI order.
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VT100 line-drawing letter of each box-drawing byte 179-218; single and double lines
// share the terminal's one set.
constexpr std::string_view kLineLetters = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";

// The ASCII stand-in of every byte 128-255, and of the control-code glyphs 0-31 and 127.
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"                      // 128-175
    ".:#|++++++|+++++++++-++++++++=+++++++++++++#####"                      // 176-223
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";                                     // 224-255
constexpr std::string_view kAsciiLow = " **********ofm**><|!PS_|^v><L-^v";  // 0-31

bool isLineDrawing(std::uint8_t b) {
  return b >= 179 && b <= 218;
}

char asciiStandIn(std::uint8_t b) {
  if (b < 32) return kAsciiLow[b];
  if (b == 127) return '^';
  if (b < 128) return static_cast<char>(b);
  return kAsciiHigh[b - 128];
}

void chooseGlyph(std::uint8_t b, const TerminalCaps& caps, CellLook& look) {
  if (caps.utf8) {
    look.kind = GlyphKind::kUnicode;
    look.ch = cp437ToUnicode(b);
    return;
  }
  look.kind = GlyphKind::kAscii;
  if (isLineDrawing(b) && caps.lineDrawing) {
    look.kind = GlyphKind::kLineDrawing;
    look.ch = static_cast<char32_t>(kLineLetters[b - 179]);
    return;
  }
  look.ch = static_cast<char32_t>(asciiStandIn(b));
}

// Stands in for an attribute the terminal lacks with one it has.
void substitute(CellLook& look, const TerminalCaps& caps) {
  if (look.underline && !caps.underline) {
    look.underline = false;
    if (caps.reverse) {
      look.reverse = true;
    } else {
      look.bold = true;
    }
  }
  if (look.reverse && !caps.reverse) {
    look.reverse = false;
    if (caps.underline) {
      look.underline = true;
    } else {
      look.bold = true;
    }
  }
  if (!caps.bold) look.bold = false;
  if (!caps.blink) look.blink = false;
}

}  // namespace

int ansiColour(int dosColour) {
  return kDosToAnsi[dosColour & 7];
}

CellLook cellLook(const Cell& cell, const TerminalCaps& caps) {
  CellLook look;
  chooseGlyph(cell.ch, caps, look);
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x07;
  const bool high = (fg & 8) != 0;
  look.blink = (cell.attr & 0x80) != 0;
  if (caps.colours >= 8) {
    look.fg = ansiColour(fg);
    look.bg = ansiColour(bg);
    if (high) {
      if (caps.colours >= 16) {
        look.fg += 8;
      } else {
        look.bold = true;
      }
    }
  } else {
    const int hue = fg & 7;
    look.bold = high;
    look.reverse = bg != kUsualBackground;
    if (hue != 0 && hue != 7 && hue != bg) {
      if (high) {
        look.reverse = !look.reverse;
      } else {
        look.underline = true;
      }
    }
  }
  substitute(look, caps);
  // An underline shows on a blank as a rule the colour screen does not have (a blank shows
  // only its background), so a blank never carries one.
  if (isBlank(cell.ch)) look.underline = false;
  return look;
}

bool isBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 255;
}

bool sameAppearance(const Cell& a, const Cell& b, const TerminalCaps& caps) {
  if (a == b) return true;
  if (!isBlank(a.ch) || !isBlank(b.ch)) return false;
  // Of a blank only the background shows, and without colours its reverse and underline.
  CellLook x = cellLook(a, caps);
  CellLook y = cellLook(b, caps);
  x.fg = y.fg;
  x.bold = y.bold;
  x.blink = y.blink;
  return x == y;
}

std::uint64_t AppearanceCompare::blankKey(const Cell& blank) {
  Slot& slot = slots_[(blank.attr ^ blank.ch) & 15];
  if (slot.key != 0 && slot.cell == blank) return slot.key;
  // The parts sameAppearance compares; a foreground, bold and blink do not show on a blank.
  const CellLook look = cellLook(blank, caps_);
  const std::uint64_t key = std::uint64_t{1} << 63 | std::uint64_t(look.kind) << 40 |
                            std::uint64_t(look.ch & 0x1FFFFF) << 16 |
                            std::uint64_t((look.bg + 1) & 0x3FF) << 2 |
                            std::uint64_t(look.reverse) << 1 | std::uint64_t(look.underline);
  slot.cell = blank;
  slot.key = key;
  return key;
}

}  // namespace lunaplan

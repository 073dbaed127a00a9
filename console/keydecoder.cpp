// Terminals encode the same key in several ways:
//   cursor keys   ESC [ A (normal mode), ESC O A (application mode), ESC [ 1 ; 5 A (modified)
//   F1-F4         ESC O P..S (xterm), ESC [ 11~..14~ (VT220, rxvt), ESC [ [ A..D (Linux console)
//   F5-F10        ESC [ 15~, 17~..21~ (ESC [ [ E is F5 on the Linux console)
//   editing keys  ESC [ 1~..6~ (Home Ins Del End PgUp PgDn), ESC [ 7~ 8~ (rxvt Home End)
//   Alt-letter    ESC letter, or the letter with bit 7 set (8-bit meta)
//   Backspace     8 or 127;  Enter  CR or LF
// Text arrives as UTF-8; a character that code page 437 holds is delivered as its byte.
// Before these the sequences that the terminal's description names are tried: the longest
// one that the input begins with is the key, and input that may still grow into one waits.
#include "console/keydecoder.h"

#include <cctype>

#include "console/cp437.h"

namespace lunaplan {
namespace {

DecodeResult key(Key k, std::size_t length) {
  return DecodeResult{DecodeResult::kKey, k, length};
}
DecodeResult skip(std::size_t length) {
  return DecodeResult{DecodeResult::kSkip, Key{}, length};
}
DecodeResult incomplete() {
  return DecodeResult{DecodeResult::kIncomplete, Key{}, 0};
}

// The key of a final byte shared by CSI and SS3 sequences (cursor keys, Home, End, F1-F4).
int letterKey(char final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
      return keys::kF1;
    case 'Q':
      return keys::kF2;
    case 'R':
      return keys::kF3;
    case 'S':
      return keys::kF4;
    default:
      return 0;
  }
}

// The key of ESC [ n ~.
int tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    case 11:
      return keys::kF1;
    case 12:
      return keys::kF2;
    case 13:
      return keys::kF3;
    case 14:
      return keys::kF4;
    case 15:
      return keys::kF5;
    case 17:
      return keys::kF6;
    case 18:
      return keys::kF7;
    case 19:
      return keys::kF8;
    case 20:
      return keys::kF9;
    case 21:
      return keys::kF10;
    default:
      return 0;
  }
}

// Pre: input begins with ESC [ (at least two bytes).
DecodeResult decodeCsi(std::string_view in, bool final) {
  if (in.size() >= 3 && in[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (in.size() < 4) return final ? key(Key::ch(keys::kEsc), 1) : incomplete();
    char c = in[3];
    if (c >= 'A' && c <= 'E')
      return key(Key::ext(static_cast<std::uint8_t>(keys::kF1 + (c - 'A'))), 4);
    return skip(4);
  }
  std::size_t i = 2;
  int first = -1;
  int value = 0;
  bool inFirst = true;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c >= 0x30 && c <= 0x3F) {  // parameter bytes
      if (inFirst && std::isdigit(c)) {
        // A parameter too long for any key stays too long instead of overflowing.
        if (value < 10000) value = value * 10 + (c - '0');
        first = value;
      } else {
        inFirst = false;
      }
      ++i;
      continue;
    }
    if (c >= 0x20 && c <= 0x2F) {  // intermediate bytes
      inFirst = false;
      ++i;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) {
      std::size_t length = i + 1;
      int code = c == '~' ? tildeKey(first) : letterKey(static_cast<char>(c));
      if (code == 0) return skip(length);
      return key(Key::ext(static_cast<std::uint8_t>(code)), length);
    }
    return skip(i);  // a byte that cannot stand in a sequence ends it unrecognised
  }
  return final ? key(Key::ch(keys::kEsc), 1) : incomplete();
}

// Pre: input begins with ESC O (at least two bytes).
DecodeResult decodeSs3(std::string_view in, bool final) {
  std::size_t i = 2;
  while (i < in.size() && (std::isdigit(static_cast<unsigned char>(in[i])) || in[i] == ';')) ++i;
  if (i >= in.size()) return final ? key(Key::ch(keys::kEsc), 1) : incomplete();
  char c = in[i];
  if (c == 'M') return key(Key::ch(keys::kEnter), i + 1);  // keypad Enter
  int code = letterKey(c);
  if (code == 0) return skip(i + 1);
  return key(Key::ext(static_cast<std::uint8_t>(code)), i + 1);
}

DecodeResult decodeEscape(std::string_view in, bool final) {
  if (in.size() == 1) return final ? key(Key::ch(keys::kEsc), 1) : incomplete();
  char next = in[1];
  if (next == '[') return decodeCsi(in, final);
  if (next == 'O') return decodeSs3(in, final);
  if (std::uint8_t alt = altLetterCode(next)) return key(Key::ext(alt), 2);
  return key(Key::ch(keys::kEsc), 1);
}

// Pre: the first byte is 0x80 or above.
DecodeResult decodeHighByte(std::string_view in, bool final) {
  unsigned char lead = static_cast<unsigned char>(in[0]);
  std::size_t need = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
  bool valid = need != 0;
  std::size_t have = 1;
  while (valid && have < need && have < in.size()) {
    if ((static_cast<unsigned char>(in[have]) & 0xC0) != 0x80) valid = false;
    ++have;
  }
  if (valid && have < need && !final) return incomplete();
  if (valid && have == need) {
    char32_t cp = lead & (0xFF >> (need + 1));
    for (std::size_t k = 1; k < need; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(in[k]) & 0x3F);
    int byte = unicodeToCp437(cp);
    // Characters outside code page 437, and the glyphs of control codes, are not typed text.
    if (byte >= 0x80) return key(Key::ch(static_cast<std::uint8_t>(byte)), need);
    return skip(need);
  }
  // Not UTF-8: a byte with the meta bit set is Alt with the character.
  if (std::uint8_t alt = altLetterCode(static_cast<char>(lead & 0x7F)))
    return key(Key::ext(alt), 1);
  return skip(1);
}

}  // namespace

const std::vector<KeyCapability>& keyCapabilities() {
  static const std::vector<KeyCapability> table = {
      {"kf1", Key::ext(keys::kF1)},     {"kf2", Key::ext(keys::kF2)},
      {"kf3", Key::ext(keys::kF3)},     {"kf4", Key::ext(keys::kF4)},
      {"kf5", Key::ext(keys::kF5)},     {"kf6", Key::ext(keys::kF6)},
      {"kf7", Key::ext(keys::kF7)},     {"kf8", Key::ext(keys::kF8)},
      {"kf9", Key::ext(keys::kF9)},     {"kf10", Key::ext(keys::kF10)},
      {"kcuu1", Key::ext(keys::kUp)},   {"kcud1", Key::ext(keys::kDown)},
      {"kcub1", Key::ext(keys::kLeft)}, {"kcuf1", Key::ext(keys::kRight)},
      {"kpp", Key::ext(keys::kPgUp)},   {"knp", Key::ext(keys::kPgDn)},
      {"kdch1", Key::ext(keys::kDel)},  {"kich1", Key::ext(keys::kIns)},
      {"khome", Key::ext(keys::kHome)}, {"kend", Key::ext(keys::kEnd)},
  };
  return table;
}

DecodeResult decodeKey(std::string_view in, bool final, const NamedKeys& named) {
  if (in.empty()) return incomplete();
  const NamedKey* best = nullptr;
  bool longer = false;
  for (const NamedKey& n : named) {
    // Only escape sequences: a single byte (a terminal's kbs, say) keeps its usual meaning.
    if (n.bytes.size() < 2 || static_cast<unsigned char>(n.bytes[0]) != keys::kEsc) continue;
    if (in.substr(0, n.bytes.size()) == n.bytes) {
      if (!best || n.bytes.size() > best->bytes.size()) best = &n;
    } else if (n.bytes.size() > in.size() && n.bytes.compare(0, in.size(), in) == 0) {
      longer = true;
    }
  }
  if (longer && !final) return incomplete();
  if (best) return key(best->key, best->bytes.size());
  return decodeKey(in, final);
}

DecodeResult decodeKey(std::string_view in, bool final) {
  if (in.empty()) return incomplete();
  unsigned char c = static_cast<unsigned char>(in[0]);
  if (c == keys::kEsc) return decodeEscape(in, final);
  if (c == '\r' || c == '\n') return key(Key::ch(keys::kEnter), 1);
  if (c == 127 || c == 8) return key(Key::ch(keys::kBackspace), 1);
  if (c == 0) return skip(1);
  if (c < 0x80) return key(Key::ch(c), 1);
  return decodeHighByte(in, final);
}

}  // namespace lunaplan

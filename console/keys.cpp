/*
 * Translates between letters, PC scan codes and readable key names. One table gives the scan code
 * of a letter, and keyName searches the same table backwards to name an Alt key, so the two
 * directions cannot disagree.
 */
#include "console/keys.h"

#include <cctype>

namespace lunaplan {

std::uint8_t altLetterCode(char letter) {
  // Scan codes of the letter keys, row by row of the PC keyboard.
  static const std::uint8_t kCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
  // accept.
  int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return 0;
  return kCodes[c - 'A'];
}

std::string keyName(const Key& key) {
  if (!key.extended) {
    switch (key.code) {
      case keys::kBackspace:
        return "<BS>";
      case keys::kTab:
        return "<Tab>";
      case keys::kEnter:
        return "<Enter>";
      case keys::kEsc:
        return "<Esc>";
      // A plain "<" is spelled out because it opens the other names.
      case '<':
        return "<lt>";
      default:
        break;
    }
    if (key.code >= 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
    return "<" + std::to_string(key.code) + ">";
  }
  // Relies on F1 to F10 having consecutive codes: 63 gives 63 - 59 + 1, "<F5>".
  if (key.code >= keys::kF1 && key.code <= keys::kF10) {
    return "<F" + std::to_string(key.code - keys::kF1 + 1) + ">";
  }
  switch (key.code) {
    case keys::kUp:
      return "<Up>";
    case keys::kDown:
      return "<Down>";
    case keys::kLeft:
      return "<Left>";
    case keys::kRight:
      return "<Right>";
    case keys::kPgUp:
      return "<PgUp>";
    case keys::kPgDn:
      return "<PgDn>";
    case keys::kHome:
      return "<Home>";
    case keys::kEnd:
      return "<End>";
    case keys::kIns:
      return "<Ins>";
    case keys::kDel:
      return "<Del>";
    default:
      break;
  }
  // Code 45 matches at X and gives "<AltX>".
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (altLetterCode(c) == key.code) return std::string("<Alt") + c + ">";
  }
  return "<0," + std::to_string(key.code) + ">";
}

}  // namespace lunaplan

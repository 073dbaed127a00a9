// Keys as the program sees them: a plain character code, or an extended key given by the PC
// keyboard's scan code (the code that follows the 0 of an extended key).
#pragma once

#include <cstdint>
#include <string>

namespace lunaplan {

struct Key {
  bool extended = false;
  std::uint8_t code = 0;

  static constexpr Key ch(std::uint8_t c) { return Key{false, c}; }
  static constexpr Key ext(std::uint8_t c) { return Key{true, c}; }
  bool operator==(const Key& o) const { return extended == o.extended && code == o.code; }
  bool operator!=(const Key& o) const { return !(*this == o); }
  bool isChar(std::uint8_t c) const { return !extended && code == c; }
  bool isExt(std::uint8_t c) const { return extended && code == c; }
};

namespace keys {
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;

constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF2 = 60;
constexpr std::uint8_t kF3 = 61;
constexpr std::uint8_t kF4 = 62;
constexpr std::uint8_t kF5 = 63;
constexpr std::uint8_t kF6 = 64;
constexpr std::uint8_t kF7 = 65;
constexpr std::uint8_t kF8 = 66;
constexpr std::uint8_t kF9 = 67;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kAltP = 25;
constexpr std::uint8_t kAltX = 45;
}  // namespace keys

// The scan code of Alt with a letter (either case), or 0 for any other byte.
std::uint8_t altLetterCode(char letter);

// A readable name of a key, for test messages and the key-script notation of the tests.
std::string keyName(const Key& key);

}  // namespace lunaplan

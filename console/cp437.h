// Code page 437, the character set of the text screen, and its mapping to Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace lunaplan {

// The Unicode character shown for a screen byte; the control codes 1-31 and 127 map to
// their graphic glyphs (24 up arrow, 30 up triangle, ...), 0 to a blank.
char32_t cp437ToUnicode(std::uint8_t byte);

// The screen byte for a Unicode character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);

// Appends the UTF-8 encoding of ch.
void appendUtf8(std::string& out, char32_t ch);

// The UTF-8 text of a string of screen bytes.
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace lunaplan

/*
 * Turns the text of an option or a call argument into a checked value, or throws a usage error.
 * The numeric readers check the characters and the digit count first, convert next and compare
 * with the limits last, so the conversion gets only text it can read. Degrees, kelvin and
 * frequency share one decimal parser, and a pointing is two degree values around a comma. One
 * decoder, taking a code point at a time, serves both the character count and the UTF-8 check.
 */
#include "commands/optionvalues.h"

#include <cstdio>
#include <optional>

#include "commands/errors.h"
#include "dates/utctext.h"

namespace lunaplan {

namespace {

// True for an empty string too, so callers test for emptiness themselves.
bool allDigits(const std::string& s) {
  return s.find_first_not_of("0123456789") == std::string::npos;
}

// A decimal number: an optional minus sign, 1 to `whole` digits, optionally a point and 1 to
// 6 digits. Nothing when the text is not that.
std::optional<double> decimal(const std::string& text, std::size_t whole) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t point = text.find('.', i);
  std::string w = text.substr(i, point == std::string::npos ? std::string::npos : point - i);
  std::string f = point == std::string::npos ? "" : text.substr(point + 1);
  // "-12.5" splits into "12" and "5" and passes; "-", ".5" and "5." fail because one side of the
  // point is empty. A second point lands in the fraction and fails the digit test.
  if (w.empty() || w.size() > whole || !allDigits(w) || !allDigits(f) || f.size() > 6 ||
      (point != std::string::npos && f.empty())) {
    return std::nullopt;
  }
  return std::stod(text);
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The code point of the UTF-8 sequence at bytes[i], i moved past it; -1 for bytes that are
// not one (the shortest form of a code point up to U+10FFFF that is not a surrogate).
long nextCodePoint(const std::string& bytes, std::size_t& i) {
  // Unsigned, because a plain char may be negative from 0x80 up and would pass as ASCII in the
  // next test.
  const auto lead = static_cast<unsigned char>(bytes[i++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (more == 0 || lead > 0xF4) return -1;
  // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following bytes.
  long cp = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k, ++i) {
    if (i >= bytes.size()) return -1;
    const auto next = static_cast<unsigned char>(bytes[i]);
    // The offending byte is not consumed, so the next call starts at it. The lead byte always is,
    // so a caller's loop ends.
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Smallest code point for each count of following bytes: C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  static constexpr long kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

int wholeValue(const std::string& option, const std::string& text, int lo, int hi) {
  // Nine digits at most keep std::stoi within a 32-bit int.
  bool digits = !text.empty() && text.size() <= 9 && allDigits(text);
  // Malformed text becomes lo - 1, so the range test below rejects it as well; lo must therefore
  // be above the smallest int.
  int value = digits ? std::stoi(text) : lo - 1;
  if (value < lo || value > hi) {
    throw usageError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not " + quoted(text));
  }
  return value;
}

namespace {

// A decimal of at most the given whole digits from lo to hi; else a usage error that names
// the option and what it needs ("a number of degrees").
double decimalInRange(const std::string& option, const std::string& text, std::size_t whole,
                      double lo, double hi, const char* what) {
  std::optional<double> v = decimal(text, whole);
  if (!v || *v < lo || *v > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    throw usageError(option + " needs " + what + " from " + range + ", not " + quoted(text));
  }
  return *v;
}

}  // namespace

double degreesValue(const std::string& option, const std::string& text, double lo, double hi) {
  return decimalInRange(option, text, 3, lo, hi, "a number of degrees");
}

double kelvinValue(const std::string& option, const std::string& text, double lo, double hi) {
  return decimalInRange(option, text, 5, lo, hi, "a temperature in K");
}

Frequency frequencyValue(const std::string& option, const std::string& text) {
  std::optional<double> mhz = decimal(text, 6);
  if (!mhz || *mhz <= 0 || *mhz > kMaxFreqMhz) {
    throw usageError(option + " needs a frequency in MHz above 0 and up to 300000, not " +
                     quoted(text));
  }
  // The text is kept beside the number, so "144.100" keeps the zeros that the double loses.
  return Frequency{*mhz, text};
}

UtcTime dateValue(const std::string& option, const std::string& text) {
  const std::optional<CivilDate> d = parseIsoDate(text);
  if (d && d->year >= 1901 && d->year <= 2099) return UtcTime{d->year, d->month, d->day, 0, 0};
  throw usageError(option + " needs a date YYYY-MM-DD from 1901 to 2099, not " + quoted(text));
}

UtcTime minuteValue(const std::string& option, const std::string& text) {
  std::optional<UtcTime> t = parseUtcTime(text);
  if (!t) {
    throw usageError(option + " needs a UTC time of the form YYYY-MM-DDTHH:MM, not " +
                     quoted(text));
  }
  return *t;
}

bool isUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (nextCodePoint(bytes, i) < 0) return false;
  }
  return true;
}

std::string textValue(const std::string& option, const std::string& text, const char* what,
                      std::size_t maxCharacters) {
  bool printable = !text.empty();
  std::size_t characters = 0;
  // Counts code points, not bytes: a two-byte letter is one character. Malformed sequences count
  // too, so text both too long and malformed gets the length message.
  for (std::size_t i = 0; printable && i < text.size(); ++characters) {
    // Code points that are not UTF-8 are the next message's; controls (C0, DEL, C1) are not
    // printable.
    long cp = nextCodePoint(text, i);
    if ((cp >= 0 && cp < 0x20) || (cp >= 0x7F && cp < 0xA0)) printable = false;
  }
  if (!printable || characters > maxCharacters) {
    throw usageError(option + " needs a " + what + " of 1 to " + std::to_string(maxCharacters) +
                     " printable characters");
  }
  if (!isUtf8(text)) throw usageError(option + " needs a " + what + " in UTF-8");
  return text;
}

std::string fileValue(const std::string& option, const std::string& text) {
  if (text.empty()) throw usageError(option + " needs a file name");
  return text;
}

std::string choicesText(const std::vector<std::string>& choices) {
  std::string out;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The last word is joined by " or ", the ones between by ", "; a single word stands alone.
    if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
    out += choices[i];
  }
  return out;
}

std::string choiceValue(const std::string& option, const std::string& text,
                        const std::vector<std::string>& choices) {
  for (const std::string& c : choices) {
    if (text == c) return text;
  }
  throw usageError(option + " needs " + choicesText(choices) + ", not " + quoted(text));
}

tracking::DaemonAddress addressValue(const std::string& option, const std::string& text,
                                     int defaultPort) {
  std::optional<tracking::DaemonAddress> a = tracking::parseDaemonAddress(text, defaultPort);
  if (!a) throw usageError(option + " needs HOST or HOST:PORT, not " + quoted(text));
  return *a;
}

tracking::Pointing pointingValue(const std::string& option, const std::string& text) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    throw usageError(option + " needs AZ,EL in degrees, not " + quoted(text));
  }
  // Splitting at the first comma leaves any further one in the elevation, which is then refused.
  // Braces evaluate left to right, so a bad azimuth is reported before a bad elevation.
  return tracking::Pointing{degreesValue(option + " azimuth", text.substr(0, comma), 0, 360),
                            degreesValue(option + " elevation", text.substr(comma + 1), 0, 180)};
}

std::string callArgument(const std::string& arg) {
  bool printable = !arg.empty() && arg.size() <= 10;
  std::string call;
  for (char c : arg) {
    // Bytes from 0x80 up are refused whether char is signed (negative, so below the blank) or
    // unsigned (above '~').
    if (c <= ' ' || c > '~' || c == ',') printable = false;
    call += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (!printable) throw usageError("\"" + arg + "\" is not a call sign");
  return call;
}

}  // namespace lunaplan

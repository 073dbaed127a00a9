// The readers of option values: each takes the option's name (for the message) and the text
// given, and returns the value or throws a usage error that names the option, the rule and
// the text. Numbers are plain decimal text (no sign where none is allowed, no exponent, no
// blanks); texts that go into a file are checked to be UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "commands/commandline.h"
#include "dates/utctime.h"
#include "tracking/hamlibdevices.h"
#include "tracking/tracker.h"

namespace lunaplan {

// A whole number from lo to hi: "--days needs a whole number from 1 to 182, not "0"".
int wholeValue(const std::string& option, const std::string& text, int lo, int hi);

// Degrees from lo to hi: an optional minus sign, up to three digits, optionally a point and up
// to six digits.
double degreesValue(const std::string& option, const std::string& text, double lo, double hi);

// A temperature in kelvin from lo to hi: up to five digits, optionally a point and up to six
// digits.
double kelvinValue(const std::string& option, const std::string& text, double lo, double hi);

// A frequency in MHz above 0 and up to kMaxFreqMhz: up to six digits, optionally a point and
// up to six digits.
Frequency frequencyValue(const std::string& option, const std::string& text);
inline constexpr double kMaxFreqMhz = 300000;

// A day "YYYY-MM-DD" of the years 1901 to 2099, at 00:00.
UtcTime dateValue(const std::string& option, const std::string& text);

// A minute "YYYY-MM-DDTHH:MM" (a trailing "Z" allowed), a real date and time.
UtcTime minuteValue(const std::string& option, const std::string& text);

// A text of 1 to maxCharacters characters of printable UTF-8 (no control character); what
// names it in the message ("name").
std::string textValue(const std::string& option, const std::string& text, const char* what,
                      std::size_t maxCharacters);

// True when the bytes are UTF-8: shortest forms only, no surrogate, nothing above U+10FFFF.
bool isUtf8(const std::string& bytes);

// A file name: any text but the empty one.
std::string fileValue(const std::string& option, const std::string& text);

// One of the words: "--doppler needs full, echo or off, not "half"".
std::string choiceValue(const std::string& option, const std::string& text,
                        const std::vector<std::string>& choices);

// "full, echo or off": the words as a message or the help name them.
std::string choicesText(const std::vector<std::string>& choices);

// A daemon's HOST or HOST:PORT, the port defaultPort when none is given.
tracking::DaemonAddress addressValue(const std::string& option, const std::string& text,
                                     int defaultPort);

// "AZ,EL": an azimuth of 0 to 360 and an elevation of 0 to 180 degrees.
tracking::Pointing pointingValue(const std::string& option, const std::string& text);

// A call from the command line: letters in capitals, and only what a call field can hold (at
// most 10 printable characters, no comma).
std::string callArgument(const std::string& arg);

}  // namespace lunaplan

// Dates and times of UTC as the program writes and reads them: ISO 8601 for scripts and
// options, a date and a clock time for people.
#pragma once

#include <optional>
#include <string>

#include "dates/utctime.h"

namespace lunaplan {

// "2026-12-23"
std::string isoDate(const UtcTime& t);
std::string isoDate(const CivilDate& d);
// "12:30"
std::string clockTime(const UtcTime& t);
// "2026-12-23T12:30Z": the form of every instant the subcommands write for scripts.
std::string isoMinute(const UtcTime& t);
std::string isoMinute(UtcMinute m);
// "2026-12-23 12:30:05", the time of a line of a running log.
std::string secondText(UnixSeconds s);

// Reads "YYYY-MM-DDTHH:MM" with an optional trailing "Z"; nothing when the text is not exactly
// that or not a real date and time.
std::optional<UtcTime> parseUtcTime(const std::string& text);
// Reads "YYYY-MM-DD"; nothing when the text is not exactly that or not a real date.
std::optional<CivilDate> parseIsoDate(const std::string& text);

}  // namespace lunaplan

/*
 * Turns UTC dates, minutes and seconds into fixed-width text and reads the date and minute forms
 * back. Counted instants pass through fromUtcMinute before they are written. Reading checks the
 * shape, then cuts out the numbers, then checks their ranges, and gives a value only when all of
 * it passes.
 */
#include "dates/utctext.h"

#include <cstdio>

namespace lunaplan {

namespace {

// The text has the shape of the pattern: 'd' a digit, anything else that character.
bool hasShape(const std::string& text, const char* pattern) {
  std::size_t i = 0;
  for (; pattern[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  // Text left over after the pattern is refused here, such as 2026-12-231 for a date.
  return i == text.size();
}

int numberAt(const std::string& text, std::size_t at, std::size_t length) {
  // std::stoi throws when no number leads the text, so callers check with hasShape first; their
  // four digits at most cannot overflow an int.
  return std::stoi(text.substr(at, length));
}

bool realDate(const CivilDate& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

}  // namespace

std::string isoDate(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string isoDate(const UtcTime& t) {
  return isoDate(dateOf(t));
}

std::string clockTime(const UtcTime& t) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

std::string isoMinute(const UtcTime& t) {
  return isoDate(t) + "T" + clockTime(t) + "Z";
}

std::string isoMinute(UtcMinute m) {
  return isoMinute(fromUtcMinute(m));
}

std::string secondText(UnixSeconds s) {
  char seconds[8];
  std::snprintf(seconds, sizeof seconds, ":%02d", secondOfMinute(s));
  const UtcTime t = fromUtcMinute(utcMinuteOf(s));
  return isoDate(t) + " " + clockTime(t) + seconds;
}

std::optional<UtcTime> parseUtcTime(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s.back() == 'Z') s.pop_back();
  if (!hasShape(s, "dddd-dd-ddTdd:dd")) return std::nullopt;
  const UtcTime t{numberAt(s, 0, 4), numberAt(s, 5, 2), numberAt(s, 8, 2), numberAt(s, 11, 2),
                  numberAt(s, 14, 2)};
  // toUtcMinute would carry 2026-02-30 or 24:00 on into a later day, so such values are refused
  // here.
  if (!realDate(dateOf(t)) || t.hour > 23 || t.minute > 59) return std::nullopt;
  return t;
}

std::optional<CivilDate> parseIsoDate(const std::string& text) {
  if (!hasShape(text, "dddd-dd-dd")) return std::nullopt;
  const CivilDate d{numberAt(text, 0, 4), numberAt(text, 5, 2), numberAt(text, 8, 2)};
  if (!realDate(d)) return std::nullopt;
  return d;
}

}  // namespace lunaplan

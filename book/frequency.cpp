/*
 * Converts between the narrow frequency field and MHz, using one band table in both directions.
 * Reading a field tries the band names first and then a plain number; writing one tries the text,
 * its whole MHz and finally the band whose limits enclose it. The way back can lose precision:
 * "10450" is stored as "10G", which reads as 10368.
 */
#include "book/frequency.h"

#include <charconv>

#include "book/schedule.h"

namespace lunaplan {

namespace {

struct Band {
  const char* name;
  double emeMhz;           // what the name stands for
  double lowMhz, highMhz;  // the amateur band (the widest of the three regions)
};

constexpr Band kBands[] = {
    {"2.3G", 2304, 2300, 2450},   {"3.4G", 3400, 3300, 3500},   {"5.7G", 5760, 5650, 5925},
    {"10G", 10368, 10000, 10500}, {"24G", 24048, 24000, 24250}, {"47G", 47088, 47000, 47200},
    {"76G", 76032, 75500, 81500},
};

std::string_view trimmed(std::string_view t) {
  const std::size_t from = t.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return t.substr(from, t.find_last_not_of(' ') + 1 - from);
}

// A number of digits with at most one point; read without regard to the locale.
std::optional<double> plainNumber(std::string_view t) {
  bool digit = false;
  int points = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // This also turns away an empty text, so front() below has a character to look at; "." alone
  // fails for want of a digit.
  if (!digit || points > 1) return std::nullopt;
  // from_chars wants a digit first: ".5" is read as "0.5".
  const std::string text = t.front() == '.' ? "0" + std::string(t) : std::string(t);
  double value = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, and a value out of range for a double counts as no number.
  if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> scheduleFrequencyMhz(std::string_view field) {
  const std::string_view text = trimmed(field);
  if (text.empty()) return std::nullopt;
  std::string upper(text);
  for (char& c : upper) c = upcase(c);
  // Names are compared before the number is parsed, since plainNumber() refuses the G.
  for (const Band& b : kBands) {
    if (upper == b.name) return b.emeMhz;
  }
  std::optional<double> value = plainNumber(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

std::optional<std::string> frequencyField(std::string_view mhzText) {
  const std::size_t width = static_cast<std::size_t>(fieldWidth(kFreq));
  if (mhzText.size() <= width) return std::string(mhzText);
  // Without a point find() returns npos and the whole text is kept. "1296.5" is cut, not rounded,
  // to "1296".
  std::string_view whole = mhzText.substr(0, mhzText.find('.'));
  if (whole.size() <= width) return std::string(whole);
  std::optional<double> mhz = plainNumber(mhzText);
  if (!mhz) return std::nullopt;
  for (const Band& b : kBands) {
    // Both limits belong to the band, so "10500" still gives "10G".
    if (*mhz >= b.lowMhz && *mhz <= b.highMhz) return std::string(b.name);
  }
  return std::nullopt;
}

}  // namespace lunaplan

// The coordinate-line parser on any bytes, against a plain reading of its rules: blanks
// deleted one position at a time, the text cut after the first E, N, S or W, the last
// character the hemisphere one, and the rest a number by a regular expression, converted by
// the C library in the C locale. And the strict reading of a location against a regular
// expression of it.
#include <locale.h>

#include <cmath>
#include <cstring>
#include <regex>

#include "fuzz.h"
#include "stations/coordinates.h"

using namespace lunaplan;

namespace {

std::optional<CoordinateLine> reference(const std::string& line) {
  std::string t = line;
  const std::size_t length = t.size();
  for (std::size_t pos = 1; pos <= length; ++pos) {
    if (pos <= t.size() && t[pos - 1] == ' ') t.erase(pos - 1, 1);
    if (pos <= t.size() && t[pos - 1] != '\0' && std::strchr("ENSW", t[pos - 1])) t.resize(pos);
  }
  if (t.empty()) return std::nullopt;
  CoordinateLine out;
  out.hemisphere = t.back();
  t.pop_back();
  static const std::regex kNumber(" *[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?");
  if (!std::regex_match(t, kNumber)) return std::nullopt;
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  errno = 0;
  out.value = strtod_l(t.c_str(), nullptr, c);
  if (std::isinf(out.value)) return std::nullopt;
  return out;
}

// The strict reading of a line by a regular expression: the degrees, at most 90 for a
// latitude and 180 for a longitude, and one of the two letters, blanks around; south and east
// negated, as the search keeps them.
std::optional<double> strictReference(const std::string& line, bool latitude) {
  static const std::regex kLatitude(" *([0-9]+(\\.[0-9]+)?) *([NnSs]) *");
  static const std::regex kLongitude(" *([0-9]+(\\.[0-9]+)?) *([EeWw]) *");
  const double limit = latitude ? 90 : 180;
  std::smatch m;
  if (line.find('\0') != std::string::npos ||
      !std::regex_match(line, m, latitude ? kLatitude : kLongitude)) {
    return std::nullopt;
  }
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const double value = strtod_l(m[1].str().c_str(), nullptr, c);
  if (value > limit) return std::nullopt;
  const char letter = m[3].str()[0];
  const bool negated = letter == 's' || letter == 'S' || letter == 'e' || letter == 'E';
  return negated && value != 0 ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return 0;  // a line is at most 255 characters
  std::string line(reinterpret_cast<const char*>(data), size);
  std::optional<CoordinateLine> got = parseCoordinateLine(line);
  std::optional<CoordinateLine> want = reference(line);
  FUZZ_CHECK(got.has_value() == want.has_value());
  if (got) {
    FUZZ_CHECK(std::isfinite(got->value));
    FUZZ_CHECK(got->value == want->value);
    FUZZ_CHECK(got->hemisphere == want->hemisphere);
  }
  // A record from the line as latitude and as longitude is usable only when both parse and
  // are longer than 3 characters, and then holds finite coordinates within 1e30.
  std::optional<StationCoordinates> record = recordCoordinates(line, line);
  if (record) {
    FUZZ_CHECK(got && line.size() > 3);
    FUZZ_CHECK(std::fabs(record->latitude) <= 1e30 && std::fabs(record->westLongitude) <= 1e30);
  } else {
    FUZZ_CHECK(!got || line.size() <= 3 || std::fabs(got->value) > 1e30);
  }
  // The strict reading of the line as a latitude and as a longitude.
  CheckedLocation asLatitude = checkedLocation(line, "0 E");
  std::optional<double> latitude = strictReference(line, true);
  FUZZ_CHECK(asLatitude.where.has_value() == latitude.has_value());
  if (latitude) FUZZ_CHECK(asLatitude.where->latitude == *latitude);
  if (!latitude) FUZZ_CHECK(asLatitude.badLine == 1 && !asLatitude.problem.empty());
  CheckedLocation asLongitude = checkedLocation("0 N", line);
  std::optional<double> longitude = strictReference(line, false);
  FUZZ_CHECK(asLongitude.where.has_value() == longitude.has_value());
  if (longitude) FUZZ_CHECK(asLongitude.where->westLongitude == *longitude);
  if (!longitude) FUZZ_CHECK(asLongitude.badLine == 2 && !asLongitude.problem.empty());
  return 0;
}

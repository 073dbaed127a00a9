// The parsers of location entry on any texts: a grid square (the first line of the input) and
// a typed latitude and longitude (the first line and the rest). Whatever is typed, a stored
// line is a number in range, a blank and a hemisphere letter, and never holds a line end or an
// end marker that would break the station file.
#include "stations/location.h"

#include <cmath>

#include "fuzz.h"

using namespace lunaplan;

namespace {

bool digits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// "d.dd L" with 1..maxDigits digits before the point and L one of the letters.
bool gridLine(const std::string& line, std::size_t maxDigits, const char* letters) {
  std::size_t dot = line.find('.');
  return dot != std::string::npos && dot >= 1 && dot <= maxDigits && digits(line, 0, dot) &&
         line.size() == dot + 5 && digits(line, dot + 1, dot + 3) && line[dot + 3] == ' ' &&
         (line[dot + 4] == letters[0] || line[dot + 4] == letters[1]);
}

void checkTypedLine(const std::string& line, double limit, std::size_t typedLength) {
  FUZZ_CHECK(line.size() >= 3 && line[line.size() - 2] == ' ');
  char letter = line.back();
  FUZZ_CHECK(letter == 'E' || letter == 'N' || letter == 'S' || letter == 'W');
  FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
  FUZZ_CHECK(line.size() <= typedLength + 8);
  std::optional<double> value = parseLocationNumber(line.substr(0, line.size() - 2));
  FUZZ_CHECK(value && std::fabs(*value) <= limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t nl = text.find('\n');
  std::string first = text.substr(0, nl);
  std::string second = nl == std::string::npos ? std::string() : text.substr(nl + 1);

  std::optional<LocationLines> grid = gridSquareLines(first);
  FUZZ_CHECK(grid.has_value() == validGridSquare(completeGridSquare(first)));
  if (grid) {
    FUZZ_CHECK(looksLikeGridSquare(first));
    FUZZ_CHECK(gridLine(grid->latitude, 2, "NS"));
    FUZZ_CHECK(gridLine(grid->longitude, 3, "EW"));
    FUZZ_CHECK(*parseLocationNumber(grid->latitude.substr(0, grid->latitude.size() - 2)) <= 90);
    FUZZ_CHECK(*parseLocationNumber(grid->longitude.substr(0, grid->longitude.size() - 2)) <= 180);
  }

  std::optional<LocationLines> typed = typedLocationLines(first, second);
  if (typed) {
    checkTypedLine(typed->latitude, 90, first.size());
    checkTypedLine(typed->longitude, 180, second.size());
  }

  for (const std::string* t : {&first, &second}) {
    std::optional<double> v = parseLocationNumber(*t);
    if (v) FUZZ_CHECK(!std::isnan(*v));
    std::string d = degreesMinutesToDecimal(*t);
    std::size_t dot = d.find('.');
    FUZZ_CHECK(dot != std::string::npos && digits(d, 0, dot) && d.size() == dot + 3 &&
               digits(d, dot + 1, d.size()));
  }
  return 0;
}

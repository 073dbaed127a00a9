#include "stations/coordinates.h"

#include <charconv>
#include <cmath>

#include "stations/stationfile.h"

namespace lunaplan {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A whole number text: leading blanks, an optional sign, digits, optionally a point and
// digits, optionally E or e and a whole number with an optional sign; nothing after it.
std::optional<double> parseNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t start = i;
  auto digits = [&] {
    std::size_t from = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    return i > from;
  };
  if (!digits()) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return std::nullopt;
  }
  bool negativeExponent = false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
    if (!digits()) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double value = 0;
  auto [end, err] = std::from_chars(t.data() + start, t.data() + t.size(), value);
  if (err == std::errc::result_out_of_range && negativeExponent) {
    value = 0;  // too small for a double: it is nothing
  } else if (err != std::errc() || end != t.data() + t.size()) {
    return std::nullopt;  // too large for a double
  }
  return negative ? -value : value;
}

// The Moon computation of the coprocessor build holds coordinates in single precision; a
// number beyond this (an exponent typo: 4.096E31) would overflow it, so such a record is as
// unusable as one that does not parse.
constexpr double kLargestCoordinate = 1e30;

bool isHemisphereLetter(char c) {
  return c == 'E' || c == 'N' || c == 'S' || c == 'W';
}

// One record of the coordinate search, read from the reader's next three lines.
struct Record {
  std::string call;
  std::string latitude;
  std::string longitude;
};

Record readRecord(TextReader& in) {
  Record r;
  r.call = recordCall(in.readLine());
  r.latitude = in.readLine();
  r.longitude = in.readLine();
  return r;
}

// Opens EME.PCH and skips its heading; false when it cannot be opened.
bool openStations(const DataDir& dir, TextReader& in) {
  if (dir.openRead(kStationFile, in) != iocode::kOk) return false;
  for (int k = 0; k < 3; ++k) in.readLine();
  return true;
}

}  // namespace

std::optional<CoordinateLine> parseCoordinateLine(std::string_view line) {
  std::string t(line);
  const std::size_t length = t.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (i < t.size() && t[i] == ' ') t.erase(i, 1);
    if (i < t.size() && isHemisphereLetter(t[i])) t.resize(i + 1);
  }
  if (t.empty()) return std::nullopt;
  CoordinateLine out;
  out.hemisphere = t.back();
  t.pop_back();
  std::optional<double> value = parseNumber(t);
  if (!value) return std::nullopt;
  out.value = *value;
  return out;
}

std::string recordCall(std::string_view callLine) {
  std::string_view t = callLine.substr(0, 10);
  if (!t.empty() && t[0] == ' ') t.remove_prefix(1);
  return std::string(t.substr(0, t.find(' ')));
}

std::optional<StationCoordinates> recordCoordinates(std::string_view latitudeLine,
                                                    std::string_view longitudeLine) {
  if (latitudeLine.size() <= 3 || longitudeLine.size() <= 3) return std::nullopt;
  std::optional<CoordinateLine> lat = parseCoordinateLine(latitudeLine);
  if (!lat || std::fabs(lat->value) > kLargestCoordinate) return std::nullopt;
  std::optional<CoordinateLine> lon = parseCoordinateLine(longitudeLine);
  if (!lon || std::fabs(lon->value) > kLargestCoordinate) return std::nullopt;
  StationCoordinates c;
  c.latitude = lat->hemisphere == 'S' ? -lat->value : lat->value;
  c.westLongitude = lon->hemisphere == 'E' ? -lon->value : lon->value;
  return c;
}

PairCoordinates findStationPair(const DataDir& dir, const std::string& callA,
                                const std::string& callB) {
  PairCoordinates found;
  TextReader in;
  if (!openStations(dir, in)) return found;
  int matches = 0;
  do {
    Record r = readRecord(in);
    // Only a record of one of the two calls can change the result, so the coordinates of
    // the others are not parsed. An empty call names no station (a line without a Stat B),
    // even where an older file holds a record without a call.
    bool isA = !callA.empty() && r.call == callA;
    bool isB = !callB.empty() && r.call == callB;
    if (!isA && !isB) continue;
    std::optional<StationCoordinates> where = recordCoordinates(r.latitude, r.longitude);
    if (!where) continue;
    if (isA) {
      found.a = where;
      ++matches;
    }
    if (isB) {
      found.b = where;
      ++matches;
    }
  } while (matches < 2 && !in.eof());
  return found;
}

StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls) {
  StationIndex index;
  TextReader in;
  if (!openStations(dir, in)) return index;
  long record = 0;
  do {
    Record r = readRecord(in);
    if (!r.call.empty() && calls.count(r.call)) {
      if (std::optional<StationCoordinates> where = recordCoordinates(r.latitude, r.longitude)) {
        index.matches_[r.call].push_back(StationIndex::Match{record, *where});
      }
    }
    ++record;
  } while (!in.eof());
  return index;
}

PairCoordinates StationIndex::pair(const std::string& callA, const std::string& callB) const {
  static const std::vector<Match> kNone;
  auto listOf = [&](const std::string& call) -> const std::vector<Match>& {
    auto it = matches_.find(call);
    return it == matches_.end() ? kNone : it->second;
  };
  const std::vector<Match>& a = listOf(callA);
  const std::vector<Match>& b = listOf(callB);
  // The records of either call in file order, as the search would meet them.
  PairCoordinates found;
  std::size_t ia = 0, ib = 0;
  int matches = 0;
  while (matches < 2 && (ia < a.size() || ib < b.size())) {
    long next = ia < a.size() ? a[ia].record : b[ib].record;
    if (ib < b.size() && b[ib].record < next) next = b[ib].record;
    if (ia < a.size() && a[ia].record == next) {
      found.a = a[ia++].where;
      ++matches;
    }
    if (ib < b.size() && b[ib].record == next) {
      found.b = b[ib++].where;
      ++matches;
    }
  }
  return found;
}

std::optional<StationCoordinates> StationIndex::station(const std::string& call) const {
  auto it = matches_.find(call);
  if (it == matches_.end()) return std::nullopt;
  const std::vector<Match>& m = it->second;
  return m[m.size() >= 2 ? 1 : 0].where;
}

}  // namespace lunaplan

#include "stations/coordinates.h"

#include <charconv>
#include <cmath>

#include "book/schedule.h"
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

// A strict coordinate line: blanks, digits with an optional point and digits, blanks, one
// of the two letters (either case), blanks. The number is read without regard to the locale.
std::optional<double> strictLine(std::string_view t, char positive, char negative,
                                 bool* isNegative) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  const std::size_t start = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  if (i == start) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    ++i;
    const std::size_t fraction = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == fraction) return std::nullopt;
  }
  const std::size_t end = i;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i == t.size()) return std::nullopt;
  const char letter = upcase(t[i++]);
  if (letter != positive && letter != negative) return std::nullopt;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i != t.size()) return std::nullopt;
  double value = 0;
  auto [stop, err] = std::from_chars(t.data() + start, t.data() + end, value);
  if (err != std::errc() || stop != t.data() + end) return std::nullopt;
  *isNegative = letter == negative;
  return value;
}

// A line as a report shows it: in quotes, and cut where it would make the report long.
std::string quoted(std::string_view line) {
  constexpr std::size_t kShown = 30;
  if (line.size() <= kShown) return "\"" + std::string(line) + "\"";
  return "\"" + std::string(line.substr(0, kShown)) + "...\"";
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

CheckedLocation checkedLocation(std::string_view latitudeLine, std::string_view longitudeLine) {
  CheckedLocation out;
  bool south = false, east = false;
  std::optional<double> lat = strictLine(latitudeLine, 'N', 'S', &south);
  std::optional<double> lon;
  if (!lat) {
    out.badLine = 1;
    out.problem = "the latitude " + quoted(latitudeLine) + " is not degrees and N or S";
  } else if (*lat > 90) {
    out.badLine = 1;
    out.problem = "the latitude " + quoted(latitudeLine) + " is more than 90 degrees";
  } else if (!(lon = strictLine(longitudeLine, 'W', 'E', &east))) {
    out.badLine = 2;
    out.problem = "the longitude " + quoted(longitudeLine) + " is not degrees and E or W";
  } else if (*lon > 180) {
    out.badLine = 2;
    out.problem = "the longitude " + quoted(longitudeLine) + " is more than 180 degrees";
  } else {
    // 0 stays 0, never -0, whatever its letter.
    out.where =
        StationCoordinates{south && *lat != 0 ? -*lat : *lat, east && *lon != 0 ? -*lon : *lon};
  }
  return out;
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

namespace {

// The location of a record by the reading: the coordinates, or none; with the strict reading
// a record that is no location says why. record counts from 0 after the heading.
StationIndex::Match readLocation(const Record& r, long record, Reading reading) {
  if (reading == Reading::kBook) {
    return StationIndex::Match{record, recordCoordinates(r.latitude, r.longitude), ""};
  }
  CheckedLocation checked = checkedLocation(r.latitude, r.longitude);
  std::string problem;
  if (!checked.where) {
    const long line = 4 + 3 * record + checked.badLine;
    problem = std::string(kStationFile) + " line " + std::to_string(line) + ": " + checked.problem;
  }
  return StationIndex::Match{record, checked.where, problem};
}

// The search's result for one station as the records of its call come: a usable record sets
// the coordinates (a later one replacing an earlier) and counts as a match; one that is not
// usable is passed over, and the first such gives the reason when no usable one is found.
struct Finding {
  std::optional<StationCoordinates>& where;
  std::string& problem;
  std::string firstProblem;
  bool take(const StationIndex::Match& m) {
    if (!m.where) {
      if (firstProblem.empty()) firstProblem = m.problem;
      return false;
    }
    where = m.where;
    return true;
  }
  void finish() {
    if (!where) problem = firstProblem;
  }
};

}  // namespace

PairCoordinates findStationPair(const DataDir& dir, const std::string& callA,
                                const std::string& callB, Reading reading) {
  PairCoordinates found;
  TextReader in;
  if (!openStations(dir, in)) return found;
  Finding a{found.a, found.problemA, {}}, b{found.b, found.problemB, {}};
  int matches = 0;
  long record = 0;
  do {
    Record r = readRecord(in);
    const long here = record++;
    // Only a record of one of the two calls can change the result, so the coordinates of
    // the others are not parsed. An empty call names no station (a line without a Stat B),
    // even where an older file holds a record without a call.
    bool isA = !callA.empty() && r.call == callA;
    bool isB = !callB.empty() && r.call == callB;
    if (!isA && !isB) continue;
    const StationIndex::Match m = readLocation(r, here, reading);
    if (isA && a.take(m)) ++matches;
    if (isB && b.take(m)) ++matches;
  } while (matches < 2 && !in.eof());
  a.finish();
  b.finish();
  return found;
}

StationIndex indexStations(const DataDir& dir, const std::set<std::string>& calls,
                           Reading reading) {
  StationIndex index;
  TextReader in;
  if (!openStations(dir, in)) return index;
  long record = 0;
  do {
    Record r = readRecord(in);
    if (!r.call.empty() && calls.count(r.call)) {
      StationIndex::Match m = readLocation(r, record, reading);
      if (m.where || !m.problem.empty()) index.matches_[r.call].push_back(m);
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
  const std::vector<Match>& ma = listOf(callA);
  const std::vector<Match>& mb = listOf(callB);
  // The records of either call in file order, as the search would meet them.
  PairCoordinates found;
  Finding a{found.a, found.problemA, {}}, b{found.b, found.problemB, {}};
  std::size_t ia = 0, ib = 0;
  int matches = 0;
  while (matches < 2 && (ia < ma.size() || ib < mb.size())) {
    long next = ia < ma.size() ? ma[ia].record : mb[ib].record;
    if (ib < mb.size() && mb[ib].record < next) next = mb[ib].record;
    if (ia < ma.size() && ma[ia].record == next && a.take(ma[ia++])) ++matches;
    if (ib < mb.size() && mb[ib].record == next && b.take(mb[ib++])) ++matches;
  }
  a.finish();
  b.finish();
  return found;
}

std::optional<StationCoordinates> StationIndex::station(const std::string& call) const {
  auto it = matches_.find(call);
  if (it == matches_.end()) return std::nullopt;
  // F2 with the other station not stored: the second usable record, or the only one.
  std::optional<StationCoordinates> first;
  for (const Match& m : it->second) {
    if (!m.where) continue;
    if (first) return m.where;
    first = m.where;
  }
  return first;
}

}  // namespace lunaplan

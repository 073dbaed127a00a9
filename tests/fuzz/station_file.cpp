// The station file on any bytes, however the reads fall, against the same file split into
// lines in memory: the personals lookup (groups of three from the top, the last record of a
// call), the coordinate search (heading skipped, two matches end it) and its one-pass index,
// the append, the byte-for-byte backup, and the rewrite of the personals.
#include <algorithm>
#include <cmath>

#include "files/copy.h"
#include "fuzz.h"
#include "stations/coordinates.h"
#include "stations/stationfile.h"

using namespace lunaplan;

namespace {

struct Model {
  std::vector<std::string> lines;
  std::string line(std::size_t k) const { return k < lines.size() ? lines[k] : ""; }
};

// The calls the input's own lines would give, so that matches happen: the personals readers'
// call of the first and the fourth line, the search's call of the fourth and the seventh.
std::vector<std::string> callsOf(const Model& m) {
  return {callOfLine(m.line(0)), callOfLine(m.line(3)), recordCall(m.line(3)),
          recordCall(m.line(6)), ""};
}

Personals lookupModel(const Model& m, const std::string& call) {
  Personals found;
  const std::string wanted = removeBlanks(call);
  for (std::size_t k = 0; k < m.lines.size(); k += 3) {
    bool hasBlank = false;
    if (callOfLine(m.lines[k], &hasBlank) == wanted && hasBlank) {
      found = personalsOfLine(m.lines[k]);
    }
  }
  return found;
}

PairCoordinates searchModel(const Model& m, const std::string& a, const std::string& b) {
  PairCoordinates found;
  int matches = 0;
  std::size_t k = 3;
  do {
    std::string call = recordCall(m.line(k));
    std::optional<StationCoordinates> where = recordCoordinates(m.line(k + 1), m.line(k + 2));
    // An empty call looks up no station.
    if (where && !a.empty() && call == a) found.a = where, ++matches;
    if (where && !b.empty() && call == b) found.b = where, ++matches;
    k += 3;
  } while (matches < 2 && k < m.lines.size());
  return found;
}

bool same(const std::optional<StationCoordinates>& x, const std::optional<StationCoordinates>& y) {
  return x.has_value() == y.has_value() && (!x || *x == *y);
}

std::string rewriteModel(const Model& m, const std::string& call, const std::string& line) {
  std::string out;
  bool replaced = false;
  for (std::size_t k = 0; k < m.lines.size(); k += 3) {
    std::string first = m.lines[k];
    if (!replaced && callOfLine(first) == call) first = line, replaced = true;
    out += first + "\r\n" + m.line(k + 1) + "\r\n" + m.line(k + 2) + "\r\n";
  }
  return out + "\x1a\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DataDir dir{"/fuzz"};
  dir.setSysCalls(fuzz::MemoryFiles::table());
  Model m{splitDosText(bytes)};
  const std::vector<std::string> calls = callsOf(m);

  fuzz::MemoryFiles::setFile(bytes);
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    PersonalsPair p = lookupPersonals(dir, calls[i], calls[i + 1]);
    FUZZ_CHECK(p.a == lookupModel(m, calls[i]));
    FUZZ_CHECK(p.b == lookupModel(m, calls[i + 1]));
    PairCoordinates want = searchModel(m, calls[i], calls[i + 1]);
    PairCoordinates got = findStationPair(dir, calls[i], calls[i + 1]);
    FUZZ_CHECK(same(got.a, want.a) && same(got.b, want.b));
  }
  StationIndex index = indexStations(dir, std::set<std::string>(calls.begin(), calls.end()));
  for (const std::string& a : calls) {
    for (const std::string& b : calls) {
      PairCoordinates want = searchModel(m, a, b);
      PairCoordinates got = index.pair(a, b);
      FUZZ_CHECK(same(got.a, want.a) && same(got.b, want.b));
    }
  }

  // The strict reading: the one-pass index answers as the search does, reasons included.
  StationIndex strict =
      indexStations(dir, std::set<std::string>(calls.begin(), calls.end()), Reading::kStrict);
  const std::size_t tried = std::min<std::size_t>(calls.size(), 4);
  for (std::size_t i = 0; i < tried; ++i) {
    for (std::size_t j = 0; j < tried; ++j) {
      PairCoordinates want = findStationPair(dir, calls[i], calls[j], Reading::kStrict);
      PairCoordinates got = strict.pair(calls[i], calls[j]);
      FUZZ_CHECK(same(got.a, want.a) && same(got.b, want.b));
      FUZZ_CHECK(got.problemA == want.problemA && got.problemB == want.problemB);
      FUZZ_CHECK(!got.a || got.problemA.empty());
      if (got.a)
        FUZZ_CHECK(std::fabs(got.a->latitude) <= 90 && std::fabs(got.a->westLongitude) <= 180);
    }
  }

  // The backup is the file itself, every byte.
  FUZZ_CHECK(copyFile(dir, "EME.PCH", "EME.BAK") == iocode::kOk);
  FUZZ_CHECK(fuzz::MemoryFiles::written() == bytes);

  fuzz::MemoryFiles::setFile(bytes);
  replacePersonals(dir, calls[1], "NAME", "OTHER TEXT");
  FUZZ_CHECK(fuzz::MemoryFiles::written() ==
             rewriteModel(m, calls[1], calls[1] + " NAME OTHER TEXT"));

  fuzz::MemoryFiles::setFile(bytes);
  appendStation(dir, Station{"QX9ZZZ", "1.00 N", "2.00 W", "JO", ""});
  std::string appended;
  for (const std::string& line : m.lines) appended += line + "\r\n";
  appended += "QX9ZZZ JO \r\n1.00 N\r\n2.00 W\r\n\x1a";
  FUZZ_CHECK(fuzz::MemoryFiles::written() == appended);
  return 0;
}

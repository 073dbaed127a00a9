// EME.HOR on any bytes, however the reads fall: the records read through the file layer are
// those of the whole text; every good mask is a profile the window search can trust (points
// ascending within 0 to 360, elevations within -5 to 90, the elevation between two points
// between theirs, the slope bounding every change); every malformed record names a line of
// the text; and each call asked for gets its own record or none.
#include <algorithm>
#include <cmath>
#include <set>

#include "fuzz.h"
#include "sky/horizonmask.h"
#include "stations/horizonfile.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = splitDosText(bytes);
  std::vector<sky::HorizonRecord> records;
  sky::HorizonParser parser([&](sky::HorizonRecord&& r) { records.push_back(std::move(r)); });
  for (const std::string& line : lines) parser.line(line);
  parser.finish();

  std::set<std::string> calls;
  long last = 0;
  for (const sky::HorizonRecord& r : records) {
    FUZZ_CHECK(!r.call.empty());
    FUZZ_CHECK(r.line > last && r.line <= static_cast<long>(lines.size()));
    last = r.line;
    calls.insert(r.call);
    // Only a call of at most 10 printable characters has a mask; a record of any other is
    // malformed (and no station is looked up by such a call).
    bool plainCall = r.call.size() <= 10;
    for (char c : r.call) plainCall = plainCall && c > ' ' && c < 0x7f && c != ',';
    FUZZ_CHECK(plainCall || !r.problem.empty());
    if (!r.problem.empty()) {
      FUZZ_CHECK(r.mask.empty());
      FUZZ_CHECK(r.problemLine >= r.line && r.problemLine <= static_cast<long>(lines.size()));
      continue;
    }
    const std::vector<sky::HorizonPoint>& p = r.mask.points();
    FUZZ_CHECK(!p.empty() && p.size() <= sky::kHorizonMaxPoints);
    for (std::size_t i = 0; i < p.size(); ++i) {
      FUZZ_CHECK(p[i].azimuthDeg >= 0 && p[i].azimuthDeg <= 360);
      FUZZ_CHECK(p[i].elevationDeg >= -5 && p[i].elevationDeg <= 90);
      if (i > 0) FUZZ_CHECK(p[i].azimuthDeg > p[i - 1].azimuthDeg);
    }
    const double slope = r.mask.steepestSlope();
    double before = r.mask.elevationAt(0);
    for (int k = 1; k <= 720; ++k) {
      const double el = r.mask.elevationAt(k * 0.5);
      FUZZ_CHECK(el >= r.mask.lowestDeg() - 1e-9 && el <= r.mask.highestDeg() + 1e-9);
      FUZZ_CHECK(std::fabs(el - before) <= slope * 0.5 + 1e-6);
      before = el;
    }
  }

  // Through the file layer, reads falling anywhere: the same records for the calls asked.
  // A call in small letters, which no record has (the file's calls are taken in capitals).
  calls.insert("qx0none");
  DataDir dir{"/fuzz"};
  dir.setSysCalls(fuzz::MemoryFiles::table());
  fuzz::MemoryFiles::setFile(bytes);
  const HorizonFile file = readHorizonFile(dir, calls);
  FUZZ_CHECK(file.found);
  FUZZ_CHECK(!file.stations.count("qx0none"));
  const HorizonFile text = horizonsOfText(bytes, calls);
  FUZZ_CHECK(file.stations.size() == text.stations.size());
  for (const auto& [call, h] : file.stations) {
    const StationHorizon& t = text.stations.at(call);
    FUZZ_CHECK(h.problem == t.problem);
    FUZZ_CHECK(h.mask.points().size() == t.mask.points().size());
  }
  return 0;
}

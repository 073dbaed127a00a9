// A call list on any bytes: every station taken is a call of 1 to 10 letters, digits and '/'
// with a valid locator, whose record reads back through the station file's reading at the
// centre of its square (its six-character locator, or the square's centre subsquare MM); the
// import's counts add up to the lines that are not blank or comments; and a call is added
// once, never when the file holds it.
#include <unordered_set>

#include "fuzz.h"
#include "stations/calllist.h"
#include "stations/coordinates.h"
#include "stations/locator.h"
#include "stations/stationimport.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t counted = 0;
  std::string firstCall;
  bool first = true;
  for (std::string line : splitDosText(bytes)) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    const CallListLine l = parseCallListLine(line);
    if (l.kind == CallListLine::Kind::kNothing) continue;
    ++counted;
    if (l.kind == CallListLine::Kind::kRefused) {
      FUZZ_CHECK(!l.problem.empty());
      continue;
    }
    FUZZ_CHECK(!l.call.empty() && l.call.size() <= kMaxListCall);
    for (char c : l.call) FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/');
    FUZZ_CHECK(validLocator(l.locator));
    if (firstCall.empty()) firstCall = l.call;
    const Station s = stationAtLocator(l.call, l.locator);
    const std::optional<StationCoordinates> at = recordCoordinates(s.latitude, s.longitude);
    FUZZ_CHECK(at);
    const std::string back = maidenheadLocator(at->latitude, -at->westLongitude);
    FUZZ_CHECK(back == (l.locator.size() == 6 ? l.locator : l.locator + "MM"));
  }

  TextReader list = TextReader::fromText(bytes);
  std::unordered_set<std::string> held;
  if (!firstCall.empty()) held.insert(firstCall);
  const StationImport plan = planStationImport(list, held);
  FUZZ_CHECK(plan.added.size() + plan.present + plan.refused.size() == counted);
  std::unordered_set<std::string> added;
  for (const Station& s : plan.added) {
    FUZZ_CHECK(s.call != firstCall);
    FUZZ_CHECK(added.insert(s.call).second);
  }
  return 0;
}

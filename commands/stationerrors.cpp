#include "commands/stationerrors.h"

#include "commands/errors.h"

namespace lunaplan {

std::string notUsableText(const std::string& call, const std::string& problem) {
  return call + " not usable: " + problem;
}

const StationPosition& requireStation(const std::optional<StationPosition>& at,
                                      const std::string& problem, const std::string& call) {
  if (at) return *at;
  if (!problem.empty()) throw dataError(notUsableText(call, problem));
  throw dataError("unknown call " + call + ": no location in EME.PCH");
}

StationLookup UnusableStations::watch(const StationLookup& lookup) {
  if (!lookup) return lookup;
  std::shared_ptr<Seen> seen = seen_;
  return [lookup, seen](const std::set<std::string>& calls) {
    StationPositions known = lookup(calls);
    if (!known.pair) return known;
    auto pair = known.pair;
    known.pair = [pair, seen](const std::string& callA, const std::string& callB) {
      StationPair p = pair(callA, callB);
      auto note = [&](const std::string& call, const std::string& problem) {
        if (problem.empty() || !seen->calls.insert(call).second) return;
        if (seen->first.empty()) seen->first = notUsableText(call, problem);
      };
      note(callA, p.problemA);
      note(callB, p.problemB);
      return p;
    };
    return known;
  };
}

std::string UnusableStations::report(const char* program) const {
  if (seen_->first.empty()) return "";
  std::string line = std::string(program) + ": " + plainLine(seen_->first);
  const std::size_t more = seen_->calls.size() - 1;
  if (more > 0) {
    line += " (and " + std::to_string(more) + (more == 1 ? " more station)" : " more stations)");
  }
  return line + "\n";
}

}  // namespace lunaplan

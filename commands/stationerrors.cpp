/*
 * Puts a station without a usable location into words. requireStation throws them, for commands
 * that cannot go on, while UnusableStations wraps a lookup and gathers them for one closing line,
 * passing the lookup's results on unchanged.
 */
#include "commands/stationerrors.h"

#include "commands/errors.h"

namespace lunaplan {

std::string notUsableText(const std::string& call, const std::string& problem) {
  return call + " not usable: " + problem;
}

const StationPosition& requireStation(const std::optional<StationPosition>& at,
                                      const std::string& problem, const std::string& call) {
  // The reference points into the caller's optional, which must live as long as the reference is
  // used.
  if (at) return *at;
  if (!problem.empty()) throw dataError(notUsableText(call, problem));
  throw dataError("unknown call " + call + ": no location in EME.PCH");
}

StationLookup UnusableStations::watch(const StationLookup& lookup) {
  if (!lookup) return lookup;
  // This copy shares its record with the member, so report also tells what the returned lookup
  // notes later.
  ProblemsSeen seen = seen_;
  return [lookup, seen](const std::set<std::string>& calls) mutable {
    StationPositions known = lookup(calls);
    // An empty function is handed on unwrapped, so that a caller's test for it still works.
    if (!known.pair) return known;
    auto pair = known.pair;
    known.pair = [pair, seen](const std::string& callA, const std::string& callB) mutable {
      StationPair p = pair(callA, callB);
      if (!p.problemA.empty()) seen.note(callA, notUsableText(callA, p.problemA));
      if (!p.problemB.empty()) seen.note(callB, notUsableText(callB, p.problemB));
      return p;
    };
    return known;
  };
}

std::string UnusableStations::report(const char* program) const {
  return seen_.report(program, "", "");
}

}  // namespace lunaplan

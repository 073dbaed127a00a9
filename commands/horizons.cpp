/*
 * Answers questions about horizon masks from one lookup made in the constructor, so later queries
 * read nothing more. They share file_ and treat a call it does not hold as a station with neither
 * mask nor problem. HorizonProblems instead wraps a lookup and notes malformed records as they
 * pass through, for report() to word afterwards.
 */
#include "commands/horizons.h"

#include "commands/errors.h"

namespace lunaplan {

Horizons::Horizons(const HorizonLookup& lookup, const std::set<std::string>& calls, bool ignore) {
  // An empty lookup has the same effect as ignore: file_ keeps its default state.
  if (!ignore && lookup) file_ = lookup(calls);
}

namespace {

std::string unusableText(const std::string& call, const std::string& problem) {
  return "the horizon mask of " + call + " cannot be used: " + problem;
}

}  // namespace

sky::HorizonMask Horizons::required(const std::string& call) const {
  const std::string why = problem(call);
  // Tested first, because usable() would pass a malformed record off as a flat horizon.
  if (!why.empty()) throw dataError(unusableText(call, why) + " (--no-horizon ignores EME.HOR)");
  return usable(call);
}

sky::HorizonMask Horizons::usable(const std::string& call) const {
  const auto at = file_.stations.find(call);
  return at == file_.stations.end() ? sky::HorizonMask() : at->second.mask;
}

std::string Horizons::problem(const std::string& call) const {
  const auto at = file_.stations.find(call);
  return at == file_.stations.end() ? std::string() : at->second.problem;
}

bool Horizons::has(const std::string& call) const {
  const auto at = file_.stations.find(call);
  return at != file_.stations.end() && at->second.problem.empty();
}

HorizonLookup HorizonProblems::watch(const HorizonLookup& lookup) {
  // An empty lookup is handed back empty, so a later test for one still works.
  if (!lookup) return lookup;
  ProblemsSeen seen = seen_;
  return [lookup, seen](const std::set<std::string>& calls) mutable {
    HorizonFile file = lookup(calls);
    for (const auto& [call, h] : file.stations) {
      if (!h.problem.empty()) seen.note(call, unusableText(call, h.problem));
    }
    return file;
  };
}

std::string HorizonProblems::report(const char* program) const {
  return seen_.report(program, "; a flat horizon is taken for it",
                      "; a flat horizon is taken for them");
}

}  // namespace lunaplan

#include "commands/horizons.h"

#include "commands/errors.h"

namespace lunaplan {

Horizons::Horizons(const HorizonLookup& lookup, const std::set<std::string>& calls, bool ignore) {
  if (!ignore && lookup) file_ = lookup(calls);
}

sky::HorizonMask Horizons::required(const std::string& call) const {
  const std::string why = problem(call);
  if (!why.empty()) {
    throw dataError("the horizon mask of " + call + " cannot be used: " + why +
                    " (--no-horizon ignores EME.HOR)");
  }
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

}  // namespace lunaplan

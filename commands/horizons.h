// The horizon masks a subcommand plans with: those of EME.HOR for the calls it works on, or
// none at all with --no-horizon. A subcommand that needs a station's mask stops when the
// station's record is malformed; a listing goes on without it and says why.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "commands/problemsseen.h"
#include "commands/subcommands.h"
#include "sky/horizonmask.h"

namespace lunaplan {

class Horizons {
 public:
  // No masks: every horizon flat.
  Horizons() = default;
  // The masks of the calls, read through the lookup unless ignore is set (--no-horizon).
  Horizons(const HorizonLookup& lookup, const std::set<std::string>& calls, bool ignore);

  // The mask of the call (empty: no record, a flat horizon); a malformed record is a data
  // error that names it.
  sky::HorizonMask required(const std::string& call) const;
  // The mask of the call, empty also when its record is malformed (problem() says why).
  sky::HorizonMask usable(const std::string& call) const;
  // Why the call's record cannot be used; empty when it can, or when there is none.
  std::string problem(const std::string& call) const;
  bool has(const std::string& call) const;

 private:
  HorizonFile file_;
};

// Remembers the malformed records a listing met through a lookup (it goes on with a flat
// horizon for those stations), to say so once on standard error.
class HorizonProblems {
 public:
  HorizonLookup watch(const HorizonLookup& lookup);
  // "PROGRAM: the horizon mask of QX1AAA cannot be used: EME.HOR line 3: ...; a flat horizon
  // is taken for it\n" (with "(and 2 more stations)"), or nothing.
  std::string report(const char* program) const;

 private:
  ProblemsSeen seen_;
};

}  // namespace lunaplan

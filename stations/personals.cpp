#include "stations/personals.h"

namespace lunaplan {

// The station file is not built yet: there are no personals to show, so nothing is shown.
void togglePersonals(Program& p, const std::string&, const std::string&) {
  p.personalsShown = false;
}

}  // namespace lunaplan

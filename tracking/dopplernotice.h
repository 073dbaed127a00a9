// The line that starts a run with a radio: which Doppler correction runs, and what the partner
// must do so that the two stations hear each other.
#pragma once

#include <string>

#include "tracking/doppler.h"

namespace lunaplan::tracking {

// For the nominal frequency in Hz and the partner's call (empty without a partner).
std::string dopplerNotice(DopplerMode mode, double frequencyHz, const std::string& partnerCall);

}  // namespace lunaplan::tracking

/*
 * Turns a nominal frequency and two range rates into a Tuning: one shift is added to the first
 * value and, except for echoes, one is subtracted from the second.
 */
#include "tracking/doppler.h"

namespace lunaplan::tracking {

Tuning tuneFor(DopplerMode mode, double frequencyHz, double ownRangeRateMs,
               double partnerRangeRateMs) {
  switch (mode) {
    case DopplerMode::kFull:
      // The two range rates swap places between the calls, one for each direction of the path.
      return {frequencyHz + pathDopplerHz(frequencyHz, partnerRangeRateMs, ownRangeRateMs),
              frequencyHz - pathDopplerHz(frequencyHz, ownRangeRateMs, partnerRangeRateMs)};
    case DopplerMode::kMoon:
      return {frequencyHz + oneWayDopplerHz(frequencyHz, ownRangeRateMs),
              frequencyHz - oneWayDopplerHz(frequencyHz, ownRangeRateMs)};
    case DopplerMode::kEcho:
      return {frequencyHz + echoDopplerHz(frequencyHz, ownRangeRateMs), frequencyHz};
    case DopplerMode::kOff:
      break;
  }
  return {frequencyHz, frequencyHz};
}

}  // namespace lunaplan::tracking

#include "tracking/doppler.h"

namespace lunaplan::tracking {

namespace {
constexpr double kSpeedOfLightMs = 299792458.0;
}

double oneWayDopplerHz(double frequencyHz, double rangeRateMs) {
  return -frequencyHz * rangeRateMs / kSpeedOfLightMs;
}

double pathDopplerHz(double frequencyHz, double fromRangeRateMs, double toRangeRateMs) {
  return oneWayDopplerHz(frequencyHz, fromRangeRateMs) +
         oneWayDopplerHz(frequencyHz, toRangeRateMs);
}

double echoDopplerHz(double frequencyHz, double rangeRateMs) {
  return 2 * oneWayDopplerHz(frequencyHz, rangeRateMs);
}

Tuning tuneFor(DopplerMode mode, double frequencyHz, double ownRangeRateMs,
               double partnerRangeRateMs) {
  switch (mode) {
    case DopplerMode::kFull:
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

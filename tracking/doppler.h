// The Doppler shift of a signal that goes by way of the Moon, and the receive and transmit
// frequencies that make up for it. One small set of pure functions, so that another source of
// the shift can take their place.
#pragma once

namespace lunaplan::tracking {

enum class DopplerMode {
  kFull,  // both stations correct: each hears the other on the nominal frequency
  kEcho,  // own echoes: receive where the echo comes back, transmit on the nominal frequency
  kOff,   // receive and transmit on the nominal frequency
};

struct Tuning {
  double receiveHz = 0;
  double transmitHz = 0;
};

// The shift of one leg between a station and the Moon: -f * v / c, with v the rate at which
// the Moon's distance from the station changes (m/s, positive while it recedes).
double oneWayDopplerHz(double frequencyHz, double rangeRateMs);

// The shift of the path from one station by way of the Moon to another: the sum of its legs.
double pathDopplerHz(double frequencyHz, double fromRangeRateMs, double toRangeRateMs);

// Own echoes: twice the leg of the station.
double echoDopplerHz(double frequencyHz, double rangeRateMs);

// The frequencies to set for the nominal frequency: kFull receives at f plus the shift of the
// path from the partner and transmits at f minus the shift of the path to the partner, so the
// partner hears f; kEcho receives at f plus the echo's shift and transmits at f.
Tuning tuneFor(DopplerMode mode, double frequencyHz, double ownRangeRateMs,
               double partnerRangeRateMs);

}  // namespace lunaplan::tracking

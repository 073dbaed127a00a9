// The Doppler shift of a signal that goes by way of the Moon, and the receive and transmit
// frequencies that make up for it. One small set of pure functions, so that another source of
// the shift can take their place.
#pragma once

namespace lunaplan::tracking {

enum class DopplerMode {
  kFull,  // this station corrects the whole path both ways; the partner stays on the frequency
  kMoon,  // each station corrects its own leg: both are on the frequency at the Moon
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
// partner hears f without correcting anything; kMoon receives at f plus the own leg's shift and
// transmits at f minus it, so the signals are on f at the Moon and a partner doing the same
// hears f; kEcho receives at f plus the echo's shift and transmits at f.
Tuning tuneFor(DopplerMode mode, double frequencyHz, double ownRangeRateMs,
               double partnerRangeRateMs);

}  // namespace lunaplan::tracking

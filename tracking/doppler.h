// The receive and transmit frequencies that make up for the Doppler shift of a signal that
// goes by way of the Moon. Pure functions on the shift of sky/radiopath.h.
#pragma once

#include "sky/radiopath.h"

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

// The shift of one leg, of own echoes and of the path from one station to another: the sky's
// arithmetic, by the same names (frequencies in Hz, range rates in m/s positive while the Moon
// recedes).
using sky::echoDopplerHz;
using sky::oneWayDopplerHz;
using sky::pathDopplerHz;

// The frequencies to set for the nominal frequency: kFull receives at f plus the shift of the
// path from the partner and transmits at f minus the shift of the path to the partner, so the
// partner hears f without correcting anything; kMoon receives at f plus the own leg's shift and
// transmits at f minus it, so the signals are on f at the Moon and a partner doing the same
// hears f; kEcho receives at f plus the echo's shift and transmits at f.
Tuning tuneFor(DopplerMode mode, double frequencyHz, double ownRangeRateMs,
               double partnerRangeRateMs);

}  // namespace lunaplan::tracking

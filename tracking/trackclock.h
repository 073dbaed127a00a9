// The time of the tracking loop and its waits: the real clock with the signals that end a
// run, or a clock of the tests that steps through an hour without waiting.
#pragma once

#include "tracking/moonview.h"

namespace lunaplan::tracking {

class TrackClock {
 public:
  virtual ~TrackClock() = default;
  virtual UtcSeconds now() = 0;
  // Waits until the instant has come; false when the run is to end first.
  virtual bool waitUntil(UtcSeconds when) = 0;
  // True when the run is to end (asked between two commands, so none is cut in half).
  virtual bool stopRequested() = 0;
};

}  // namespace lunaplan::tracking

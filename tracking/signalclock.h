// The wall clock of a tracking run, with SIGINT and SIGTERM held back for as long as it
// lives: a signal is not acted on by the system but left waiting, and the run looks at it
// while it waits and between two commands, so it ends the run cleanly. A command that is
// under way when it comes is cut short by its watch (tracking/commandwatch.h), which sees the
// same waiting signal.
#pragma once

#include <signal.h>

#include <optional>

#include "tracking/trackclock.h"

namespace lunaplan::tracking {

class SignalClock : public TrackClock {
 public:
  // With a fixed start the run begins at that instant and its clock runs on from there.
  explicit SignalClock(std::optional<UtcSeconds> fixedStart = std::nullopt);
  ~SignalClock() override;
  SignalClock(const SignalClock&) = delete;
  SignalClock& operator=(const SignalClock&) = delete;

  UtcSeconds now() override;
  bool waitUntil(UtcSeconds when) override;
  bool stopRequested() override;

 private:
  double preciseNow() const;
  // Waits up to the time for a signal (0: only looks); true when one waits.
  bool signalWithin(double seconds);

  sigset_t ending_{};
  sigset_t before_{};
  int signals_ = -1;  // a signalfd of the ending signals: readable while one waits
  double offsetS_ = 0;
  bool stop_ = false;
};

}  // namespace lunaplan::tracking

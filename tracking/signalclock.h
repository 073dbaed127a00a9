// The wall clock of a tracking run, with SIGINT and SIGTERM held back for as long as it
// lives: a signal is taken only while the run waits or between two commands, so it ends the
// run cleanly and never cuts a command in half.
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

  sigset_t ending_{};
  sigset_t before_{};
  double offsetS_ = 0;
  bool stop_ = false;
};

}  // namespace lunaplan::tracking

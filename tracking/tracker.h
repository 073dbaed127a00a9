// The tracking loop: keeps the antenna on the Moon and the radio on the Moon's Doppler shift.
// Once a second it looks where the Moon stands; it turns the rotator when the Moon has moved
// more than a step since the last move (only at one second of each minute when asked, so
// that no move falls into a transmission), holds or parks it while the Moon is too low or
// behind the station's horizon mask, and
// retunes the radio once a minute. A device that fails is tried again after a pause that
// grows up to a minute, while the other goes on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sky/horizonmask.h"
#include "tracking/devices.h"
#include "tracking/doppler.h"
#include "tracking/moonview.h"
#include "tracking/trackclock.h"

namespace lunaplan::tracking {

struct Pointing {
  double azimuthDeg = 0;
  double elevationDeg = 0;
};

struct TrackPlan {
  Site own;
  std::optional<Site> partner;  // needed for DopplerMode::kFull; its elevation is shown
  double stepDeg = 0.5;
  double minElevationDeg = 0;
  // The own station's horizon: below it at the Moon's azimuth the rotator holds (or parks) as
  // below minElevationDeg.
  sky::HorizonMask horizon = {};
  std::optional<Pointing> park;     // where the rotator waits while the Moon is too low
  std::optional<int> moveAtSecond;  // 0 to 59: the only second of a minute for commands
  std::optional<double> frequencyHz;
  DopplerMode doppler = DopplerMode::kEcho;
  bool once = false;                   // one update, then the end
  std::optional<int> durationMinutes;  // the end of a run that is not --once
};

struct TrackDevices {
  Rotator* rotator = nullptr;
  Rig* rig = nullptr;
};

struct TrackOutput {
  std::function<void(const std::string& line)> status;   // one line per update that acted
  std::function<void(const std::string& line)> problem;  // one line per failed command
};

// Runs until the clock says stop (exit code 0) or the duration is over (0, or 1 when commands
// were tried and not one of them was done). With plan.once it makes one update, at the first
// allowed second, and returns 0 when every command was done, 1 when one failed. A command
// that fails because a signal cut it short ends the run without a problem line.
int runTracking(const TrackPlan& plan, const TrackDevices& devices, const MoonAt& moon,
                TrackClock& clock, const TrackOutput& output);

// The angle on the sky between two directions, in degrees.
double separationDeg(const Pointing& a, const Pointing& b);

inline constexpr int kLongestPauseS = 60;

}  // namespace lunaplan::tracking

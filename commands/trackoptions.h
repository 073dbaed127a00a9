// The command line of track, read as strictly as the other subcommands': every option known,
// every number in range, nothing given twice, and no combination that cannot work.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tracking/doppler.h"
#include "tracking/hamlibdevices.h"
#include "tracking/tracker.h"

namespace lunaplan {

struct TrackOptions {
  bool help = false;
  std::string call;   // the own station
  std::string call2;  // the partner, or empty
  std::optional<tracking::DaemonAddress> rotator;
  std::optional<tracking::DaemonAddress> rig;
  std::optional<double> frequencyHz;
  tracking::DopplerMode doppler = tracking::DopplerMode::kEcho;
  double stepDeg = 0.5;
  double minElevationDeg = 0;
  std::optional<tracking::Pointing> park;
  std::optional<int> moveAtSecond;
  bool once = false;
  std::optional<int> durationMinutes;
};

// Reads the arguments of track, the first being "track"; a wrong command line throws a usage
// error that names the problem.
TrackOptions parseTrackOptions(const std::vector<std::string>& args);

inline constexpr double kMaxFrequencyMhz = 300000;
inline constexpr int kMaxTrackMinutes = 7 * 24 * 60;

}  // namespace lunaplan

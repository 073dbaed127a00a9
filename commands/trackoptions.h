// The command line of track, read by the option table like the other subcommands', and the
// combinations it refuses: no device, a radio without a frequency, a Doppler mode that needs
// the partner without one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/commandline.h"
#include "commands/optiontable.h"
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
  bool noHorizon = false;  // EME.HOR is not read
  std::optional<tracking::Pointing> park;
  std::optional<int> moveAtSecond;
  bool once = false;
  std::optional<int> durationMinutes;
};

// What track is to do from its command line (read by parseCommandLine); a combination that
// cannot work throws a usage error that names the problem.
TrackOptions trackOptions(const CommandLine& cl);

// Reads the arguments of track, the first being "track": parseCommandLine, then trackOptions.
TrackOptions parseTrackOptions(const std::vector<std::string>& args);

}  // namespace lunaplan

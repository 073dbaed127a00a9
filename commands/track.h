// The track subcommand: the rotator follows the Moon and the radio its Doppler shift, through
// Hamlib's rotctld and rigctld, with a status line on standard output for every update that
// set something and a line on standard error for every command that failed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/subcommands.h"
#include "plan/stationlookup.h"
#include "tracking/moonview.h"

namespace lunaplan {

struct TrackEnv {
  const char* program = "lunaplan";
  StationLookup stations;
  HorizonLookup horizons;  // none: a flat horizon
  tracking::MoonAt moon;
  std::optional<tracking::UtcSeconds> fixedStart;  // LUNAPLAN_NOW: the run begins then
  const char* hamlibLibrary = nullptr;  // Hamlib's shared library; nullptr: the one built with
};

// Runs track with the arguments (the first is "track"); returns the exit code: 0 done or
// ended by a signal or the duration, 1 a daemon failed with --once, no command was ever done
// in a run of --duration, a station is unknown or Hamlib's library cannot be loaded, 2 a
// wrong command line.
int runTrackCommand(const std::vector<std::string>& args, const TrackEnv& env);

}  // namespace lunaplan

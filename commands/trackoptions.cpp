/*
 * Turns the parsed command line into TrackOptions, first copying the values and then refusing
 * combinations that cannot work. Once the checks pass, a radio and a frequency are present
 * together or not at all, and full Doppler implies a partner; with help set none of this is
 * checked.
 */
#include "commands/trackoptions.h"

#include <cmath>

#include "commands/arguments.h"
#include "commands/errors.h"

namespace lunaplan {

namespace {

tracking::DopplerMode dopplerMode(const std::string& word, bool partner) {
  if (word == "full") return tracking::DopplerMode::kFull;
  if (word == "moon") return tracking::DopplerMode::kMoon;
  if (word == "echo") return tracking::DopplerMode::kEcho;
  if (word == "off") return tracking::DopplerMode::kOff;
  // No word, or one not listed above, takes the default: full with a partner, echo alone.
  return partner ? tracking::DopplerMode::kFull : tracking::DopplerMode::kEcho;
}

}  // namespace

TrackOptions trackOptions(const CommandLine& cl) {
  TrackOptions o;
  o.help = cl.help;
  o.rotator = cl.rotator;
  o.rig = cl.rig;
  if (cl.freq) o.frequencyHz = std::round(cl.freq->mhz * 1e6);
  o.stepDeg = cl.stepDeg;
  o.minElevationDeg = cl.minElevationDeg;
  o.noHorizon = cl.noHorizon;
  o.park = cl.park;
  o.moveAtSecond = cl.moveAtSecond;
  o.once = cl.once;
  o.durationMinutes = cl.durationMinutes;
  // Help needs no call, and at(0) would throw on an empty list.
  if (o.help) return o;
  o.call = callArgument(cl.calls.at(0));
  if (cl.calls.size() > 1) o.call2 = callArgument(cl.calls[1]);
  if (!o.rotator && !o.rig) throw usageError("track needs --rotator or --rig (or both)");
  if (o.rig && !o.frequencyHz) throw usageError("--rig needs --freq");
  if (o.frequencyHz && !o.rig) throw usageError("--freq needs --rig");
  // The raw word is tested, since o.doppler holds a mode even when none was given.
  if (!cl.doppler.empty() && !o.rig) throw usageError("--doppler needs --rig and --freq");
  o.doppler = dopplerMode(cl.doppler, !o.call2.empty());
  if (o.doppler == tracking::DopplerMode::kFull && o.call2.empty()) {
    throw usageError("--doppler full needs the partner's call");
  }
  if (o.once && o.durationMinutes) throw usageError("--once and --duration exclude each other");
  return o;
}

TrackOptions parseTrackOptions(const std::vector<std::string>& args) {
  return trackOptions(parseCommandLine(args));
}

}  // namespace lunaplan

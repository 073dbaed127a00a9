#include "commands/trackoptions.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "commands/arguments.h"
#include "commands/errors.h"

namespace lunaplan {

namespace {

const std::set<std::string> kValued = {"--rotator", "--rig",  "--freq",    "--doppler", "--step",
                                       "--min-el",  "--park", "--move-at", "--duration"};

// A decimal number: an optional minus sign, up to `whole` digits, optionally a point and up
// to six digits. Nothing when the text is not that.
std::optional<double> decimal(const std::string& text, std::size_t whole) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t point = text.find('.', i);
  std::string w = text.substr(i, point == std::string::npos ? std::string::npos : point - i);
  std::string f = point == std::string::npos ? "" : text.substr(point + 1);
  auto digits = [](const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (w.empty() || w.size() > whole || !digits(w) || !digits(f) || f.size() > 6 ||
      (point != std::string::npos && f.empty())) {
    return std::nullopt;
  }
  return std::stod(text);
}

double degreesIn(const std::string& option, const std::string& text, double lo, double hi) {
  std::optional<double> v = decimal(text, 3);
  if (!v || *v < lo || *v > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    throw usageError(option + " needs a number of degrees from " + range + ", not \"" + text +
                     "\"");
  }
  return *v;
}

int wholeIn(const std::string& option, const std::string& text, int lo, int hi) {
  bool digits = !text.empty() && text.size() <= 9 &&
                text.find_first_not_of("0123456789") == std::string::npos;
  int value = digits ? std::stoi(text) : lo - 1;
  if (value < lo || value > hi) {
    throw usageError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + text + "\"");
  }
  return value;
}

tracking::DaemonAddress address(const std::string& option, const std::string& text,
                                int defaultPort) {
  std::optional<tracking::DaemonAddress> a = tracking::parseDaemonAddress(text, defaultPort);
  if (!a) throw usageError(option + " needs HOST or HOST:PORT, not \"" + text + "\"");
  return *a;
}

}  // namespace

TrackOptions parseTrackOptions(const std::vector<std::string>& args) {
  TrackOptions o;
  std::set<std::string> given;
  std::vector<std::string> calls;
  bool optionsEnded = false;
  std::string dopplerText;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (calls.size() >= 2) throw usageError("unexpected argument \"" + arg + "\" for track");
      calls.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    std::size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    bool valued = kValued.count(name) != 0;
    if (!valued && name != "--once") throw usageError("unknown option " + name + " for track");
    if (!given.insert(name).second) throw usageError(name + " given twice");
    std::string value = optionValue(args, i, valued);
    if (name == "--rotator") {
      o.rotator = address(name, value, tracking::kRotatorPort);
    } else if (name == "--rig") {
      o.rig = address(name, value, tracking::kRigPort);
    } else if (name == "--freq") {
      std::optional<double> mhz = decimal(value, 6);
      if (!mhz || *mhz <= 0 || *mhz > kMaxFrequencyMhz) {
        throw usageError("--freq needs a frequency in MHz above 0 and up to 300000, not \"" +
                         value + "\"");
      }
      o.frequencyHz = std::round(*mhz * 1e6);
    } else if (name == "--doppler") {
      dopplerText = value;
      if (value == "full") {
        o.doppler = tracking::DopplerMode::kFull;
      } else if (value == "moon") {
        o.doppler = tracking::DopplerMode::kMoon;
      } else if (value == "echo") {
        o.doppler = tracking::DopplerMode::kEcho;
      } else if (value == "off") {
        o.doppler = tracking::DopplerMode::kOff;
      } else {
        throw usageError("--doppler needs full, moon, echo or off, not \"" + value + "\"");
      }
    } else if (name == "--step") {
      o.stepDeg = degreesIn(name, value, 0, 90);
    } else if (name == "--min-el") {
      o.minElevationDeg = degreesIn(name, value, -90, 90);
    } else if (name == "--park") {
      std::size_t comma = value.find(',');
      if (comma == std::string::npos) {
        throw usageError("--park needs AZ,EL in degrees, not \"" + value + "\"");
      }
      o.park = tracking::Pointing{degreesIn("--park azimuth", value.substr(0, comma), 0, 360),
                                  degreesIn("--park elevation", value.substr(comma + 1), 0, 180)};
    } else if (name == "--move-at") {
      o.moveAtSecond = wholeIn(name, value, 0, 59);
    } else if (name == "--duration") {
      o.durationMinutes = wholeIn(name, value, 1, kMaxTrackMinutes);
    } else if (name == "--once") {
      o.once = true;
    }
  }
  if (o.help) return o;
  if (calls.empty()) throw usageError("track needs the own call");
  o.call = callArgument(calls[0]);
  if (calls.size() > 1) o.call2 = callArgument(calls[1]);
  if (!o.rotator && !o.rig) throw usageError("track needs --rotator or --rig (or both)");
  if (o.rig && !o.frequencyHz) throw usageError("--rig needs --freq");
  if (o.frequencyHz && !o.rig) throw usageError("--freq needs --rig");
  if (!dopplerText.empty() && !o.rig) throw usageError("--doppler needs --rig and --freq");
  if (dopplerText.empty() && !o.call2.empty()) o.doppler = tracking::DopplerMode::kFull;
  if (o.doppler == tracking::DopplerMode::kFull && o.call2.empty()) {
    throw usageError("--doppler full needs the partner's call");
  }
  if (o.once && o.durationMinutes) throw usageError("--once and --duration exclude each other");
  return o;
}

}  // namespace lunaplan

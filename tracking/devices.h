// The rotator and the radio as the tracking loop sees them: one command each, done or not,
// and why not in words a user can act on.
#pragma once

#include <string>
#include <utility>

#include "tracking/doppler.h"

namespace lunaplan::tracking {

struct DeviceResult {
  enum class Kind {
    kDone,
    kUnreachable,  // no connection, or the connection broke: worth trying again later
    kRefused,      // the device answered that it will not do it
  };
  Kind kind = Kind::kDone;
  std::string detail;  // what went wrong, in a few words; empty when done

  bool done() const { return kind == Kind::kDone; }
  static DeviceResult unreachable(std::string why) { return {Kind::kUnreachable, std::move(why)}; }
  static DeviceResult refused(std::string why) { return {Kind::kRefused, std::move(why)}; }
};

class Rotator {
 public:
  virtual ~Rotator() = default;
  // Where it is driven, for messages ("127.0.0.1:4533").
  virtual std::string where() const = 0;
  // Turns the antenna to the azimuth (0 to 360, from north through east) and elevation.
  virtual DeviceResult point(double azimuthDeg, double elevationDeg) = 0;
};

class Rig {
 public:
  virtual ~Rig() = default;
  virtual std::string where() const = 0;
  // Sets the receive and the transmit frequency, as one command: split operation when they
  // differ.
  virtual DeviceResult tune(const Tuning& tuning) = 0;
};

}  // namespace lunaplan::tracking

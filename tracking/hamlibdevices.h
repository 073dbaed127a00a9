// The rotator and the radio through Hamlib's network models, which talk to rotctld and
// rigctld. A connection is opened when a command is due and none is open, and dropped when the
// daemon cannot be reached, so the next command opens a new one; no command waits longer than
// a few seconds.
#pragma once

#include <optional>
#include <string>

#include "tracking/devices.h"

struct s_rot;
struct s_rig;

namespace lunaplan::tracking {

// A daemon's address: a host name, an IPv4 address or an IPv6 address in brackets, and a port.
struct DaemonAddress {
  std::string host;
  int port = 0;
  std::string text() const { return host + ":" + std::to_string(port); }
};

inline constexpr int kRotatorPort = 4533;  // rotctld's default
inline constexpr int kRigPort = 4532;      // rigctld's default

// Reads HOST[:PORT]; nothing when it is not that.
std::optional<DaemonAddress> parseDaemonAddress(const std::string& text, int defaultPort);

class HamlibRotator : public Rotator {
 public:
  explicit HamlibRotator(DaemonAddress address);
  ~HamlibRotator() override;
  HamlibRotator(const HamlibRotator&) = delete;
  HamlibRotator& operator=(const HamlibRotator&) = delete;

  std::string where() const override { return address_.text(); }
  DeviceResult point(double azimuthDeg, double elevationDeg) override;

 private:
  DeviceResult connect();
  void disconnect();
  DeviceResult pointOnce(double azimuthDeg, double elevationDeg);

  DaemonAddress address_;
  s_rot* rot_ = nullptr;
  bool dropped_ = false;  // the last command lost a connection that had been open
};

class HamlibRig : public Rig {
 public:
  explicit HamlibRig(DaemonAddress address);
  ~HamlibRig() override;
  HamlibRig(const HamlibRig&) = delete;
  HamlibRig& operator=(const HamlibRig&) = delete;

  std::string where() const override { return address_.text(); }
  DeviceResult tune(const Tuning& tuning) override;

 private:
  DeviceResult connect();
  void disconnect();
  DeviceResult check(int status);
  DeviceResult tuneOnce(const Tuning& tuning);

  DaemonAddress address_;
  s_rig* rig_ = nullptr;
  std::optional<bool> split_;  // the split state set on this connection
  bool dropped_ = false;       // the last command lost a connection that had been open
};

}  // namespace lunaplan::tracking

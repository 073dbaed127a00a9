// The rotator and the radio through Hamlib's network models, which talk to rotctld and
// rigctld. A connection is opened when a command is due and none is open, and dropped when the
// daemon cannot be reached, so the next command opens a new one. Every exchange with a daemon
// is bounded: a daemon that does not give its whole answer within 3 s, however slowly it
// sends it, loses the connection, and SIGINT or SIGTERM cuts an exchange short at once.
#pragma once

#include <optional>
#include <string>

#include "tracking/commandwatch.h"
#include "tracking/devices.h"

struct s_rot;
struct s_rig;

namespace lunaplan::tracking {

struct HamlibApi;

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

// The azimuth (0 to 360) in the range a rotator declares: itself, or the same direction 360
// degrees lower or higher (-82 for 278 on a rotator of -180 to 180, 370 for 10 on one of 180
// to 540); itself when no form is in the range, which the rotator then refuses.
double azimuthInRange(double azimuthDeg, double minAzDeg, double maxAzDeg);

// How long a daemon may take over one whole answer.
inline constexpr int kAnswerLimitMs = 3000;

class HamlibRotator : public Rotator {
 public:
  // The API stays with the caller and must outlive the rotator.
  HamlibRotator(const HamlibApi& api, DaemonAddress address);
  ~HamlibRotator() override;
  HamlibRotator(const HamlibRotator&) = delete;
  HamlibRotator& operator=(const HamlibRotator&) = delete;

  std::string where() const override { return address_.text(); }
  DeviceResult point(double azimuthDeg, double elevationDeg) override;

 private:
  DeviceResult connect();
  void disconnect();
  DeviceResult pointOnce(double azimuthDeg, double elevationDeg);
  DeviceResult failed(int status, CommandWatch::Cut cut);
  int socket() const;

  const HamlibApi& api_;
  DaemonAddress address_;
  s_rot* rot_ = nullptr;
  bool dropped_ = false;  // the last command lost a connection that had been open
};

class HamlibRig : public Rig {
 public:
  // The API stays with the caller and must outlive the rig.
  HamlibRig(const HamlibApi& api, DaemonAddress address);
  ~HamlibRig() override;
  HamlibRig(const HamlibRig&) = delete;
  HamlibRig& operator=(const HamlibRig&) = delete;

  std::string where() const override { return address_.text(); }
  DeviceResult tune(const Tuning& tuning) override;

 private:
  DeviceResult connect();
  void disconnect();
  DeviceResult tuneOnce(const Tuning& tuning);
  DeviceResult failed(int status, CommandWatch::Cut cut);
  int socket() const;

  const HamlibApi& api_;
  DaemonAddress address_;
  s_rig* rig_ = nullptr;
  std::optional<bool> split_;  // the split state set on this connection
  bool dropped_ = false;       // the last command lost a connection that had been open
};

}  // namespace lunaplan::tracking

#include "tracking/hamlibdevices.h"

#include <fcntl.h>
#include <hamlib/rig.h>
#include <hamlib/rotator.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace lunaplan::tracking {

namespace {

// How long one answer of a daemon may take, and how long a connection may take to open.
constexpr const char* kAnswerTimeoutMs = "3000";
constexpr int kConnectTimeoutMs = 3000;

// Hamlib's own text for a status, without its line end.
std::string statusText(int status) {
  const char* text = rigerror2(status);
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s.empty() ? "Hamlib error " + std::to_string(status) : s;
}

// A refusal leaves the connection usable; any other failure means it is not to be trusted.
bool refusal(int status) {
  int code = status < 0 ? -status : status;
  return RIG_IS_SOFT_ERRCODE(code);
}

// After a trial connection: says "no more" and waits (bounded) until the daemon has closed its
// end. A daemon that is still tearing down the trial connection when the real one comes in
// can close the real one's descriptor by mistake (rigctld does so under load, and the next
// command then fails with an I/O error).
void waitForHangUp(int fd) {
  ::shutdown(fd, SHUT_WR);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  char scrap[256];
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    pollfd p{fd, POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    if (poll(&p, 1, static_cast<int>(left) + 1) <= 0) return;
    ssize_t n = ::read(fd, scrap, sizeof scrap);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
  }
}

// Hamlib connects with a blocking connect(), which waits minutes for a host that does not
// answer at all; this tries the address first with a bounded wait. Empty when it can be
// reached, else why not.
std::string tryConnect(const DaemonAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string host = address.host;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  int rc = getaddrinfo(host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
  if (rc != 0) return gai_strerror(rc);
  std::string why = "cannot connect";
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    int err = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      err = errno;
      if (err == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int n = poll(&p, 1, kConnectTimeoutMs);
        socklen_t len = sizeof err;
        if (n == 0) {
          err = ETIMEDOUT;
        } else if (n < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
          err = errno;
        }
      }
    }
    if (err == 0) waitForHangUp(fd);
    ::close(fd);
    if (err == 0) {
      freeaddrinfo(found);
      return "";
    }
    why = std::strerror(err);
  }
  freeaddrinfo(found);
  return why;
}

void quietHamlib() {
  rig_set_debug(RIG_DEBUG_NONE);
}

}  // namespace

std::optional<DaemonAddress> parseDaemonAddress(const std::string& text, int defaultPort) {
  DaemonAddress a;
  std::string rest;
  if (!text.empty() && text[0] == '[') {
    std::size_t close = text.find(']');
    if (close == std::string::npos || close == 1) return std::nullopt;
    a.host = text.substr(0, close + 1);
    rest = text.substr(close + 1);
  } else {
    std::size_t colon = text.find(':');
    a.host = text.substr(0, colon);
    if (colon != std::string::npos) rest = text.substr(colon);
  }
  bool hostOk = !a.host.empty() && a.host.size() <= 253;
  for (char c : a.host) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    if (!allowed) hostOk = false;
  }
  if (!hostOk) return std::nullopt;
  a.port = defaultPort;
  if (!rest.empty()) {
    std::string digits = rest.substr(1);
    if (rest[0] != ':' || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    a.port = std::stoi(digits);
    if (a.port < 1 || a.port > 65535) return std::nullopt;
  }
  return a;
}

HamlibRotator::HamlibRotator(DaemonAddress address) : address_(std::move(address)) {
  quietHamlib();
}

HamlibRotator::~HamlibRotator() {
  disconnect();
}

void HamlibRotator::disconnect() {
  if (!rot_) return;
  rot_close(rot_);
  rot_cleanup(rot_);
  rot_ = nullptr;
}

DeviceResult HamlibRotator::connect() {
  if (rot_) return {};
  std::string why = tryConnect(address_);
  if (!why.empty()) return DeviceResult::unreachable(why);
  rot_ = rot_init(ROT_MODEL_NETROTCTL);
  if (!rot_) return DeviceResult::unreachable("Hamlib has no network rotator");
  std::string path = address_.text();
  rot_set_conf(rot_, rot_token_lookup(rot_, "rot_pathname"), path.c_str());
  rot_set_conf(rot_, rot_token_lookup(rot_, "timeout"), kAnswerTimeoutMs);
  rot_set_conf(rot_, rot_token_lookup(rot_, "retry"), "0");
  int status = rot_open(rot_);
  if (status != RIG_OK) {
    rot_cleanup(rot_);
    rot_ = nullptr;
    dropped_ = true;  // it answered the trial connection
    return DeviceResult::unreachable(statusText(status));
  }
  return {};
}

// A connection that breaks under a command or while it is opened (the daemon dropped it, or
// closed it by mistake while it tore down another client's) gets one fresh connection and one
// more try at once; a daemon that cannot be reached at all fails at the trial connection,
// without a second try.
DeviceResult HamlibRotator::point(double azimuthDeg, double elevationDeg) {
  DeviceResult r = pointOnce(azimuthDeg, elevationDeg);
  if (!dropped_) return r;
  dropped_ = false;
  r = pointOnce(azimuthDeg, elevationDeg);
  dropped_ = false;
  return r;
}

DeviceResult HamlibRotator::pointOnce(double azimuthDeg, double elevationDeg) {
  DeviceResult open = connect();
  if (!open.done()) return open;
  // A rotator that counts its azimuth from -180 or past 360 gets the same direction in its
  // own range.
  double az = azimuthDeg;
  const rot_state& range = rot_->state;
  if (az > range.max_az && az - 360 >= range.min_az) az -= 360;
  if (az < range.min_az && az + 360 <= range.max_az) az += 360;
  int status =
      rot_set_position(rot_, static_cast<azimuth_t>(az), static_cast<elevation_t>(elevationDeg));
  if (status == RIG_OK) return {};
  if (refusal(status)) return DeviceResult::refused(statusText(status));
  disconnect();
  dropped_ = true;
  return DeviceResult::unreachable(statusText(status));
}

HamlibRig::HamlibRig(DaemonAddress address) : address_(std::move(address)) {
  quietHamlib();
}

HamlibRig::~HamlibRig() {
  disconnect();
}

void HamlibRig::disconnect() {
  if (!rig_) return;
  rig_close(rig_);
  rig_cleanup(rig_);
  rig_ = nullptr;
  split_.reset();
}

DeviceResult HamlibRig::connect() {
  if (rig_) return {};
  std::string why = tryConnect(address_);
  if (!why.empty()) return DeviceResult::unreachable(why);
  rig_ = rig_init(RIG_MODEL_NETRIGCTL);
  if (!rig_) return DeviceResult::unreachable("Hamlib has no network rig");
  std::string path = address_.text();
  rig_set_conf(rig_, rig_token_lookup(rig_, "rig_pathname"), path.c_str());
  rig_set_conf(rig_, rig_token_lookup(rig_, "timeout"), kAnswerTimeoutMs);
  rig_set_conf(rig_, rig_token_lookup(rig_, "retry"), "0");
  int status = rig_open(rig_);
  if (status != RIG_OK) {
    rig_cleanup(rig_);
    rig_ = nullptr;
    dropped_ = true;  // it answered the trial connection
    return DeviceResult::unreachable(statusText(status));
  }
  return {};
}

DeviceResult HamlibRig::check(int status) {
  if (status == RIG_OK) return {};
  if (refusal(status)) return DeviceResult::refused(statusText(status));
  disconnect();
  dropped_ = true;
  return DeviceResult::unreachable(statusText(status));
}

DeviceResult HamlibRig::tune(const Tuning& tuning) {
  DeviceResult r = tuneOnce(tuning);
  if (!dropped_) return r;
  dropped_ = false;
  r = tuneOnce(tuning);
  dropped_ = false;
  return r;
}

DeviceResult HamlibRig::tuneOnce(const Tuning& tuning) {
  DeviceResult open = connect();
  if (!open.done()) return open;
  bool split = tuning.transmitHz != tuning.receiveHz;
  if (split_ != split) {
    DeviceResult r =
        check(split ? rig_set_split_vfo(rig_, RIG_VFO_CURR, RIG_SPLIT_ON, RIG_VFO_B)
                    : rig_set_split_vfo(rig_, RIG_VFO_CURR, RIG_SPLIT_OFF, RIG_VFO_CURR));
    if (!r.done()) return r;
    split_ = split;
  }
  DeviceResult r = check(rig_set_freq(rig_, RIG_VFO_CURR, tuning.receiveHz));
  if (!r.done() || !split) return r;
  return check(rig_set_split_freq(rig_, RIG_VFO_CURR, tuning.transmitHz));
}

}  // namespace lunaplan::tracking

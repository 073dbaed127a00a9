#include "tracking/hamlibdevices.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tracking/hamlibapi.h"

namespace lunaplan::tracking {

namespace {

// Hamlib's own wait for each read of an answer; the whole answer is bounded by a watch.
constexpr const char* kReadTimeoutMs = "3000";
constexpr std::chrono::milliseconds kAnswerLimit{kAnswerLimitMs};
// How long a connection may take to open.
constexpr int kConnectTimeoutMs = 3000;

// Hamlib's own text for a status, without its line end.
std::string statusText(const HamlibApi& api, int status) {
  const char* text = api.errorText(status);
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

// Why an exchange failed when its watch cut it short.
std::string cutText(CommandWatch::Cut cut) {
  if (cut == CommandWatch::Cut::kStopped) return "stopped";
  return "no whole answer within " + std::to_string(kAnswerLimitMs / 1000) + " s";
}

// Hamlib connects with a blocking connect(), which waits minutes for a host that does not
// answer at all; this tries the address first with a bounded wait. Empty when it can be
// reached, else why not.
std::string tryAddress(const DaemonAddress& address, std::atomic<int>& trial) {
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
    trial = fd;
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
    trial = -1;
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

// The trial connection, cut short by SIGINT or SIGTERM (it bounds its own waits).
std::string tryConnect(const DaemonAddress& address) {
  std::atomic<int> trial{-1};
  CommandWatch::Cut cut = CommandWatch::Cut::kNone;
  std::string why = watched(
      std::chrono::hours(1), [&trial] { return trial.load(); },
      [&] { return tryAddress(address, trial); }, cut);
  return cut == CommandWatch::Cut::kNone ? why : cutText(cut);
}

// The descriptor of a Hamlib port as it stands, read while Hamlib may be setting it.
int portSocket(int& fd) {
  return __atomic_load_n(&fd, __ATOMIC_RELAXED);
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

double azimuthInRange(double azimuthDeg, double minAzDeg, double maxAzDeg) {
  for (double az : {azimuthDeg, azimuthDeg - 360, azimuthDeg + 360}) {
    if (az >= minAzDeg && az <= maxAzDeg) return az;
  }
  return azimuthDeg;
}

HamlibRotator::HamlibRotator(const HamlibApi& api, DaemonAddress address)
    : api_(api), address_(std::move(address)) {
  api_.setDebug(RIG_DEBUG_NONE);
}

HamlibRotator::~HamlibRotator() {
  disconnect();
}

int HamlibRotator::socket() const {
  return portSocket(rot_->state.rotport.fd);
}

void HamlibRotator::disconnect() {
  if (!rot_) return;
  CommandWatch::Cut cut;
  watched(
      kAnswerLimit, [this] { return socket(); }, [this] { return api_.rotClose(rot_); }, cut);
  api_.rotCleanup(rot_);
  rot_ = nullptr;
}

DeviceResult HamlibRotator::connect() {
  if (rot_) return {};
  std::string why = tryConnect(address_);
  if (!why.empty()) return DeviceResult::unreachable(why);
  rot_ = api_.rotInit(ROT_MODEL_NETROTCTL);
  if (!rot_) return DeviceResult::unreachable("Hamlib has no network rotator");
  std::string path = address_.text();
  api_.rotSetConf(rot_, api_.rotTokenLookup(rot_, "rot_pathname"), path.c_str());
  api_.rotSetConf(rot_, api_.rotTokenLookup(rot_, "timeout"), kReadTimeoutMs);
  api_.rotSetConf(rot_, api_.rotTokenLookup(rot_, "retry"), "0");
  CommandWatch::Cut cut;
  int status = watched(
      kAnswerLimit, [this] { return socket(); }, [this] { return api_.rotOpen(rot_); }, cut);
  if (status != RIG_OK) {
    api_.rotCleanup(rot_);
    rot_ = nullptr;
    // It answered the trial connection: one more try at once, unless it was too slow.
    dropped_ = cut == CommandWatch::Cut::kNone;
    return DeviceResult::unreachable(dropped_ ? statusText(api_, status) : cutText(cut));
  }
  if (cut != CommandWatch::Cut::kNone) {
    disconnect();
    return DeviceResult::unreachable(cutText(cut));
  }
  return {};
}

DeviceResult HamlibRotator::failed(int status, CommandWatch::Cut cut) {
  if (cut == CommandWatch::Cut::kNone && refusal(status)) {
    return DeviceResult::refused(statusText(api_, status));
  }
  disconnect();
  dropped_ = cut == CommandWatch::Cut::kNone;
  return DeviceResult::unreachable(dropped_ ? statusText(api_, status) : cutText(cut));
}

// A connection that breaks under a command or while it is opened (the daemon dropped it, or
// closed it by mistake while it tore down another client's) gets one fresh connection and one
// more try at once; a daemon that cannot be reached at all fails at the trial connection,
// without a second try, and so does one that answers too slowly.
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
  // own range, as it declared it when the connection was opened.
  double az = azimuthInRange(azimuthDeg, rot_->state.min_az, rot_->state.max_az);
  CommandWatch::Cut cut;
  int status = watched(
      kAnswerLimit, [this] { return socket(); },
      [&] {
        return api_.rotSetPosition(rot_, static_cast<azimuth_t>(az),
                                   static_cast<elevation_t>(elevationDeg));
      },
      cut);
  if (status != RIG_OK) return failed(status, cut);
  if (cut != CommandWatch::Cut::kNone) disconnect();  // done, but the socket is shut now
  return {};
}

HamlibRig::HamlibRig(const HamlibApi& api, DaemonAddress address)
    : api_(api), address_(std::move(address)) {
  api_.setDebug(RIG_DEBUG_NONE);
}

HamlibRig::~HamlibRig() {
  disconnect();
}

int HamlibRig::socket() const {
  return portSocket(rig_->state.rigport.fd);
}

void HamlibRig::disconnect() {
  if (!rig_) return;
  CommandWatch::Cut cut;
  watched(
      kAnswerLimit, [this] { return socket(); }, [this] { return api_.rigClose(rig_); }, cut);
  api_.rigCleanup(rig_);
  rig_ = nullptr;
  split_.reset();
}

DeviceResult HamlibRig::connect() {
  if (rig_) return {};
  std::string why = tryConnect(address_);
  if (!why.empty()) return DeviceResult::unreachable(why);
  rig_ = api_.rigInit(RIG_MODEL_NETRIGCTL);
  if (!rig_) return DeviceResult::unreachable("Hamlib has no network rig");
  std::string path = address_.text();
  api_.rigSetConf(rig_, api_.rigTokenLookup(rig_, "rig_pathname"), path.c_str());
  api_.rigSetConf(rig_, api_.rigTokenLookup(rig_, "timeout"), kReadTimeoutMs);
  api_.rigSetConf(rig_, api_.rigTokenLookup(rig_, "retry"), "0");
  CommandWatch::Cut cut;
  int status = watched(
      kAnswerLimit, [this] { return socket(); }, [this] { return api_.rigOpen(rig_); }, cut);
  if (status != RIG_OK) {
    api_.rigCleanup(rig_);
    rig_ = nullptr;
    // It answered the trial connection: one more try at once, unless it was too slow.
    dropped_ = cut == CommandWatch::Cut::kNone;
    return DeviceResult::unreachable(dropped_ ? statusText(api_, status) : cutText(cut));
  }
  if (cut != CommandWatch::Cut::kNone) {
    disconnect();
    return DeviceResult::unreachable(cutText(cut));
  }
  return {};
}

DeviceResult HamlibRig::failed(int status, CommandWatch::Cut cut) {
  if (cut == CommandWatch::Cut::kNone && refusal(status)) {
    return DeviceResult::refused(statusText(api_, status));
  }
  disconnect();
  dropped_ = cut == CommandWatch::Cut::kNone;
  return DeviceResult::unreachable(dropped_ ? statusText(api_, status) : cutText(cut));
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
  // One command to the radio, bounded like every exchange.
  auto command = [this](auto call) {
    CommandWatch::Cut cut;
    int status = watched(
        kAnswerLimit, [this] { return socket(); }, call, cut);
    if (status != RIG_OK) return failed(status, cut);
    if (cut != CommandWatch::Cut::kNone) {
      disconnect();
      return DeviceResult::unreachable(cutText(cut));
    }
    return DeviceResult{};
  };
  bool split = tuning.transmitHz != tuning.receiveHz;
  if (split_ != split) {
    DeviceResult r = command([&] {
      return split ? api_.rigSetSplitVfo(rig_, RIG_VFO_CURR, RIG_SPLIT_ON, RIG_VFO_B)
                   : api_.rigSetSplitVfo(rig_, RIG_VFO_CURR, RIG_SPLIT_OFF, RIG_VFO_CURR);
    });
    if (!r.done()) return r;
    split_ = split;
  }
  DeviceResult r = command([&] { return api_.rigSetFreq(rig_, RIG_VFO_CURR, tuning.receiveHz); });
  if (!r.done() || !split) return r;
  return command([&] { return api_.rigSetSplitFreq(rig_, RIG_VFO_CURR, tuning.transmitHz); });
}

}  // namespace lunaplan::tracking

// track against Hamlib's real daemons: the test starts rotctld and rigctld with their dummy
// rotator and radio on free ports of 127.0.0.1 (nowhere else), runs both executables, and reads
// what they set back with rotctl and rigctl through Hamlib's network models. Every daemon the
// test starts is stopped by it, also when a test fails, and dies with the test process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

#include "sky/moonposition.h"
#include "support/tempdir.h"
#include "tracking/doppler.h"

namespace lunaplan {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kExecutables[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};

// 2026-12-20 03:00 UTC: the Moon stands low in the north-north-east of QX1AAA, so the dummy
// rotator, which turns about 6 degrees a second from 0,0, is there within seconds.
constexpr const char* kNow = "2026-12-20T03:00";
constexpr double kNowSeconds = 1797735600;
const sky::Station kOwn{-45.0, -120.0, 0};
const sky::Station kPartner{52.52, 13.40, 0};

void writeStations(const test::TempDir& dir) {
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA\r\n45.00 S\r\n120.00 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
            "\x1a");
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Starts a program with its output in files (or thrown away); it gets SIGKILL when the test
// process ends, whatever way it ends.
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& dir,
            const std::string& outPath = "/dev/null", const std::string& errPath = "/dev/null",
            const char* now = nullptr) {
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (now) setenv("LUNAPLAN_NOW", now, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Waits for the process to end, at most the given time; its exit code, or -1 when it had to
// be killed (it hung).
int finish(pid_t pid, std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A port of 127.0.0.1 that nothing listens on just now.
int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// A port of 127.0.0.1 where nothing answers for as long as it lives: bound, never listening,
// so no daemon started meanwhile by another test can take it.
class DeadPort {
 public:
  DeadPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~DeadPort() { close(fd_); }
  DeadPort(const DeadPort&) = delete;
  DeadPort& operator=(const DeadPort&) = delete;
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

// rotctld or rigctld with Hamlib's dummy device, listening on 127.0.0.1 only.
class Daemon {
 public:
  explicit Daemon(std::string program, std::vector<std::string> extra = {})
      : program_(std::move(program)), extra_(std::move(extra)) {
    for (int tries = 0; tries < 5 && pid_ < 0; ++tries) start(freePort());
    if (pid_ < 0) ADD_FAILURE() << program_ << " did not start";
  }
  ~Daemon() { stop(); }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  void stop() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    if (finish(pid_, std::chrono::seconds(5)) < 0) ADD_FAILURE() << program_ << " had to be killed";
    pid_ = -1;
  }
  // Starts it again on the same port; true when it listens.
  bool restart() {
    for (int tries = 0; tries < 50 && pid_ < 0; ++tries) {
      start(port_);
      if (pid_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return pid_ >= 0;
  }

 private:
  void start(int port) {
    port_ = port;
    std::vector<std::string> argv{
        program_, "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)};
    argv.insert(argv.end(), extra_.begin(), extra_.end());
    pid_t pid = spawn(argv, "/");
    auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return;  // it could not listen there
      if (accepts(port)) {
        pid_ = pid;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  std::string program_;
  std::vector<std::string> extra_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A hostile daemon on 127.0.0.1, run by a thread of the test: it answers one byte a second
// and never ends the line. Alone it does so for every line a client sends; in front of a real
// daemon it passes everything through but the lines that begin with one of the given
// commands, whose answer it drips instead.
class DrippingDaemon {
 public:
  explicit DrippingDaemon(std::optional<int> upstreamPort = std::nullopt,
                          std::vector<std::string> slowCommands = {})
      : upstreamPort_(upstreamPort), slow_(std::move(slowCommands)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(listen_, 8);
    if (pipe2(stop_, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    thread_ = std::thread([this] { serve(); });
  }
  ~DrippingDaemon() {
    char one = 1;
    EXPECT_EQ(write(stop_[1], &one, 1), 1);
    thread_.join();
    for (auto& [client, c] : connections_) {
      close(client);
      if (c.upstream >= 0) close(c.upstream);
    }
    close(listen_);
    close(stop_[0]);
    close(stop_[1]);
  }
  DrippingDaemon(const DrippingDaemon&) = delete;
  DrippingDaemon& operator=(const DrippingDaemon&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // How many answers it has begun to drip.
  int dripping() const { return dripping_.load(); }

 private:
  struct Connection {
    int upstream = -1;
    std::string line;   // what the client sent since its last line end
    bool drip = false;  // every answer from now on drips
    Clock::time_point nextByte;
  };

  void serve() {
    for (;;) {
      std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
      for (auto& [client, c] : connections_) {
        fds.push_back({client, POLLIN, 0});
        if (c.upstream >= 0) fds.push_back({c.upstream, POLLIN, 0});
      }
      poll(fds.data(), fds.size(), 100);
      if (fds[0].revents) return;
      if (fds[1].revents & POLLIN) accept();
      std::vector<int> ended;
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        for (auto& [client, c] : connections_) {
          if (fds[i].fd == client && !fromClient(client, c)) ended.push_back(client);
          if (fds[i].fd == c.upstream && !fromUpstream(client, c)) ended.push_back(client);
        }
      }
      for (auto& [client, c] : connections_) {
        if (c.drip && Clock::now() >= c.nextByte) {
          if (send(client, "1", 1, MSG_NOSIGNAL) != 1) ended.push_back(client);
          c.nextByte = Clock::now() + std::chrono::seconds(1);
        }
      }
      for (int client : ended) {
        auto at = connections_.find(client);
        if (at == connections_.end()) continue;
        if (at->second.upstream >= 0) close(at->second.upstream);
        close(client);
        connections_.erase(at);
      }
    }
  }

  void accept() {
    int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    Connection c;
    if (upstreamPort_) {
      c.upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(*upstreamPort_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(c.upstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(c.upstream);
        close(client);
        return;
      }
    }
    connections_[client] = c;
  }

  bool fromClient(int client, Connection& c) {
    char buffer[512];
    ssize_t n = read(client, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (char ch : std::string(buffer, static_cast<std::size_t>(n))) {
      c.line += ch;
      if (ch != '\n') continue;
      bool slow = !upstreamPort_;
      for (const std::string& command : slow_) slow = slow || c.line.rfind(command, 0) == 0;
      if (slow && !c.drip) {
        c.drip = true;
        c.nextByte = Clock::now();
        ++dripping_;
      }
      if (!c.drip && send(c.upstream, c.line.data(), c.line.size(), MSG_NOSIGNAL) < 0) {
        return false;
      }
      c.line.clear();
    }
    return true;
  }

  bool fromUpstream(int client, Connection& c) {
    char buffer[4096];
    ssize_t n = read(c.upstream, buffer, sizeof buffer);
    if (n <= 0) return false;
    if (!c.drip) send(client, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
    return true;
  }

  std::optional<int> upstreamPort_;
  std::vector<std::string> slow_;
  int listen_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::map<int, Connection> connections_;  // by the client's descriptor
  std::atomic<int> dripping_{0};
  std::thread thread_;
};

// Runs a Hamlib client (rotctl or rigctl) through its network model; its output lines.
std::vector<std::string> ask(const std::string& tool, const Daemon& d,
                             const std::vector<std::string>& commands) {
  test::TempDir tmp;
  std::vector<std::string> argv{tool, "-m", "2", "-r", d.address()};
  argv.insert(argv.end(), commands.begin(), commands.end());
  pid_t pid = spawn(argv, tmp.path(), (tmp.path() / "out").string());
  EXPECT_EQ(finish(pid, std::chrono::seconds(10)), 0) << tool;
  std::vector<std::string> lines;
  std::istringstream in(tmp.read("out"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Position {
  double az = NAN, el = NAN;
};

Position rotatorPosition(const Daemon& rotctld) {
  std::vector<std::string> lines = ask(ROTCTL, rotctld, {"p"});
  if (lines.size() < 2) return {};
  return {std::stod(lines[0]), std::stod(lines[1])};
}

// The dummy rotator turns toward its target in time: asks until it is there or stands still.
Position settledPosition(const Daemon& rotctld, const Position& target) {
  Position last = rotatorPosition(rotctld);
  auto end = Clock::now() + std::chrono::seconds(90);
  int still = 0;
  while (Clock::now() < end && still < 5) {
    if (std::fabs(last.az - target.az) < 0.011 && std::fabs(last.el - target.el) < 0.011) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Position now = rotatorPosition(rotctld);
    still = (now.az == last.az && now.el == last.el) ? still + 1 : 0;
    last = now;
  }
  return last;
}

struct Frequencies {
  double rx = 0, tx = 0;
  std::string split, txVfo;
};

Frequencies rigFrequencies(const Daemon& rigctld) {
  std::vector<std::string> lines = ask(RIGCTL, rigctld, {"f", "V", "VFOB", "f", "V", "VFOA", "s"});
  if (lines.size() < 4) return {};
  return {std::stod(lines[0]), std::stod(lines[1]), lines[2], lines[3]};
}

// The daemon may answer a read from its frequency cache for a moment after another client set
// the radio, so the read is repeated until the receive frequency is the one wanted (or the
// daemon keeps an older one for seconds, which the caller's check then shows).
Frequencies settledFrequencies(const Daemon& rigctld, double receiveHz) {
  Frequencies f = rigFrequencies(rigctld);
  auto end = Clock::now() + std::chrono::seconds(3);
  while (std::fabs(f.rx - receiveHz) > 1.0 && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    f = rigFrequencies(rigctld);
  }
  return f;
}

struct Outcome {
  int code = -1;
  std::string out, err;
  double seconds = 0;
};

Outcome track(const char* exe, const test::TempDir& dir, const std::vector<std::string>& args,
              const char* now = kNow) {
  test::TempDir capture;
  std::vector<std::string> argv{exe, "track"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto start = Clock::now();
  pid_t pid = spawn(argv, dir.path(), (capture.path() / "out").string(),
                    (capture.path() / "err").string(), now);
  Outcome o;
  o.code = finish(pid, std::chrono::seconds(30));
  o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  o.out = capture.read("out");
  o.err = capture.read("err");
  return o;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TrackDaemons, OnceSetsThePreciseMoonAndTheDopplerShiftedFrequencies) {
  test::TempDir dir;
  writeStations(dir);
  Daemon rotctld(ROTCTLD), rigctld(RIGCTLD);
  sky::MoonPosition own = sky::moonPosition(sky::UtcInstant{kNowSeconds}, kOwn);
  sky::MoonPosition partner = sky::moonPosition(sky::UtcInstant{kNowSeconds}, kPartner);
  // Where an independent ephemeris puts the Moon (geocentric, less the parallax of 0.85
  // degrees at this elevation): the stations' signs are the right way round.
  EXPECT_NEAR(own.azimuthDeg, 16.8, 0.5);
  EXPECT_NEAR(own.elevationDeg, 25.35, 0.5);
  tracking::Tuning want = tracking::tuneFor(tracking::DopplerMode::kFull, 1296.1e6, own.rangeRateMs,
                                            partner.rangeRateMs);
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    Outcome o = track(exe, dir,
                      {"QX1AAA", "QX2BBB", "--rotator", rotctld.address(), "--rig",
                       rigctld.address(), "--freq", "1296.1", "--once"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // The mode and what the partner must do, then the one update with the shifts in hertz.
    EXPECT_EQ(countOf(o.out, "\n"), 2) << o.out;
    EXPECT_EQ(o.out.rfind("Doppler full: this station corrects the whole path both ways; QX2BBB "
                          "must not correct at all and stays on 1296.1 MHz (--doppler off)\n"
                          "2026-12-20 03:00:00  Moon az ",
                          0),
              0u)
        << o.out;
    EXPECT_NE(o.out.find("  partner el -2."), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(" MHz (rx -"), std::string::npos) << o.out;
    Position p = settledPosition(rotctld, {own.azimuthDeg, own.elevationDeg});
    EXPECT_NEAR(p.az, own.azimuthDeg, 0.011);
    EXPECT_NEAR(p.el, own.elevationDeg, 0.011);
    Frequencies f = settledFrequencies(rigctld, want.receiveHz);
    EXPECT_NEAR(f.rx, want.receiveHz, 1.0);
    EXPECT_NEAR(f.tx, want.transmitHz, 1.0);
    EXPECT_EQ(f.split, "1");
    EXPECT_EQ(f.txVfo, "VFOB");
  }
  // The Moon mode corrects the own leg only, both ways.
  Outcome moon = track(LUNAPLAN_EXE, dir,
                       {"QX1AAA", "QX2BBB", "--rig", rigctld.address(), "--freq", "10368.1",
                        "--doppler", "moon", "--once"});
  EXPECT_EQ(moon.code, 0) << moon.err;
  EXPECT_EQ(moon.out.rfind("Doppler moon: ", 0), 0u) << moon.out;
  const double leg = tracking::oneWayDopplerHz(10368.1e6, own.rangeRateMs);
  Frequencies m = settledFrequencies(rigctld, 10368.1e6 + leg);
  EXPECT_NEAR(m.rx, 10368.1e6 + leg, 1.0);
  EXPECT_NEAR(m.tx, 10368.1e6 - leg, 1.0);
  // The echo mode listens on the own echo and sends on the frequency itself.
  Outcome o = track(LUNAPLAN_EXE, dir,
                    {"QX1AAA", "--rig", rigctld.address(), "--freq", "432.065", "--once"});
  EXPECT_EQ(o.code, 0) << o.err;
  const double echoHz = 432.065e6 + tracking::echoDopplerHz(432.065e6, own.rangeRateMs);
  Frequencies f = settledFrequencies(rigctld, echoHz);
  EXPECT_NEAR(f.rx, echoHz, 1.0);
  EXPECT_NEAR(f.tx, 432.065e6, 1.0);
}

TEST(TrackDaemons, ADaemonStoppedFailsFastWithOnce) {
  test::TempDir dir;
  writeStations(dir);
  Daemon rotctld(ROTCTLD), rigctld(RIGCTLD);
  std::string nowhere = rigctld.address();
  rigctld.stop();
  Outcome o = track(LUNAPLAN_EXE, dir,
                    {"QX1AAA", "--rotator", rotctld.address(), "--rig", nowhere, "--freq", "1296",
                     "--doppler", "off", "--once"});
  EXPECT_EQ(o.code, 1);
  EXPECT_LT(o.seconds, 10);
  EXPECT_EQ(countOf(o.err, "\n"), 1) << o.err;
  EXPECT_NE(o.err.find("lunaplan: 2026-12-20 03:00:00  rig " + nowhere +
                       " could not tune rx 1296.000000 tx 1296.000000 MHz: Connection refused"),
            std::string::npos)
      << o.err;
  // The rotator was set all the same.
  EXPECT_NE(o.out.find("rotator az"), std::string::npos) << o.out;
}

// Waits until the file holds the text at least `count` times.
bool waitForText(const std::filesystem::path& file, const std::string& text, int count,
                 std::chrono::seconds limit) {
  auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (countOf(slurp(file), text) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(TrackDaemons, TheRotatorDaemonStoppedInTheMiddleIsTriedAgainUntilItIsBack) {
  test::TempDir dir, capture;
  writeStations(dir);
  Daemon rotctld(ROTCTLD), rigctld(RIGCTLD);
  std::filesystem::path out = capture.path() / "out", err = capture.path() / "err";
  // A step of 0: a move every second, so the loss shows at once.
  pid_t pid = spawn({LUNAPLAN_EXE, "track", "QX1AAA", "--rotator", rotctld.address(), "--rig",
                     rigctld.address(), "--freq", "1296", "--step", "0"},
                    dir.path(), out.string(), err.string(), kNow);
  struct Ender {
    pid_t pid;
    ~Ender() {
      if (pid > 0) finish(pid, std::chrono::milliseconds(0));
    }
  } ender{pid};
  ASSERT_TRUE(waitForText(out, "rotator az", 2, std::chrono::seconds(10))) << slurp(out);
  rotctld.stop();
  ASSERT_TRUE(waitForText(err, "; next try in 2 s", 1, std::chrono::seconds(10))) << slurp(err);
  std::string lost = slurp(err);
  EXPECT_NE(lost.find("rotator " + rotctld.address() + " could not go to az "), std::string::npos)
      << lost;
  EXPECT_NE(lost.find("; next try in 1 s"), std::string::npos) << lost;
  int movesBefore = countOf(slurp(out), "rotator az");
  ASSERT_TRUE(rotctld.restart());
  ASSERT_TRUE(waitForText(out, "rotator az", movesBefore + 1, std::chrono::seconds(15)))
      << slurp(err);
  // The radio was tuned at the start and is still reached.
  EXPECT_NE(slurp(out).find("rig rx "), std::string::npos);
  kill(pid, SIGTERM);
  int code = finish(pid, std::chrono::seconds(10));
  ender.pid = -1;
  EXPECT_EQ(code, 0) << slurp(err);
}

TEST(TrackDaemons, BelowTheMinimumElevationTheRotatorHoldsOrParks) {
  test::TempDir dir;
  writeStations(dir);
  Daemon rotctld(ROTCTLD);
  // The Moon stands at 26 degrees, below a minimum of 80: without a park position nothing is
  // sent and the dummy stays at its start.
  Outcome hold = track(LUNAPLAN_EXE, dir,
                       {"QX1AAA", "--rotator", rotctld.address(), "--min-el", "80", "--once"});
  EXPECT_EQ(hold.code, 0) << hold.err;
  EXPECT_NE(hold.out.find("rotator holds (Moon below 80.0)"), std::string::npos) << hold.out;
  Position p = rotatorPosition(rotctld);
  EXPECT_EQ(p.az, 0);
  EXPECT_EQ(p.el, 0);
  Outcome park = track(
      LUNAPLAN_EXE, dir,
      {"QX1AAA", "--rotator", rotctld.address(), "--min-el", "80", "--park", "12,5", "--once"});
  EXPECT_EQ(park.code, 0) << park.err;
  EXPECT_NE(park.out.find("rotator park az 12.00 el 5.00 (Moon below 80.0)"), std::string::npos)
      << park.out;
  p = settledPosition(rotctld, {12, 5});
  EXPECT_NEAR(p.az, 12, 0.011);
  EXPECT_NEAR(p.el, 5, 0.011);
}

TEST(TrackDaemons, CtrlCEndsARunThatWaitsToTryAgain) {
  test::TempDir dir, capture;
  writeStations(dir);
  std::filesystem::path out = capture.path() / "out", err = capture.path() / "err";
  DeadPort dead;
  std::string nowhere = dead.address();
  pid_t pid = spawn({LUNAPLAN87_EXE, "track", "QX1AAA", "--rotator", nowhere}, dir.path(),
                    out.string(), err.string(), kNow);
  bool waiting = waitForText(err, "; next try in 4 s", 1, std::chrono::seconds(10));
  kill(pid, SIGINT);
  auto start = Clock::now();
  EXPECT_EQ(finish(pid, std::chrono::seconds(10)), 0) << slurp(err);
  EXPECT_TRUE(waiting) << slurp(err);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2);
  EXPECT_EQ(slurp(out), "");
}

// A daemon that drips its answer, a byte a second with no line end, keeps no command longer
// than 3 s: neither while the connection is opened nor under a command once it is open.
TEST(TrackDaemons, ADaemonThatDripsItsAnswerIsGivenUpAfterThreeSeconds) {
  test::TempDir dir;
  writeStations(dir);
  {
    DrippingDaemon drip;
    Outcome o = track(LUNAPLAN_EXE, dir, {"QX1AAA", "--rotator", drip.address(), "--once"});
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_LT(o.seconds, 8);
    EXPECT_EQ(o.err, "lunaplan: 2026-12-20 03:00:00  rotator " + drip.address() +
                         " could not go to az 17.13 el 25.07: no whole answer within 3 s\n");
  }
  Daemon rotctld(ROTCTLD), rigctld(RIGCTLD);
  DrippingDaemon slowRotator(rotctld.port(), {"P "}), slowRig(rigctld.port(), {"F ", "S ", "I "});
  Outcome o = track(LUNAPLAN87_EXE, dir,
                    {"QX1AAA", "--rotator", slowRotator.address(), "--rig", slowRig.address(),
                     "--freq", "1296", "--doppler", "off", "--once"});
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_LT(o.seconds, 12);
  EXPECT_EQ(slowRotator.dripping(), 1);
  EXPECT_EQ(slowRig.dripping(), 1);
  EXPECT_EQ(countOf(o.err, ": no whole answer within 3 s\n"), 2) << o.err;
  EXPECT_NE(o.err.find("rig " + slowRig.address() + " could not tune rx 1296.000000"),
            std::string::npos)
      << o.err;
}

// SIGINT or SIGTERM in the middle of a command whose answer drips ends the run at once, with
// exit 0 and no word about the command cut short.
TEST(TrackDaemons, ASignalEndsTheRunInTheMiddleOfADrippingAnswer) {
  test::TempDir dir;
  writeStations(dir);
  Daemon rotctld(ROTCTLD);
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // SIGINT under a command on an open connection, SIGTERM while the connection is opened.
    std::optional<DrippingDaemon> drip;
    if (signal == SIGINT) {
      drip.emplace(rotctld.port(), std::vector<std::string>{"P "});
    } else {
      drip.emplace();
    }
    test::TempDir capture;
    std::filesystem::path out = capture.path() / "out", err = capture.path() / "err";
    pid_t pid = spawn({LUNAPLAN_EXE, "track", "QX1AAA", "--rotator", drip->address()}, dir.path(),
                      out.string(), err.string(), kNow);
    auto end = Clock::now() + std::chrono::seconds(10);
    while (drip->dripping() == 0 && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(drip->dripping(), 1) << slurp(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // two bytes of the answer
    kill(pid, signal);
    auto start = Clock::now();
    EXPECT_EQ(finish(pid, std::chrono::seconds(30)), 0) << slurp(err);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
    EXPECT_EQ(slurp(err), "");
    EXPECT_EQ(slurp(out), "");
  }
  // The rotator was left as it was: the move never reached its daemon.
  Position p = rotatorPosition(rotctld);
  EXPECT_EQ(p.az, 0);
  EXPECT_EQ(p.el, 0);
}

// A rotator that counts its azimuth from -180 to 180 gets the Moon in that range: at 04:30
// the Moon stands at 354 degrees, which that rotator calls -6.
TEST(TrackDaemons, ARotatorOfMinus180To180GetsTheMoonInItsOwnRange) {
  test::TempDir dir;
  writeStations(dir);
  Daemon rotctld(ROTCTLD, {"-C", "min_az=-180,max_az=180"});
  Outcome o = track(LUNAPLAN_EXE, dir, {"QX1AAA", "--rotator", rotctld.address(), "--once"},
                    "2026-12-20T04:30");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("Moon az 354.00 el 26.25  rotator az 354.00 el 26.25"), std::string::npos)
      << o.out;
  Position p = settledPosition(rotctld, {-6.0, 26.25});
  EXPECT_NEAR(p.az, -6.0, 0.011);
}

TEST(TrackDaemons, StationsComeFromTheStationFile) {
  test::TempDir dir;
  Outcome none = track(LUNAPLAN_EXE, dir, {"QX1AAA", "--rotator", "127.0.0.1:1", "--once"});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "lunaplan: no EME.PCH here: it holds the stations' locations\n");
  writeStations(dir);
  Outcome unknown =
      track(LUNAPLAN_EXE, dir, {"QX1AAA", "qx9zzz", "--rotator", "127.0.0.1:1", "--once"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, "lunaplan: QX9ZZZ has no location in EME.PCH\n");
  // A hand-written record that is no location steers no dish.
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA\r\n41.71 N\r\n72.73 W\r\nQX7NOL\r\n-37.82\r\n144.96 E\r\n\x1a");
  Outcome broken =
      track(LUNAPLAN_EXE, dir, {"QX1AAA", "QX7NOL", "--rotator", "127.0.0.1:1", "--once"});
  EXPECT_EQ(broken.code, 1);
  EXPECT_EQ(broken.err,
            "lunaplan: QX7NOL not usable: EME.PCH line 8: the latitude \"-37.82\" is not degrees "
            "and N or S\n");
  EXPECT_EQ(broken.out, "");
  Outcome wrong = track(LUNAPLAN87_EXE, dir, {"QX1AAA", "--rotator", "h", "--step", "x"});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.err,
            "lunaplan87: --step needs a number of degrees from 0 to 90, not \"x\" (see lunaplan87 "
            "track --help)\n");
  EXPECT_EQ(none.out + unknown.out + wrong.out, "");
}

}  // namespace
}  // namespace lunaplan

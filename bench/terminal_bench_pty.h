// A program started on a pseudo-terminal of 80 x 25 of its own, its output read into the
// terminal model of the tests, optionally at the pace of a slow line.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/terminalmodel.h"

extern char** environ;

namespace lunaplan::bench {

using Clock = std::chrono::steady_clock;

// The demo book in a fresh directory.
inline std::filesystem::path demoBook(const std::string& tag) {
  namespace fs = std::filesystem;
  fs::path dir =
      fs::temp_directory_path() / ("lunaplan-bench-" + tag + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* name : {"SCHED.LPD", "INDEX.LPD", "EME.PCH"}) {
    fs::copy_file(fs::path(LUNAPLAN_SOURCE_DIR) / "demo" / name, dir / name,
                  fs::copy_options::overwrite_existing);
  }
  return dir;
}

class PtyProcess {
 public:
  // Starts the program in the directory with TERM=xterm-256color in a UTF-8 locale; with a
  // speed the line says so (the reader below keeps its pace).
  PtyProcess(const std::string& program, const std::filesystem::path& dir, speed_t speed = 0)
      : started_(Clock::now()) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    const std::string slaveName = ptsname(master_);
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    struct winsize size = {25, 80, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    if (speed != 0) {
      struct termios modes;
      tcgetattr(slave, &modes);
      cfsetispeed(&modes, speed);
      cfsetospeed(&modes, speed);
      tcsetattr(slave, TCSANOW, &modes);
    }
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                    "HOME=" + dir.string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_adddup2(&actions, slave, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, slave);
    posix_spawn_file_actions_addclose(&actions, master_);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    started_ = Clock::now();
    int err = posix_spawn(&pid_, path.c_str(), &actions, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(slave);
    if (err != 0) throw std::runtime_error("cannot start " + program);
  }

  ~PtyProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  // Reads what the program writes into the model until done() says so; at most
  // bytesPerSecond bytes a second when that is given. Returns the time since the start.
  template <class Done>
  Clock::duration readUntil(test::TerminalModel& model, Done done, int bytesPerSecond = 0,
                            std::chrono::seconds limit = std::chrono::seconds(20)) {
    char buf[4096];
    while (!done()) {
      const Clock::time_point now = Clock::now();
      if (now - started_ > limit) throw std::runtime_error("the screen never came");
      std::size_t want = sizeof buf;
      if (bytesPerSecond > 0) {
        double since = std::chrono::duration<double>(now - paceStart_).count();
        double allowed = since * bytesPerSecond - static_cast<double>(paced_);
        if (allowed < 1) {
          struct timespec pause = {0, 1000000};
          nanosleep(&pause, nullptr);
          continue;
        }
        want = std::min(want, static_cast<std::size_t>(allowed));
      }
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      ssize_t n = read(master_, buf, want);
      if (n <= 0) throw std::runtime_error("the terminal closed");
      paced_ += static_cast<std::size_t>(n);
      model.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    return Clock::now() - started_;
  }

  // The pace of a slow line counts from here.
  void startPace() {
    paceStart_ = Clock::now();
    paced_ = 0;
  }

  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write");
  }

  // Ends the program and returns its peak resident memory in kilobytes (VmHWM: that of the
  // program itself, not of the benchmark it was spawned from).
  long endAndPeakKb() {
    long kb = -1;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) kb = std::stol(line.substr(6));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return kb;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  Clock::time_point paceStart_ = Clock::now();
  std::size_t paced_ = 0;
};

}  // namespace lunaplan::bench

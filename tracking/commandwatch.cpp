#include "tracking/commandwatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lunaplan::tracking {

namespace {

// How often a cut socket is looked at again: the call may have opened a new one meanwhile
// (a connection being opened gets its descriptor only once it is made).
constexpr int kRecutMs = 50;

void shutDown(int fd) {
  struct stat st {};
  if (fd > STDERR_FILENO && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) {
    ::shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

CommandWatch::CommandWatch(std::chrono::milliseconds limit, std::function<int()> socket)
    : socket_(std::move(socket)) {
  done_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  signals_ = signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
  auto end = std::chrono::steady_clock::now() + limit;
  if (done_ >= 0) thread_ = std::thread([this, end] { watch(end); });
}

CommandWatch::~CommandWatch() {
  finish();
  if (done_ >= 0) ::close(done_);
  if (signals_ >= 0) ::close(signals_);
}

CommandWatch::Cut CommandWatch::finish() {
  if (finished_) return cut_;
  finished_ = true;
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    while (::write(done_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  return cut_;
}

// Runs on the watch's thread until the exchange is over. The signal is only looked at, never
// taken: it stays waiting for the run's clock.
void CommandWatch::watch(std::chrono::steady_clock::time_point end) {
  for (;;) {
    pollfd p[2] = {{done_, POLLIN, 0}, {signals_, POLLIN, 0}};
    int timeoutMs = kRecutMs;
    if (cut_ == Cut::kNone) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      end - std::chrono::steady_clock::now())
                      .count();
      timeoutMs = left > 0 ? static_cast<int>(left) + 1 : 0;
    }
    // Once cut, only the end of the exchange is waited for: the signal stays readable.
    nfds_t count = cut_ == Cut::kNone && signals_ >= 0 ? 2 : 1;
    int n = poll(p, count, timeoutMs);
    if (n < 0 && errno != EINTR) return;
    if (n > 0 && (p[0].revents & POLLIN)) return;
    if (cut_ == Cut::kNone) {
      if (n > 0 && (p[1].revents & POLLIN)) {
        cut_ = Cut::kStopped;
      } else if (std::chrono::steady_clock::now() >= end) {
        cut_ = Cut::kTimeUp;
      } else {
        continue;
      }
    }
    shutDown(socket_());
  }
}

}  // namespace lunaplan::tracking

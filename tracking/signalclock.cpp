#include "tracking/signalclock.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>

namespace lunaplan::tracking {

namespace {

double realtimeS() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace

SignalClock::SignalClock(std::optional<UtcSeconds> fixedStart) {
  sigemptyset(&ending_);
  sigaddset(&ending_, SIGINT);
  sigaddset(&ending_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending_, &before_);
  signals_ = signalfd(-1, &ending_, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fixedStart) offsetS_ = static_cast<double>(*fixedStart) - std::floor(realtimeS());
}

SignalClock::~SignalClock() {
  // A signal that is waiting ends the run, and is taken here, so that letting the signals
  // through again does not kill the program on its way out.
  timespec none{};
  while (sigtimedwait(&ending_, nullptr, &none) > 0) {
  }
  if (signals_ >= 0) ::close(signals_);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

double SignalClock::preciseNow() const {
  return realtimeS() + offsetS_;
}

UtcSeconds SignalClock::now() {
  return static_cast<UtcSeconds>(std::floor(preciseNow()));
}

bool SignalClock::signalWithin(double seconds) {
  if (signals_ < 0) {
    // Without a signalfd the signal is taken, and the run remembers it.
    timespec ts{};
    ts.tv_sec = static_cast<std::time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    return sigtimedwait(&ending_, nullptr, &ts) > 0;
  }
  pollfd p{signals_, POLLIN, 0};
  int ms = static_cast<int>(std::ceil(seconds * 1000));
  return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

bool SignalClock::waitUntil(UtcSeconds when) {
  while (!stop_) {
    double left = static_cast<double>(when) - preciseNow();
    if (left <= 0) return true;
    if (signalWithin(left)) stop_ = true;
  }
  return false;
}

bool SignalClock::stopRequested() {
  if (!stop_ && signalWithin(0)) stop_ = true;
  return stop_;
}

}  // namespace lunaplan::tracking

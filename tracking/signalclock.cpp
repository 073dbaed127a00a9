#include "tracking/signalclock.h"

#include <pthread.h>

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
  if (fixedStart) offsetS_ = static_cast<double>(*fixedStart) - std::floor(realtimeS());
}

SignalClock::~SignalClock() {
  // A signal that came after the last look ends the run all the same: it is taken here, so
  // that letting the signals through again does not kill the program on its way out.
  timespec none{};
  while (sigtimedwait(&ending_, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

double SignalClock::preciseNow() const {
  return realtimeS() + offsetS_;
}

UtcSeconds SignalClock::now() {
  return static_cast<UtcSeconds>(std::floor(preciseNow()));
}

bool SignalClock::waitUntil(UtcSeconds when) {
  while (!stop_) {
    double left = static_cast<double>(when) - preciseNow();
    if (left <= 0) return true;
    timespec ts{};
    ts.tv_sec = static_cast<std::time_t>(left);
    ts.tv_nsec = static_cast<long>((left - static_cast<double>(ts.tv_sec)) * 1e9);
    if (sigtimedwait(&ending_, nullptr, &ts) > 0) stop_ = true;
  }
  return false;
}

bool SignalClock::stopRequested() {
  timespec none{};
  if (!stop_ && sigtimedwait(&ending_, nullptr, &none) > 0) stop_ = true;
  return stop_;
}

}  // namespace lunaplan::tracking

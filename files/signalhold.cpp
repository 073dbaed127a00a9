/*
 * Blocks the terminating signals while at least one SignalHold is held, using a shared count and
 * one saved mask.
 */
#include "files/signalhold.h"

#include <signal.h>

#include <initializer_list>

namespace lunaplan {

namespace {

int gDepth = 0;
sigset_t gSaved;

sigset_t terminating() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&set, sig);
  return set;
}

}  // namespace

SignalHold& SignalHold::operator=(SignalHold&& o) noexcept {
  if (this != &o) {
    release();
    // The hold only changes owner, so gDepth stays as it is.
    held_ = o.held_;
    o.held_ = false;
  }
  return *this;
}

void SignalHold::hold() {
  if (held_) return;
  held_ = true;
  // Only the outermost hold saves the mask: an inner one would save the signals as blocked, and
  // the last release would leave them so.
  if (gDepth++ > 0) return;
  sigset_t set = terminating();
  sigprocmask(SIG_BLOCK, &set, &gSaved);
}

void SignalHold::release() {
  if (!held_) return;
  held_ = false;
  if (--gDepth > 0) return;
  // A signal that came while held is delivered before this call returns.
  sigprocmask(SIG_SETMASK, &gSaved, nullptr);
}

bool SignalHold::active() {
  return gDepth > 0;
}

void ignoreFileSizeSignal() {
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace lunaplan

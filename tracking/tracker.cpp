#include "tracking/tracker.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "dates/utctext.h"
#include "numbers/fixedtext.h"

namespace lunaplan::tracking {

namespace {

// A device's way back after a failure: the next try not before nextTry, the pause doubled
// after every failure up to a minute, and back to one second after a success.
struct Retry {
  UtcSeconds nextTry = std::numeric_limits<UtcSeconds>::min();
  int pauseS = 1;
};

struct RotatorState {
  std::optional<Pointing> lastMove;  // the Moon's position at the last move to it
  bool parked = false;
  bool holdNoted = false;
  Retry retry;
};

struct RigState {
  std::optional<UtcSeconds> tunedMinute;  // the minute of the last tuning that was done
  Retry retry;
};

// At least one decimal, and as many as the value has (up to six): "0.0", "-2.25".
std::string shortDegrees(double value) {
  std::string text = fixedText(value, 6);
  while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  return text;
}

// A frequency offset in whole hertz with its sign: "+216 Hz", "-1297 Hz", "0 Hz".
std::string hertz(double offsetHz) {
  return fixedText(offsetHz, 0, true) + " Hz";
}

std::string position(const Pointing& p) {
  return "az " + fixedText(p.azimuthDeg, 2) + " el " + fixedText(p.elevationDeg, 2);
}

class Loop {
 public:
  Loop(const TrackPlan& plan, const TrackDevices& devices, const MoonAt& moon, TrackClock& clock,
       const TrackOutput& output)
      : plan_(plan), devices_(devices), moon_(moon), clock_(clock), output_(output) {}

  int run() {
    UtcSeconds start = clock_.now();
    std::optional<UtcSeconds> end;
    if (!plan_.once && plan_.durationMinutes) end = start + 60 * UtcSeconds{*plan_.durationMinutes};
    for (UtcSeconds t = start;; t = std::max(t + 1, clock_.now())) {
      if (clock_.stopRequested()) return 0;
      // A run that tried and never got a command done has failed.
      if (end && t >= *end) return failed_ && !anyDone_ ? 1 : 0;
      bool allowed = !plan_.moveAtSecond || secondOfMinute(t) == *plan_.moveAtSecond;
      if (allowed || !plan_.once) {
        if (!update(t, allowed)) return 0;
        if (plan_.once) return failed_ ? 1 : 0;
      }
      if (!clock_.waitUntil(t + 1)) return 0;
    }
  }

 private:
  // One look at the Moon and whatever commands are due; false when the run is to end.
  bool update(UtcSeconds t, bool allowed) {
    MoonView own = moon_(plan_.own, t);
    Pointing moon{own.azimuthDeg, own.elevationDeg};
    std::string actions;
    bool goOn = !devices_.rotator || steerRotator(t, allowed, moon, actions);
    if (goOn && devices_.rig && plan_.frequencyHz) goOn = tuneRig(t, allowed, own, actions);
    if (!actions.empty()) {
      std::string partner;
      if (plan_.partner) {
        partner = "  partner el " + fixedText(moon_(*plan_.partner, t).elevationDeg, 2);
      }
      output_.status(secondText(t) + "  Moon " + position(moon) + partner + actions);
    }
    return goOn;
  }

  bool steerRotator(UtcSeconds t, bool allowed, const Pointing& moon, std::string& actions) {
    RotatorState& s = rotator_;
    // The lowest the Moon may stand here: the larger of the mask and the fixed minimum.
    const double mask = plan_.horizon.empty() ? -90 : plan_.horizon.elevationAt(moon.azimuthDeg);
    const bool behindMask = mask > plan_.minElevationDeg;
    std::string low = behindMask ? "(Moon behind the horizon mask)"
                                 : "(Moon below " + shortDegrees(plan_.minElevationDeg) + ")";
    bool high = moon.elevationDeg >= std::max(mask, plan_.minElevationDeg);
    std::optional<Pointing> target;
    if (high) {
      s.holdNoted = false;
      if (!s.lastMove || separationDeg(*s.lastMove, moon) > plan_.stepDeg) target = moon;
    } else if (plan_.park) {
      if (!s.parked) target = *plan_.park;
    } else if (!s.holdNoted) {
      s.holdNoted = true;
      actions += "  rotator holds " + low;
    }
    if (!target || !allowed || t < s.retry.nextTry) return true;
    if (clock_.stopRequested()) return false;
    DeviceResult r = devices_.rotator->point(target->azimuthDeg, target->elevationDeg);
    // A signal that cut the command short ends the run without a word about the command.
    if (!r.done() && clock_.stopRequested()) return false;
    if (!r.done()) {
      const char* what = r.kind == DeviceResult::Kind::kRefused ? " refused " : " could not go to ";
      fail(t, s.retry,
           "rotator " + devices_.rotator->where() + what + position(*target) + ": " + r.detail);
      return true;
    }
    s.retry = Retry{};
    anyDone_ = true;
    s.parked = !high;
    if (high) {
      s.lastMove = moon;
      actions += "  rotator " + position(moon);
    } else {
      s.lastMove.reset();
      actions += "  rotator park " + position(*target) + " " + low;
    }
    return true;
  }

  bool tuneRig(UtcSeconds t, bool allowed, const MoonView& own, std::string& actions) {
    RigState& s = rig_;
    UtcMinute minute = utcMinuteOf(t);
    bool due = plan_.doppler == DopplerMode::kOff ? !s.tunedMinute : s.tunedMinute != minute;
    if (!due || !allowed || t < s.retry.nextTry) return true;
    double partnerRate = 0;
    if (plan_.doppler == DopplerMode::kFull && plan_.partner) {
      partnerRate = moon_(*plan_.partner, t).rangeRateMs;
    }
    const double f = *plan_.frequencyHz;
    Tuning tuning = tuneFor(plan_.doppler, f, own.rangeRateMs, partnerRate);
    tuning.receiveHz = std::round(tuning.receiveHz);
    tuning.transmitHz = std::round(tuning.transmitHz);
    std::string text = "rx " + fixedText(tuning.receiveHz / 1e6, 6) + " tx " +
                       fixedText(tuning.transmitHz / 1e6, 6) + " MHz";
    if (clock_.stopRequested()) return false;
    DeviceResult r = devices_.rig->tune(tuning);
    if (!r.done() && clock_.stopRequested()) return false;
    if (!r.done()) {
      const char* what = r.kind == DeviceResult::Kind::kRefused ? " refused " : " could not tune ";
      fail(t, s.retry, "rig " + devices_.rig->where() + what + text + ": " + r.detail);
      return true;
    }
    s.retry = Retry{};
    anyDone_ = true;
    s.tunedMinute = minute;
    actions += "  rig " + text;
    if (plan_.doppler != DopplerMode::kOff) {
      actions +=
          " (rx " + hertz(tuning.receiveHz - f) + ", tx " + hertz(tuning.transmitHz - f) + ")";
    }
    return true;
  }

  // The first second at or after t at which commands may go out.
  UtcSeconds firstAllowed(UtcSeconds t) const {
    if (!plan_.moveAtSecond) return t;
    UtcSeconds minute = 60 * utcMinuteOf(t);
    UtcSeconds at = minute + *plan_.moveAtSecond;
    return at >= t ? at : at + 60;
  }

  void fail(UtcSeconds t, Retry& retry, const std::string& message) {
    failed_ = true;
    if (plan_.once) {
      output_.problem(secondText(t) + "  " + message);
      return;
    }
    // The pause counts from the end of the failed command, which a slow daemon may have kept
    // for seconds; under --move-at the try waits for the next allowed second after it.
    UtcSeconds failedAt = std::max(t, clock_.now());
    retry.nextTry = firstAllowed(failedAt + retry.pauseS);
    std::string next = "; next try in " + std::to_string(retry.nextTry - failedAt) + " s";
    if (plan_.moveAtSecond) next += ", at " + secondText(retry.nextTry).substr(11);
    output_.problem(secondText(t) + "  " + message + next);
    retry.pauseS = std::min(2 * retry.pauseS, kLongestPauseS);
  }

  const TrackPlan& plan_;
  const TrackDevices& devices_;
  const MoonAt& moon_;
  TrackClock& clock_;
  const TrackOutput& output_;
  RotatorState rotator_;
  RigState rig_;
  bool failed_ = false;   // a command failed
  bool anyDone_ = false;  // a command was done
};

}  // namespace

double separationDeg(const Pointing& a, const Pointing& b) {
  // Azimuth and elevation as a longitude and a latitude: the angle between two directions
  // does not depend on which way the longitude is counted.
  return eraSeps(a.azimuthDeg * ERFA_DD2R, a.elevationDeg * ERFA_DD2R, b.azimuthDeg * ERFA_DD2R,
                 b.elevationDeg * ERFA_DD2R) *
         ERFA_DR2D;
}

int runTracking(const TrackPlan& plan, const TrackDevices& devices, const MoonAt& moon,
                TrackClock& clock, const TrackOutput& output) {
  return Loop(plan, devices, moon, clock, output).run();
}

}  // namespace lunaplan::tracking

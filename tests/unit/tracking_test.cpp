// The tracking loop with its clock, its Moon and its devices made up by the test: an hour of
// tracking runs in no time, and every command lands at a known second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "tracking/doppler.h"
#include "tracking/dopplernotice.h"
#include "tracking/hamlibdevices.h"
#include "tracking/tracker.h"

namespace lunaplan::tracking {
namespace {

constexpr UtcSeconds kStart = 1797735600;  // 2026-12-20 03:00:00 UTC, second 0 of a minute

class FakeClock : public TrackClock {
 public:
  UtcSeconds t = kStart;
  std::optional<UtcSeconds> stopAt;  // a signal comes at this instant
  int waits = 0;

  UtcSeconds now() override { return t; }
  bool waitUntil(UtcSeconds when) override {
    ++waits;
    if (stopAt && when >= *stopAt) {
      t = *stopAt;
      return false;
    }
    t = when;
    return true;
  }
  bool stopRequested() override { return stopAt && t >= *stopAt; }
};

struct Command {
  UtcSeconds t;
  double a, b;  // azimuth and elevation, or receive and transmit frequency
};

// Fails while the predicate holds for the instant of the command.
using Outage = std::function<std::optional<DeviceResult>(UtcSeconds)>;

class FakeRotator : public Rotator {
 public:
  explicit FakeRotator(const FakeClock& c) : clock(c) {}
  const FakeClock& clock;
  Outage outage;
  std::vector<Command> done;
  std::vector<UtcSeconds> tries;

  std::string where() const override { return "127.0.0.1:4533"; }
  DeviceResult point(double az, double el) override {
    tries.push_back(clock.t);
    if (outage) {
      if (std::optional<DeviceResult> r = outage(clock.t)) return *r;
    }
    done.push_back({clock.t, az, el});
    return {};
  }
};

class FakeRig : public Rig {
 public:
  explicit FakeRig(const FakeClock& c) : clock(c) {}
  const FakeClock& clock;
  Outage outage;
  std::vector<Command> done;

  std::string where() const override { return "127.0.0.1:4532"; }
  DeviceResult tune(const Tuning& tuning) override {
    if (outage) {
      if (std::optional<DeviceResult> r = outage(clock.t)) return *r;
    }
    done.push_back({clock.t, tuning.receiveHz, tuning.transmitHz});
    return {};
  }
};

// A Moon that climbs 0.0099 degrees a second (0.594 a minute) at a fixed azimuth, receding at
// a range rate that grows with time; the partner sees it approach at half that rate.
MoonView climbingMoon(const Site& site, UtcSeconds t) {
  double s = static_cast<double>(t - kStart);
  double rate = 100 + 0.1 * s;
  return {150, 10 + 0.0099 * s, site.latitudeDeg < 0 ? -rate / 2 : rate};
}

const Site kOwn{41.7, -72.7, 0};
const Site kPartner{-33.9, 18.4, 0};

struct Session {
  FakeClock clock;
  FakeRotator rotator{clock};
  FakeRig rig{clock};
  std::vector<std::string> status, problems;
  MoonAt moon = climbingMoon;
  int code = -1;

  TrackPlan plan() const {
    TrackPlan p;
    p.own = kOwn;
    p.partner = kPartner;
    p.frequencyHz = 1296e6;
    p.doppler = DopplerMode::kFull;
    p.durationMinutes = 60;
    return p;
  }
  void go(const TrackPlan& p, bool withRotator = true, bool withRig = true) {
    TrackOutput out;
    out.status = [this](const std::string& l) { status.push_back(l); };
    out.problem = [this](const std::string& l) { problems.push_back(l); };
    TrackDevices devices{withRotator ? &rotator : nullptr, withRig ? &rig : nullptr};
    code = runTracking(p, devices, moon, clock, out);
  }
};

std::vector<UtcSeconds> times(const std::vector<Command>& commands) {
  std::vector<UtcSeconds> out;
  for (const Command& c : commands) out.push_back(c.t - kStart);
  return out;
}

std::vector<UtcSeconds> every(UtcSeconds first, UtcSeconds step, UtcSeconds before) {
  std::vector<UtcSeconds> out;
  for (UtcSeconds s = first; s < before; s += step) out.push_back(s);
  return out;
}

TEST(Doppler, SignsAndPaths) {
  const double f = 1296e6;
  // Receding lowers the frequency: 300 m/s at 1296 MHz is -1296.897 Hz on one leg.
  EXPECT_NEAR(oneWayDopplerHz(f, 300), -1296.8972, 1e-3);
  EXPECT_NEAR(oneWayDopplerHz(f, -300), 1296.8972, 1e-3);
  EXPECT_NEAR(echoDopplerHz(f, 300), -2593.7944, 1e-3);
  EXPECT_NEAR(pathDopplerHz(f, 300, -100), -864.5981, 1e-3);
  struct Case {
    DopplerMode mode;
    double rx, tx;
  } cases[] = {
      {DopplerMode::kFull, 1295999135.4019, 1296000864.5981},
      {DopplerMode::kMoon, 1295998703.1028, 1296001296.8972},
      {DopplerMode::kEcho, 1295997406.2056, 1296e6},
      {DopplerMode::kOff, 1296e6, 1296e6},
  };
  for (const Case& c : cases) {
    Tuning t = tuneFor(c.mode, f, 300, -100);
    EXPECT_NEAR(t.receiveHz, c.rx, 1e-3);
    EXPECT_NEAR(t.transmitHz, c.tx, 1e-3);
  }
  // What the partner hears of the own transmission is the nominal frequency again.
  Tuning full = tuneFor(DopplerMode::kFull, f, 300, -100);
  double heard = full.transmitHz + pathDopplerHz(full.transmitHz, 300, -100);
  EXPECT_NEAR(heard, f, 0.01);
}

// Two stations that both track: what each one's receiver is set to, against where the
// other's signal arrives, at 10 GHz with range rates of a typical pair.
TEST(Doppler, BothStationsTrackingHearEachOtherOnlyWithTheMoonMode) {
  const double f = 10368.1e6, ownRate = 320, partnerRate = -250;
  auto offByHz = [&](DopplerMode both) {
    Tuning own = tuneFor(both, f, ownRate, partnerRate);
    Tuning partner = tuneFor(both, f, partnerRate, ownRate);
    // The partner's signal, shifted on its leg up and on the own leg down.
    double arrives = partner.transmitHz + pathDopplerHz(partner.transmitHz, partnerRate, ownRate);
    return arrives - own.receiveHz;
  };
  EXPECT_NEAR(offByHz(DopplerMode::kMoon), 0, 0.01);
  // Both on the whole path: off by the whole path's shift (2.4 kHz here).
  EXPECT_NEAR(std::fabs(offByHz(DopplerMode::kFull)),
              std::fabs(pathDopplerHz(f, ownRate, partnerRate)), 0.01);
  // The whole path at one end and nothing at the other works as well.
  Tuning own = tuneFor(DopplerMode::kFull, f, ownRate, partnerRate);
  EXPECT_NEAR(f + pathDopplerHz(f, partnerRate, ownRate), own.receiveHz, 0.01);
}

TEST(Doppler, TheStartLineSaysWhatThePartnerMustDo) {
  struct Case {
    DopplerMode mode;
    const char* partner;
    const char* line;
  } cases[] = {
      {DopplerMode::kFull, "QX2BBB",
       "Doppler full: this station corrects the whole path both ways; QX2BBB must not correct "
       "at all and stays on 1296.065 MHz (--doppler off)"},
      {DopplerMode::kMoon, "QX2BBB",
       "Doppler moon: this station corrects its own leg, so it is on 1296.065 MHz at the Moon; "
       "QX2BBB must correct its own leg too (--doppler moon)"},
      {DopplerMode::kMoon, "",
       "Doppler moon: this station corrects its own leg, so it is on 1296.065 MHz at the Moon; "
       "the partner must correct its own leg too (--doppler moon)"},
      {DopplerMode::kEcho, "", "Doppler echo: rx on the own echoes, tx on 1296.065 MHz"},
      {DopplerMode::kEcho, "QX2BBB",
       "Doppler echo: rx on the own echoes, tx on 1296.065 MHz; QX2BBB hears tx shifted by the "
       "whole path"},
      {DopplerMode::kOff, "", "Doppler off: rx and tx on 1296.065 MHz"},
      {DopplerMode::kOff, "QX2BBB",
       "Doppler off: rx and tx on 1296.065 MHz; QX2BBB must correct the whole path (--doppler "
       "full)"},
  };
  for (const Case& c : cases) EXPECT_EQ(dopplerNotice(c.mode, 1296.065e6, c.partner), c.line);
  EXPECT_EQ(dopplerNotice(DopplerMode::kOff, 432e6, ""), "Doppler off: rx and tx on 432 MHz");
}

TEST(Tracking, SeparationOnTheSky) {
  EXPECT_NEAR(separationDeg({10, 20}, {10, 20.5}), 0.5, 1e-9);
  EXPECT_NEAR(separationDeg({359.8, 0}, {0.2, 0}), 0.4, 1e-9);
  EXPECT_NEAR(separationDeg({0, 60}, {1, 60}), 0.5, 1e-3);  // azimuth counts less up high
  EXPECT_NEAR(separationDeg({0, 90}, {180, 90}), 0, 1e-6);
}

TEST(Tracking, AnHourOfStepsAndMinutes) {
  struct Case {
    double step;
    std::optional<int> moveAt;
    std::vector<UtcSeconds> moves, tunings;
  } cases[] = {
      // A move whenever the Moon is more than 0.5 degrees (51 s of climbing) from the last.
      {0.5, std::nullopt, every(0, 51, 3600), every(0, 60, 3600)},
      // Only at second 30: the Moon has moved 0.594 degrees each time.
      {0.5, 30, every(30, 60, 3600), every(30, 60, 3600)},
      // A step of 1 degree at second 30: every other minute.
      {1.0, 30, every(30, 120, 3600), every(30, 60, 3600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Session run;
    TrackPlan p = run.plan();
    p.stepDeg = c.step;
    p.moveAtSecond = c.moveAt;
    run.go(p);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.clock.t, kStart + 3600);  // the duration, to the second
    EXPECT_EQ(times(run.rotator.done), c.moves);
    EXPECT_EQ(times(run.rig.done), c.tunings);
    EXPECT_TRUE(run.problems.empty());
    for (const Command& m : run.rotator.done) {
      MoonView v = climbingMoon(kOwn, m.t);
      EXPECT_EQ(m.a, v.azimuthDeg);
      EXPECT_EQ(m.b, v.elevationDeg);
    }
    // Full Doppler from the two range rates of the minute, to the hertz.
    for (const Command& tuning : run.rig.done) {
      Tuning want = tuneFor(DopplerMode::kFull, 1296e6, climbingMoon(kOwn, tuning.t).rangeRateMs,
                            climbingMoon(kPartner, tuning.t).rangeRateMs);
      EXPECT_EQ(tuning.a, std::round(want.receiveHz));
      EXPECT_EQ(tuning.b, std::round(want.transmitHz));
    }
    // One line per update that set something, each with the time and the Moon.
    std::set<UtcSeconds> acted;
    for (const Command& m : run.rotator.done) acted.insert(m.t);
    for (const Command& m : run.rig.done) acted.insert(m.t);
    EXPECT_EQ(run.status.size(), acted.size());
  }
}

TEST(Tracking, StatusLinesSayWhatWasSet) {
  // The shifts in hertz after the frequencies, and the partner's elevation after the Moon's.
  struct Case {
    DopplerMode mode;
    bool partner;
    const char* line;
  } cases[] = {
      {DopplerMode::kFull, true,
       "2026-12-20 03:00:00  Moon az 150.00 el 10.00  partner el 10.00  rotator az 150.00 el "
       "10.00  rig rx 1295.999784 tx 1296.000216 MHz (rx -216 Hz, tx +216 Hz)"},
      {DopplerMode::kMoon, true,
       "2026-12-20 03:00:00  Moon az 150.00 el 10.00  partner el 10.00  rotator az 150.00 el "
       "10.00  rig rx 1295.999568 tx 1296.000432 MHz (rx -432 Hz, tx +432 Hz)"},
      {DopplerMode::kEcho, false,
       "2026-12-20 03:00:00  Moon az 150.00 el 10.00  rotator az 150.00 el 10.00  rig rx "
       "1295.999135 tx 1296.000000 MHz (rx -865 Hz, tx 0 Hz)"},
      {DopplerMode::kOff, false,
       "2026-12-20 03:00:00  Moon az 150.00 el 10.00  rotator az 150.00 el 10.00  rig rx "
       "1296.000000 tx 1296.000000 MHz"},
  };
  for (const Case& c : cases) {
    Session run;
    TrackPlan p = run.plan();
    p.once = true;
    p.durationMinutes.reset();
    p.doppler = c.mode;
    if (!c.partner) p.partner.reset();
    run.go(p);
    ASSERT_EQ(run.status.size(), 1u);
    EXPECT_EQ(run.status[0], c.line);
  }
}

TEST(Tracking, OffTunesOnceEchoEveryMinute) {
  for (DopplerMode mode : {DopplerMode::kOff, DopplerMode::kEcho}) {
    Session run;
    TrackPlan p = run.plan();
    p.doppler = mode;
    p.durationMinutes = 5;
    run.go(p, false, true);
    if (mode == DopplerMode::kOff) {
      ASSERT_EQ(run.rig.done.size(), 1u);
      EXPECT_EQ(run.rig.done[0].a, 1296e6);
      EXPECT_EQ(run.rig.done[0].b, 1296e6);
    } else {
      ASSERT_EQ(times(run.rig.done), every(0, 60, 300));
      for (const Command& c : run.rig.done) {
        double v = climbingMoon(kOwn, c.t).rangeRateMs;
        EXPECT_EQ(c.a, std::round(1296e6 + echoDopplerHz(1296e6, v)));
        EXPECT_EQ(c.b, 1296e6);
      }
    }
  }
}

TEST(Tracking, ADaemonStoppedInTheMiddleIsTriedAgainWithGrowingPauses) {
  Session run;
  TrackPlan p = run.plan();
  p.stepDeg = 0;  // a move every second, so every try shows
  p.durationMinutes = 15;
  // The rotator's daemon is away from 100 s to 130 s, and again from 400 s for five minutes.
  run.rotator.outage = [](UtcSeconds t) -> std::optional<DeviceResult> {
    UtcSeconds s = t - kStart;
    if ((s >= 100 && s < 130) || (s >= 400 && s < 700)) {
      return DeviceResult::unreachable("Connection refused");
    }
    return std::nullopt;
  };
  run.go(p);
  EXPECT_EQ(run.code, 0);
  std::vector<UtcSeconds> tries;
  for (UtcSeconds t : run.rotator.tries) {
    if (t - kStart >= 99 && t - kStart <= 132) tries.push_back(t - kStart);
  }
  EXPECT_EQ(tries, (std::vector<UtcSeconds>{99, 100, 101, 103, 107, 115, 131, 132}));
  std::vector<UtcSeconds> late;
  for (UtcSeconds t : run.rotator.tries) {
    if (t - kStart >= 400 && t - kStart <= 704) late.push_back(t - kStart);
  }
  // The pause grows to a minute and stays there.
  EXPECT_EQ(late,
            (std::vector<UtcSeconds>{400, 401, 403, 407, 415, 431, 463, 523, 583, 643, 703, 704}));
  ASSERT_GE(run.problems.size(), 6u);
  EXPECT_EQ(run.problems[0],
            "2026-12-20 03:01:40  rotator 127.0.0.1:4533 could not go to az 150.00 el 10.99: "
            "Connection refused; next try in 1 s");
  EXPECT_NE(run.problems[4].find("; next try in 16 s"), std::string::npos);
  EXPECT_NE(run.problems[5].find("03:06:40"), std::string::npos);           // at 400 s
  EXPECT_NE(run.problems[5].find("; next try in 1 s"), std::string::npos);  // pause back to 1
  EXPECT_NE(run.problems.back().find("; next try in 60 s"), std::string::npos);
  // The radio went on meanwhile, every minute.
  EXPECT_EQ(times(run.rig.done), every(0, 60, 900));
}

TEST(Tracking, UnderMoveAtTheRetryNamesTheSecondItComesAt) {
  Session run;
  TrackPlan p = run.plan();
  p.moveAtSecond = 50;
  p.durationMinutes = 10;
  run.rotator.outage = [](UtcSeconds t) -> std::optional<DeviceResult> {
    if (t - kStart < 200) return DeviceResult::unreachable("Connection refused");
    return std::nullopt;
  };
  run.go(p, true, false);
  // Tries only at second 50: the pauses of 1 and 2 s wait for the next minute's.
  std::vector<UtcSeconds> tries;
  for (UtcSeconds t : run.rotator.tries) tries.push_back(t - kStart);
  EXPECT_EQ(std::vector<UtcSeconds>(tries.begin(), tries.begin() + 4),
            (std::vector<UtcSeconds>{50, 110, 170, 230}));
  ASSERT_EQ(run.problems.size(), 3u);
  EXPECT_EQ(run.problems[0],
            "2026-12-20 03:00:50  rotator 127.0.0.1:4533 could not go to az 150.00 el 10.49: "
            "Connection refused; next try in 60 s, at 03:01:50");
  EXPECT_NE(run.problems[2].find("; next try in 60 s, at 03:03:50"), std::string::npos);
}

TEST(Tracking, ARunOfADurationInWhichNothingWasDoneFails) {
  auto down = [](UtcSeconds) -> std::optional<DeviceResult> {
    return DeviceResult::unreachable("Connection refused");
  };
  auto laterUp = [](UtcSeconds t) -> std::optional<DeviceResult> {
    if (t - kStart < 100) return DeviceResult::unreachable("Connection refused");
    return std::nullopt;
  };
  struct Case {
    const char* what;
    Outage rotator, rig;
    int code;
  } cases[] = {
      {"both always down", down, down, 1},
      {"the rotator down, the radio up", down, nullptr, 0},
      {"both down for a while", laterUp, laterUp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session run;
    TrackPlan p = run.plan();
    p.durationMinutes = 5;
    run.rotator.outage = c.rotator;
    run.rig.outage = c.rig;
    run.go(p);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.clock.t, kStart + 300);
  }
  // A Moon below the horizon all the while: nothing to do is no failure.
  Session low;
  low.moon = [](const Site&, UtcSeconds) { return MoonView{100, -20, 0}; };
  TrackPlan p = low.plan();
  p.durationMinutes = 5;
  low.go(p, true, false);
  EXPECT_EQ(low.code, 0);
}

TEST(Tracking, ACommandCutShortByASignalEndsTheRunWithoutAWord) {
  for (bool rotator : {true, false}) {
    Session run;
    TrackPlan p = run.plan();
    p.durationMinutes.reset();
    Outage cut = [&run](UtcSeconds t) -> std::optional<DeviceResult> {
      if (t - kStart < 61) return std::nullopt;
      run.clock.stopAt = t;
      return DeviceResult::unreachable("stopped");
    };
    (rotator ? run.rotator.outage : run.rig.outage) = cut;
    run.go(p, true, true);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.problems.empty()) << run.problems[0];
    EXPECT_EQ(run.clock.t, kStart + (rotator ? 102 : 120));
  }
}

TEST(Tracking, TheAzimuthInTheRotatorsOwnRange) {
  struct Case {
    double az, min, max, sent;
  } cases[] = {
      {78, -180, 180, 78},    {278, -180, 180, -82}, {180, -180, 180, 180},
      {10, 180, 540, 370},    {350, 180, 540, 350},  {30, 0, 450, 30},
      {359.5, 0, 360, 359.5}, {200, 0, 180, 200},  // nowhere in range: the rotator refuses it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(azimuthInRange(c.az, c.min, c.max), c.sent)
        << c.az << " in " << c.min << ".." << c.max;
  }
}

TEST(Tracking, RefusedCommandsAreReportedAndTriedAgain) {
  Session run;
  TrackPlan p = run.plan();
  p.durationMinutes = 2;
  run.rig.outage = [](UtcSeconds t) -> std::optional<DeviceResult> {
    if (t - kStart < 3) return DeviceResult::refused("Invalid parameter");
    return std::nullopt;
  };
  run.go(p, false, true);
  ASSERT_EQ(run.problems.size(), 2u);
  EXPECT_EQ(run.problems[0],
            "2026-12-20 03:00:00  rig 127.0.0.1:4532 refused rx 1295.999784 tx 1296.000216 MHz: "
            "Invalid parameter; next try in 1 s");
  EXPECT_EQ(times(run.rig.done), (std::vector<UtcSeconds>{3, 60}));
}

TEST(Tracking, OnceIsOneUpdateAndTellsWhetherADaemonFailed) {
  auto refused = [](UtcSeconds) -> std::optional<DeviceResult> {
    return DeviceResult::unreachable("IO error");
  };
  struct Case {
    bool rotatorDown, rigDown;
    int code;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
  for (const Case& c : cases) {
    Session run;
    TrackPlan p = run.plan();
    p.once = true;
    if (c.rotatorDown) run.rotator.outage = refused;
    if (c.rigDown) run.rig.outage = refused;
    run.go(p);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.clock.waits, 0);
    EXPECT_EQ(run.rotator.done.size(), c.rotatorDown ? 0u : 1u);
    EXPECT_EQ(run.rig.done.size(), c.rigDown ? 0u : 1u);
    EXPECT_EQ(run.problems.size(), (c.rotatorDown ? 1u : 0u) + (c.rigDown ? 1u : 0u));
    for (const std::string& line : run.problems) {
      EXPECT_EQ(line.find("next try"), std::string::npos) << line;
    }
  }
}

TEST(Tracking, OnceWaitsForTheSecondOfTheMinute) {
  Session run;
  run.clock.t = kStart + 10;
  TrackPlan p = run.plan();
  p.once = true;
  p.moveAtSecond = 45;
  run.go(p);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(times(run.rotator.done), (std::vector<UtcSeconds>{45}));
  EXPECT_EQ(times(run.rig.done), (std::vector<UtcSeconds>{45}));
  EXPECT_EQ(run.status.size(), 1u);
}

// A Moon that sets at 300 s and rises again at 900 s, turning in azimuth all the while.
MoonView settingMoon(const Site&, UtcSeconds t) {
  double s = static_cast<double>(t - kStart);
  double el = s < 600 ? 2.995 - 0.01 * s : -2.995 + 0.01 * (s - 600);
  return {100 + 0.01 * s, el, 0};
}

TEST(Tracking, BelowTheHorizonItHoldsOrParks) {
  for (bool park : {false, true}) {
    SCOPED_TRACE(park);
    Session run;
    run.moon = settingMoon;
    TrackPlan p = run.plan();
    if (park) p.park = Pointing{180, 10};
    p.durationMinutes = 20;
    run.go(p, true, false);
    EXPECT_EQ(run.code, 0);
    std::vector<UtcSeconds> below, rising;
    for (const Command& c : run.rotator.done) {
      UtcSeconds s = c.t - kStart;
      if (s >= 300 && s < 900) below.push_back(s);
      if (s >= 900 && s < 930) rising.push_back(s);
      if (s >= 300 && s < 900) {
        EXPECT_EQ(c.a, 180);
        EXPECT_EQ(c.b, 10);
      } else {
        EXPECT_GE(c.b, 0);
      }
    }
    // Parked once at the first second below, or left where it was; back on the Moon at the
    // first second it stands above the horizon again.
    EXPECT_EQ(below, park ? std::vector<UtcSeconds>{300} : std::vector<UtcSeconds>{});
    EXPECT_EQ(rising, std::vector<UtcSeconds>{900});
    std::string note = park ? "rotator park az 180.00 el 10.00 (Moon below 0.0)"
                            : "rotator holds (Moon below 0.0)";
    int notes = 0;
    for (const std::string& line : run.status) {
      if (line.find(note) != std::string::npos) {
        ++notes;
        EXPECT_EQ(line.substr(0, 19), "2026-12-20 03:05:00");
      }
    }
    EXPECT_EQ(notes, 1);
  }
}

TEST(Tracking, MinimumElevationIsTheHorizonOfTheRun) {
  Session run;
  run.moon = settingMoon;
  TrackPlan p = run.plan();
  p.minElevationDeg = 2.25;
  p.once = true;
  run.clock.t = kStart + 200;  // the Moon at 0.995 degrees
  run.go(p, true, false);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.rotator.done.empty());
  ASSERT_EQ(run.status.size(), 1u);
  EXPECT_NE(run.status[0].find("rotator holds (Moon below 2.25)"), std::string::npos);
}

TEST(Tracking, BehindTheHorizonMaskItHoldsAsBelowTheMinimum) {
  // Trees of 16 degrees at the Moon's azimuth of 150; the Moon climbs from 10 degrees and
  // clears them at 606.06 s. A minimum of 20 stands above them and holds longer.
  struct Case {
    double minimum;
    UtcSeconds firstMove;
    const char* note;
  };
  for (const Case& c : {Case{0, 607, "rotator holds (Moon behind the horizon mask)"},
                        Case{20, 1011, "rotator holds (Moon below 20.0)"}}) {
    SCOPED_TRACE(c.minimum);
    Session run;
    TrackPlan p = run.plan();
    p.horizon = sky::HorizonMask({{140, 0}, {145, 16}, {155, 16}, {160, 0}});
    p.minElevationDeg = c.minimum;
    p.durationMinutes = 20;
    run.go(p, true, false);
    EXPECT_EQ(run.code, 0);
    ASSERT_FALSE(run.rotator.done.empty());
    EXPECT_EQ(run.rotator.done[0].t - kStart, c.firstMove);
    ASSERT_FALSE(run.status.empty());
    EXPECT_NE(run.status[0].find(c.note), std::string::npos) << run.status[0];
  }
}

TEST(Tracking, ASignalEndsTheRunBetweenCommands) {
  Session run;
  run.clock.stopAt = kStart + 200;
  TrackPlan p = run.plan();
  p.durationMinutes.reset();  // no end but the signal
  run.go(p);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.clock.t, kStart + 200);
  EXPECT_FALSE(run.rotator.done.empty());
  EXPECT_LT(run.rotator.done.back().t, kStart + 200);
  EXPECT_EQ(times(run.rig.done), every(0, 60, 200));
}

TEST(Tracking, ASignalDuringACommandLetsItFinishAndSendsNoOther) {
  Session run;
  TrackPlan p = run.plan();
  p.durationMinutes.reset();
  // The signal comes while the rotator turns at 120 s: the move is done and shown, the radio
  // is not tuned any more that second.
  run.rotator.outage = [&run](UtcSeconds t) -> std::optional<DeviceResult> {
    if (t == kStart + 120) run.clock.stopAt = t;
    return std::nullopt;
  };
  p.stepDeg = 0;
  run.go(p);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.rotator.done.back().t, kStart + 120);
  EXPECT_EQ(times(run.rig.done), (std::vector<UtcSeconds>{0, 60}));
  EXPECT_EQ(run.status.back().substr(0, 19), "2026-12-20 03:02:00");
  EXPECT_EQ(run.status.back().find("rig"), std::string::npos);
}

}  // namespace
}  // namespace lunaplan::tracking

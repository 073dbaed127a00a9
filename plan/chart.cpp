#include "plan/chart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "sky/ephemeris.h"
#include "sky/pathfigures.h"
#include "sky/skytemperature.h"

namespace lunaplan {

namespace {

// The minutes between two looks at the Sun: its distance from the Moon changes by about half
// a degree an hour, so a stretch shorter than this is never missed by more than a sliver.
constexpr int kSunLookMinutes = 10;

// The spans of the minutes from..until - 1 in which the test holds, each edge found to the
// minute by bisection between looks every step minutes.
std::vector<Span> spansWhere(UtcMinute from, UtcMinute until, int step,
                             const std::function<bool(UtcMinute)>& holds) {
  std::vector<Span> out;
  if (until <= from) return out;
  // The first minute in (lo, hi] at which the test gives what it gives at hi, where it
  // gives the other at lo.
  auto edge = [&](UtcMinute lo, UtcMinute hi) {
    const bool atHi = holds(hi);
    while (hi - lo > 1) {
      UtcMinute mid = lo + (hi - lo) / 2;
      (holds(mid) == atHi ? hi : lo) = mid;
    }
    return hi;
  };
  bool inside = holds(from);
  UtcMinute start = from;
  UtcMinute last = from;
  for (UtcMinute m = std::min(from + step, until - 1);; m = std::min(m + step, until - 1)) {
    if (holds(m) != inside) {
      UtcMinute e = edge(last, m);
      if (inside) out.push_back(Span{start, e});
      start = e;
      inside = !inside;
    }
    last = m;
    if (m >= until - 1) break;
  }
  if (inside) out.push_back(Span{start, until});
  return out;
}

StationCurve curveOf(const ChartStation& s, const sky::MoonEphemeris& ephemeris,
                     const ChartRequest& r, const std::vector<double>& sampleMinutes) {
  StationCurve c;
  c.call = s.call;
  c.lowestShown = s.limits.minElevationDeg != 0 || !s.limits.horizon.empty();
  c.highestShown = s.limits.maxElevationDeg < 90;
  const sky::Site site = sky::siteOf(skyStation(s.position));
  const sky::UtcInstant start = sky::utcFromMinutes(r.from);
  for (double minute : sampleMinutes) {
    sky::MoonPosition p = ephemeris.position(start + minute * 60, site);
    c.points.push_back(CurvePoint{minute, p.elevationDeg, p.azimuthDeg,
                                  s.limits.lowestAt(p.azimuthDeg), s.limits.maxElevationDeg});
  }
  // Above the horizon: the windows of the station with itself, between 0 and 90 degrees. An
  // edge at the period's start or end is where the period cuts, not a crossing.
  WindowSearch above;
  above.from = r.from;
  above.stepMinutes = kChartWindowStepMinutes;
  const UtcMinute until = r.from + r.minutes;
  for (const MoonWindow& w : findMoonWindows(ephemeris, s.position, s.position, above, until)) {
    if (w.start > r.from) c.crossings.push_back(MoonCrossing{w.start, true});
    if (w.end < until) c.crossings.push_back(MoonCrossing{w.end, false});
  }
  return c;
}

// The sample times: every sampleSeconds from the start, and the period's end.
std::vector<double> sampleMinutesOf(const ChartRequest& r) {
  std::vector<double> out;
  const double step = std::max(r.sampleSeconds, 1.0) / 60;
  const auto count = static_cast<long>(std::ceil(r.minutes / step - 1e-9));
  for (long i = 0; i < count; ++i) out.push_back(static_cast<double>(i) * step);
  out.push_back(r.minutes);
  return out;
}

std::vector<ScheduleMark> scheduleMarks(const ChartRequest& r, const std::vector<Schedule>& book) {
  std::vector<ScheduleMark> out;
  const UtcMinute until = r.from + r.minutes;
  for (const DatedSchedule& d : datedSchedules(book, fromUtcMinute(r.today))) {
    const Schedule& s = d.rec;
    const bool ofA = sameCall(s.statA(), r.a.call) || sameCall(s.statB(), r.a.call);
    const bool ofB = sameCall(s.statA(), r.b.call) || sameCall(s.statB(), r.b.call);
    if (!ofA && !ofB) continue;
    if (d.minute >= until || d.minute + r.scheduleMinutes <= r.from) continue;
    ScheduleMark m;
    m.start = d.minute;
    m.minutes = r.scheduleMinutes;
    m.statA = trimmedField(s.statA());
    m.statB = trimmedField(s.statB());
    m.freq = trimmedField(s.freq());
    m.pair = (sameCall(s.statA(), r.a.call) && sameCall(s.statB(), r.b.call)) ||
             (sameCall(s.statA(), r.b.call) && sameCall(s.statB(), r.a.call));
    out.push_back(m);
  }
  return out;
}

// An axis over the values with ticks of a round step (0.5, 1, 2, 5, 10 ... dB), at most six
// intervals, its ends on ticks.
ChartAxis roundAxis(double lo, double hi) {
  ChartAxis axis;
  double step = 0.5;
  for (double s : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
    step = s;
    if (std::ceil(hi / s) - std::floor(lo / s) <= 6) break;
  }
  axis.lo = std::floor(lo / step) * step;
  axis.hi = std::ceil(hi / step) * step;
  if (axis.hi <= axis.lo) axis.hi = axis.lo + step;
  for (double t = axis.lo; t <= axis.hi + step / 2; t += step) axis.ticks.push_back(t);
  return axis;
}

ConditionCurve conditionsOf(const ChartRequest& r, const sky::MoonEphemeris& ephemeris,
                            const std::vector<double>& sampleMinutes) {
  ConditionCurve c;
  c.kind = r.sky ? ConditionKind::kDegradation : ConditionKind::kDistanceTerm;
  if (r.sky) c.receiverK = r.sky->receiverK();
  const sky::Site a = sky::siteOf(skyStation(r.a.position));
  const sky::Site b = sky::siteOf(skyStation(r.b.position));
  const sky::UtcInstant start = sky::utcFromMinutes(r.from);
  double lo = 0, hi = 0;
  for (double minute : sampleMinutes) {
    sky::GeocentricMoon moon = ephemeris.at(start + minute * 60);
    sky::EchoFigures f =
        r.sky ? sky::pathFigures(moon, a, b, *r.sky) : sky::pathFigures(moon, a, b, r.freqMhz);
    double db = r.sky && f.degradationDb ? *f.degradationDb : f.distanceLossDb;
    if (c.points.empty()) lo = hi = db;
    lo = std::min(lo, db);
    hi = std::max(hi, db);
    c.points.push_back(ConditionPoint{minute, db});
  }
  c.axis = roundAxis(lo, hi);
  return c;
}

}  // namespace

int chartTickMinutes(int minutes) {
  for (int t : {15, 30, 60, 120, 180, 360, 720}) {
    if (minutes <= 8 * t) return t;
  }
  return kMinutesPerDay;
}

Chart buildChart(const ChartRequest& r, const std::vector<Schedule>& book) {
  Chart chart;
  chart.from = r.from;
  chart.until = r.from + r.minutes;
  chart.freqMhz = r.freqMhz;
  // One table of the Moon for everything drawn: a little beyond the end, for the last sample.
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(chart.from),
                                     sky::utcFromMinutes(chart.until));
  const std::vector<double> samples = sampleMinutesOf(r);
  chart.stations = {curveOf(r.a, ephemeris, r, samples), curveOf(r.b, ephemeris, r, samples)};

  WindowSearch search;
  search.from = r.from;
  search.stepMinutes = kChartWindowStepMinutes;
  search.limitsA = r.a.limits;
  search.limitsB = r.b.limits;
  chart.windows = findMoonWindows(ephemeris, r.a.position, r.b.position, search, chart.until);

  // The Sun's noise at either station, from as far as it is warned of for the beam.
  std::optional<double> beam;
  if (r.sky) {
    beam = r.sky->beamDeg();
  } else if (r.freqMhz) {
    beam = sky::defaultBeamDeg(*r.freqMhz);
  }
  chart.beamDeg = beam;
  chart.sunWarningDeg = sky::noiseWarningDeg(beam);
  const sky::Site siteA = sky::siteOf(skyStation(r.a.position));
  const sky::Site siteB = sky::siteOf(skyStation(r.b.position));
  chart.sunNoise = spansWhere(chart.from, chart.until, kSunLookMinutes, [&](UtcMinute m) {
    sky::GeocentricMoon moon = ephemeris.at(sky::utcFromMinutes(m));
    return sky::noiseSources(moon, &siteA, beam).sunClose() ||
           sky::noiseSources(moon, &siteB, beam).sunClose();
  });

  chart.schedules = scheduleMarks(r, book);

  chart.elevation.lo = kChartLowestDeg;
  chart.elevation.hi = kChartHighestDeg;
  for (double t = 0; t <= kChartHighestDeg; t += kChartElevationTickDeg) {
    chart.elevation.ticks.push_back(t);
  }
  chart.tickMinutes = chartTickMinutes(r.minutes);
  // The ticks stand on the UTC clock: the tick step divides a day, and days start at the
  // multiples of 1440 minutes.
  const UtcMinute past = ((chart.from % chart.tickMinutes) + chart.tickMinutes) % chart.tickMinutes;
  const UtcMinute first = past == 0 ? chart.from : chart.from + chart.tickMinutes - past;
  for (UtcMinute t = first; t <= chart.until; t += chart.tickMinutes) chart.timeTicks.push_back(t);

  if (r.freqMhz) chart.conditions = conditionsOf(r, ephemeris, samples);
  return chart;
}

}  // namespace lunaplan

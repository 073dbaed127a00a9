/*
 * Computes the Moon's elevation at both stations of each dated schedule and judges whether the
 * Moon is up there. scheduleElevations collects all calls first, so that one station lookup, one
 * set of horizon masks and one ephemeris serve the whole list. The PairElevations it returns then
 * answer the up or down questions from their stored values alone.
 */
#include "commands/elevations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "commands/horizons.h"
#include "dates/moondates.h"
#include "numbers/fixedtext.h"
#include "plan/moonwindows.h"
#include "sky/ephemeris.h"

namespace lunaplan {

bool moonUp(double elevationDeg, double horizonDeg) {
  return sky::clearOfHorizon(elevationDeg, horizonDeg);
}

bool PairElevations::downA() const {
  return a && !lunaplan::moonUp(*a, horizonA.value_or(0));
}

bool PairElevations::downB() const {
  return b && !lunaplan::moonUp(*b, horizonB.value_or(0));
}

std::optional<bool> PairElevations::moonUp() const {
  // One station with the Moon down decides the answer even when the other is unknown, so this
  // comes before the test for both.
  if (downA() || downB()) return false;
  if (a && b) return true;
  return std::nullopt;
}

std::string elevationText(const std::optional<double>& elevationDeg) {
  return elevationDeg ? fixedText(*elevationDeg, 1) : "-";
}

std::vector<PairElevations> scheduleElevations(const std::vector<DatedSchedule>& schedules,
                                               const StationLookup& stations,
                                               const HorizonLookup& horizons) {
  std::set<std::string> calls;
  for (const DatedSchedule& s : schedules) {
    calls.insert(s.rec.statA());
    calls.insert(s.rec.statB());
  }
  StationPositions known;
  if (!schedules.empty() && stations) known = stations(calls);
  std::vector<PairElevations> out;
  // An empty list has to leave here: minmax_element would return the end iterator, which is
  // dereferenced below.
  if (schedules.empty()) return out;
  const Horizons masks(horizons, calls, false);
  // One ephemeris for the span of the schedules.
  auto byMinute = [](const DatedSchedule& x, const DatedSchedule& y) {
    return x.minute < y.minute;
  };
  // The schedules may come in any order, so the span is searched for and not read from the ends of
  // the list.
  auto [first, last] = std::minmax_element(schedules.begin(), schedules.end(), byMinute);
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(first->minute),
                                     sky::utcFromMinutes(last->minute));
  // The Moon at the station and the station's mask where the Moon stands.
  auto elevation = [&](const std::optional<StationPosition>& at, const std::string& call,
                       UtcMinute m, std::optional<double>& horizon) -> std::optional<double> {
    // A date past the dates the Moon is computed for (near 2100) has no elevation.
    if (!at || !withinMoonDates(m)) return std::nullopt;
    const sky::MoonPosition p =
        ephemeris.position(sky::utcFromMinutes(m), sky::siteOf(skyStation(*at)));
    const sky::HorizonMask mask = masks.usable(call);
    // With an empty mask the horizon stays unset, which downA and downB read as 0 degrees.
    if (!mask.empty()) horizon = mask.elevationAt(p.azimuthDeg);
    return p.elevationDeg;
  };
  out.reserve(schedules.size());
  for (const DatedSchedule& s : schedules) {
    StationPair where = known.pair ? known.pair(s.rec.statA(), s.rec.statB()) : StationPair{};
    PairElevations e;
    e.a = elevation(where.a, s.rec.statA(), s.minute, e.horizonA);
    e.b = elevation(where.b, s.rec.statB(), s.minute, e.horizonB);
    // One entry for each schedule, in the order given, even when neither station is known, so
    // results can be matched by index.
    out.push_back(e);
  }
  return out;
}

}  // namespace lunaplan

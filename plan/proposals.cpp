/*
 * Takes a request from free times to a line for the book. proposalStarts crosses the pair's Moon
 * windows with the schedules already held, describeSlot adds the Moon and path figures to a start,
 * bestProposals ranks the described slots, and proposedSchedule makes a chosen start into a
 * schedule.
 */
#include "plan/proposals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "plan/booktimes.h"
#include "sky/radiopath.h"

namespace lunaplan {

std::vector<UtcMinute> proposalStarts(const std::vector<Schedule>& book, const ProposeRequest& r,
                                      const PairMoon& moon) {
  std::vector<Span> windows = moon.windows(r.limitsA, r.limitsB);
  std::vector<Span> busy =
      busySpans(datedSchedules(book, fromUtcMinute(r.from)), r.call1, r.call2, r.lengthMinutes);
  // The ranking needs every free slot: stopping at the first count in time order would lose a
  // better one later in the period.
  const std::size_t count = r.best ? std::numeric_limits<std::size_t>::max() : r.count;
  return freeSlots(windows, busy, SlotGrid{r.from, r.lengthMinutes, r.everyMinutes}, count);
}

Proposal describeSlot(const ProposeRequest& r, const PairMoon& moon, UtcMinute start,
                      const sky::SkyConditions* sky) {
  Proposal p;
  p.start = start;
  p.end = start + r.lengthMinutes;
  p.moon = moon.slot(start, r.lengthMinutes);
  // Half the length in seconds is lengthMinutes * 30, so a 60-minute slot is judged 1800 s after
  // its start.
  p.path = moon.pathFigures(sky::UtcInstant{(start * 60.0) + r.lengthMinutes * 30.0}, sky);
  if (r.freqMhz) {
    p.dopplerHz = sky::pathDopplerHz(*r.freqMhz * 1e6, p.moon.rangeRateAMs, p.moon.rangeRateBMs);
  }
  return p;
}

std::vector<Proposal> bestProposals(std::vector<Proposal> proposals, std::size_t count) {
  // Compares in whole hundredths of a dB: 1.234 and 1.231 both become 123 and tie, so the
  // elevation decides between them. A missing degradation counts as 0.
  auto shown = [](const Proposal& p) {
    return std::llround(p.path.degradationDb.value_or(0) * 100);
  };
  std::stable_sort(proposals.begin(), proposals.end(), [&](const Proposal& x, const Proposal& y) {
    if (shown(x) != shown(y)) return shown(x) < shown(y);
    if (x.moon.lowestDeg != y.moon.lowestDeg) return x.moon.lowestDeg > y.moon.lowestDeg;
    return x.start < y.start;
  });
  std::vector<Proposal> best;
  for (const Proposal& p : proposals) {
    if (best.size() >= count) break;
    const Span slot{p.start, p.end};
    // Going from best to worst, a slot is kept only if it is clear of those already kept: with
    // 10:00 to 11:00 kept, 10:30 is dropped, while 11:00 stays because touching spans do not
    // overlap.
    if (std::none_of(best.begin(), best.end(), [&](const Proposal& b) {
          return overlaps(Span{b.start, b.end}, slot);
        })) {
      best.push_back(p);
    }
  }
  return best;
}

Schedule proposedSchedule(const ProposeRequest& r, UtcMinute start, const std::string& freqField) {
  UtcTime t = fromUtcMinute(start);
  char time[8];
  std::snprintf(time, sizeof time, "%02d%02d", t.hour % 100, t.minute % 100);
  Schedule s;
  s.set(kStatA, r.call1);
  s.set(kStatB, r.call2);
  s.set(kMo, std::to_string(t.month));
  s.set(kDay, std::to_string(t.day));
  s.set(kTime, time);
  s.set(kFreq, freqField);
  s.set(kNotes, "proposed");
  return s;
}

}  // namespace lunaplan

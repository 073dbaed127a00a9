#include "plan/proposals.h"

#include <cstdio>

#include "plan/booktimes.h"
#include "sky/radiopath.h"

namespace lunaplan {

std::vector<UtcMinute> proposalStarts(const std::vector<Schedule>& book, const ProposeRequest& r,
                                      const PairMoon& moon) {
  std::vector<Span> windows = moon.windows(r.limitsA, r.limitsB);
  std::vector<Span> busy =
      busySpans(datedSchedules(book, fromUtcMinute(r.from)), r.call1, r.call2, r.lengthMinutes);
  return freeSlots(windows, busy, SlotGrid{r.from, r.lengthMinutes, r.everyMinutes}, r.count);
}

Proposal describeSlot(const ProposeRequest& r, const PairMoon& moon, UtcMinute start) {
  Proposal p;
  p.start = start;
  p.end = start + r.lengthMinutes;
  p.moon = moon.slot(start, r.lengthMinutes);
  p.pathLossDb = sky::pathLossDb(p.moon.distanceKm);
  if (r.freqMhz) {
    p.dopplerHz = sky::pathDopplerHz(*r.freqMhz * 1e6, p.moon.rangeRateAMs, p.moon.rangeRateBMs);
  }
  return p;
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

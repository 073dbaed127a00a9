/*
 * Works out which grid times are free for a new schedule. busySpans turns the book's entries for
 * either call into spans, and freeSlots steps through the grid inside each window and leaves out
 * the starts whose slot meets a busy span. The grid is counted from 00:00 UTC of each day, not
 * from the start of a window.
 */
#include "plan/slots.h"

#include <algorithm>

#include "book/schedule.h"

namespace lunaplan {

namespace {

std::string callKey(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  // A field of blanks gives the empty key, which sameCall refuses, so two empty calls never match.
  if (first == std::string::npos) return "";
  std::string key = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : key) c = upcase(c);
  return key;
}

}  // namespace

bool sameCall(const std::string& field, const std::string& call) {
  std::string key = callKey(field);
  return !key.empty() && key == callKey(call);
}

std::vector<Span> busySpans(const std::vector<DatedSchedule>& dated, const std::string& call1,
                            const std::string& call2, int lengthMinutes) {
  std::vector<Span> busy;
  for (const DatedSchedule& d : dated) {
    const Schedule& s = d.rec;
    if (sameCall(s.statA(), call1) || sameCall(s.statB(), call1) || sameCall(s.statA(), call2) ||
        sameCall(s.statB(), call2)) {
      busy.push_back(Span{d.minute, d.minute + lengthMinutes});
    }
  }
  std::stable_sort(busy.begin(), busy.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });
  return busy;
}

bool onGrid(UtcMinute m, int everyMinutes) {
  return minuteOfDay(m) % everyMinutes == 0;
}

UtcMinute nextOnGrid(UtcMinute m, int everyMinutes) {
  UtcMinute dayStart = m - minuteOfDay(m);
  // Rounds up to a multiple of everyMinutes: 10:17 is minute 617, and with a step of 30, (617 +
  // 29) / 30 gives 21, so 630 or 10:30. With a step of 50, minute 1410 would give 1450, past the
  // day's end, so the next midnight is taken.
  UtcMinute k = (minuteOfDay(m) + everyMinutes - 1) / everyMinutes * everyMinutes;
  // The grid starts again at midnight, also where the last step of a day is shorter.
  return k >= kMinutesPerDay ? dayStart + kMinutesPerDay : dayStart + k;
}

std::vector<UtcMinute> freeSlots(const std::vector<Span>& windows, const std::vector<Span>& busy,
                                 const SlotGrid& grid, std::size_t count) {
  std::vector<UtcMinute> slots;
  if (count == 0 || grid.lengthMinutes <= 0 || grid.everyMinutes <= 0) return slots;
  // The busy spans by start, with the latest end among each one and those before it: a slot
  // is taken when a span that starts before the slot ends also ends after the slot starts.
  std::vector<Span> byStart(busy);
  std::sort(byStart.begin(), byStart.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  // Looking at the nearest earlier span alone would miss a long one before it: with spans 0 to 100
  // and 10 to 20, a 30-minute slot at 50 is taken because the running latest end is still 100.
  std::vector<UtcMinute> latestEnd(byStart.size());
  for (std::size_t i = 0; i < byStart.size(); ++i) {
    latestEnd[i] = i == 0 ? byStart[i].end : std::max(latestEnd[i - 1], byStart[i].end);
  }
  auto taken = [&](UtcMinute s) {
    UtcMinute end = s + grid.lengthMinutes;
    // Finds the first span that starts at or after the slot's end; those before it are the only
    // ones that can overlap. A span that starts just as the slot ends does not count.
    auto after = std::lower_bound(byStart.begin(), byStart.end(), end,
                                  [](const Span& b, UtcMinute m) { return b.start < m; });
    std::size_t n = static_cast<std::size_t>(after - byStart.begin());
    return n > 0 && latestEnd[n - 1] > s;
  };
  for (const Span& w : windows) {
    UtcMinute s = nextOnGrid(std::max(w.start, grid.from), grid.everyMinutes);
    // The step goes on from s + 1 because nextOnGrid returns s itself when s is already on the
    // grid, and the loop would not advance.
    for (; slotInside(s, grid.lengthMinutes, w); s = nextOnGrid(s + 1, grid.everyMinutes)) {
      if (taken(s)) continue;
      slots.push_back(s);
      if (slots.size() == count) return slots;
    }
  }
  return slots;
}

}  // namespace lunaplan

// The slot grid, the overlap of slots with the book's schedules, and the free slots against
// a plain check of every minute.
#include "plan/slots.h"

#include <gtest/gtest.h>

#include <random>

#include "book/schedfile.h"
#include "dates/utctext.h"

namespace lunaplan {
namespace {

UtcMinute at(const char* text) {
  return toUtcMinute(*parseUtcTime(text));
}

TEST(Slots, GridOfTheUtcDay) {
  EXPECT_TRUE(onGrid(at("2026-12-20T00:00"), 30));
  EXPECT_TRUE(onGrid(at("2026-12-20T18:30"), 30));
  EXPECT_FALSE(onGrid(at("2026-12-20T18:31"), 30));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T03:00"), 30), at("2026-12-20T03:00"));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T03:01"), 30), at("2026-12-20T03:30"));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T23:31"), 30), at("2026-12-21T00:00"));
  // A step that does not divide the day starts again at midnight.
  EXPECT_EQ(nextOnGrid(at("2026-12-20T23:48"), 7), at("2026-12-20T23:48"));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T23:49"), 7), at("2026-12-20T23:55"));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T23:56"), 7), at("2026-12-21T00:00"));
  EXPECT_FALSE(onGrid(at("2026-12-20T23:56"), 7));
  EXPECT_EQ(nextOnGrid(at("2026-12-20T00:01"), 1440), at("2026-12-21T00:00"));
}

TEST(Slots, OverlapAndInsideAWindow) {
  const Span sched{100, 160};
  EXPECT_TRUE(overlaps(Span{130, 190}, sched));
  EXPECT_TRUE(overlaps(Span{40, 101}, sched));
  EXPECT_TRUE(overlaps(Span{110, 120}, sched));
  EXPECT_FALSE(overlaps(Span{40, 100}, sched));   // ends as the schedule starts
  EXPECT_FALSE(overlaps(Span{160, 220}, sched));  // starts as it ends
  // Inside: the Moon high at the slot's first minute and at its end, the window's last high
  // minute being end - 1.
  const Span window{100, 200};
  EXPECT_TRUE(slotInside(100, 60, window));
  EXPECT_TRUE(slotInside(139, 60, window));
  EXPECT_FALSE(slotInside(140, 60, window));
  EXPECT_FALSE(slotInside(99, 60, window));
}

TEST(Slots, BusyTimesOfEitherCallInEitherColumn) {
  std::vector<Schedule> book;
  for (const char* line : {
           "QX1AAA,QX2BBB,12,21,1000,144,,,,",    // the pair
           "QX3CCC,QX1AAA,12,21,1200,144,,,,",    // first call as Stat B
           "QX2BBB,QX4DDD,12,22,0800,144,,,,",    // second call as Stat A
           "qx4ddd, qx2bbb ,12,22,0900,144,,,,",  // typed by hand
           "QX3CCC,QX4DDD,12,21,1100,144,,,,",    // neither
           "QX1AAA,QX2BBB,,,,144,,,no date,",     // no time: takes none
           "QX5EEE,QX2BBBB,12,23,0000,,,,,",      // another call
       }) {
    book.push_back(parseScheduleLine(line));
  }
  std::vector<Span> busy =
      busySpans(datedSchedules(book, UtcTime{2026, 12, 20, 0, 0}), "QX1AAA", "QX2BBB", 45);
  std::vector<UtcMinute> starts;
  for (const Span& s : busy) {
    EXPECT_EQ(s.end - s.start, 45);
    starts.push_back(s.start);
  }
  EXPECT_EQ(starts, (std::vector<UtcMinute>{at("2026-12-21T10:00"), at("2026-12-21T12:00"),
                                            at("2026-12-22T08:00"), at("2026-12-22T09:00")}));
  EXPECT_FALSE(sameCall("", ""));
  EXPECT_FALSE(sameCall("   ", "QX1AAA"));
}

// Every free slot by trying each minute: on the grid, inside a window, clear of the book.
std::vector<UtcMinute> plainFreeSlots(const std::vector<Span>& windows,
                                      const std::vector<Span>& busy, const SlotGrid& g,
                                      UtcMinute until) {
  std::vector<UtcMinute> out;
  for (UtcMinute m = g.from; m < until; ++m) {
    if ((m % kMinutesPerDay) % g.everyMinutes != 0) continue;
    bool inside = false, clear = true;
    for (const Span& w : windows) {
      // Every minute from m to m + length is a minute of the window.
      inside = inside || (m >= w.start && m + g.lengthMinutes <= w.end - 1);
    }
    for (const Span& b : busy) {
      for (UtcMinute k = m; k < m + g.lengthMinutes; ++k) {
        if (k >= b.start && k < b.end) clear = false;
      }
    }
    if (inside && clear) out.push_back(m);
  }
  return out;
}

TEST(Slots, FreeSlotsAreExactlyThoseAPlainCheckFinds) {
  std::mt19937 rng(18);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const UtcMinute day0 = at("2026-12-20T00:00");
    SlotGrid g;
    g.from = day0 + std::uniform_int_distribution<int>(0, 200)(rng);
    g.lengthMinutes = std::uniform_int_distribution<int>(1, 150)(rng);
    g.everyMinutes = std::uniform_int_distribution<int>(1, 100)(rng);
    const UtcMinute until = day0 + 3 * kMinutesPerDay;
    std::vector<Span> windows;
    for (UtcMinute m = day0 + std::uniform_int_distribution<int>(0, 300)(rng); m < until;) {
      UtcMinute end = std::min(until, m + std::uniform_int_distribution<int>(1, 600)(rng));
      windows.push_back(Span{m, end});
      m = end + std::uniform_int_distribution<int>(1, 600)(rng);
    }
    std::vector<Span> busy;
    int n = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < n; ++i) {
      UtcMinute s = day0 + std::uniform_int_distribution<int>(-200, 3 * kMinutesPerDay)(rng);
      busy.push_back(Span{s, s + g.lengthMinutes});
    }
    // Given out of order, and a longer one among them.
    if (n > 0) busy[0].end += 300;
    std::vector<UtcMinute> want = plainFreeSlots(windows, busy, g, until);
    EXPECT_EQ(freeSlots(windows, busy, g, 100000), want);
    std::size_t cut = want.size() / 2;
    EXPECT_EQ(
        freeSlots(windows, busy, g, cut == 0 ? 1 : cut),
        std::vector<UtcMinute>(
            want.begin(), want.begin() + std::min<std::size_t>(want.size(), cut == 0 ? 1 : cut)));
  }
}

}  // namespace
}  // namespace lunaplan

// The utilities on a full book: the chronological sort with CHRON.LPD, and the purge's
// rewrite of SCHED.LPD, in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "utilities/chron.h"
#include "utilities/purge.h"

namespace {

using namespace lunaplan;

struct FullBook {
  std::filesystem::path root;
  DataDir dir;
  Book book;
  explicit FullBook(const std::filesystem::path& r) : root(r), dir(r) {}
  // 630 schedules, latest first: the worst order for the sort.
  void fill() {
    // Slots count from 1. Slot 1 gets day 365, slots 2 and 3 share 364, and the last, 630, gets
    // day 50, so the dates run backwards through the table.
    for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
      Schedule& s = book.table[slot];
      int day = 365 - slot / 2;
      s.set(kStatA, "C" + std::to_string(slot));
      s.set(kStatB, "B" + std::to_string(slot % 97));
      // Division and remainder bind equally from left to right: day 365 gives 364 / 31 = 11 and so
      // month 12, day 50 gives month 2.
      s.set(kMo, std::to_string(1 + (day - 1) / 31 % 12));
      s.set(kDay, std::to_string(1 + (day - 1) % 28));
      s.set(kTime, std::to_string(slot % 24 * 100));
      s.set(kNotes, "a note of some length");
    }
  }
};

std::filesystem::path tempDir() {
  // mkdtemp() replaces the X's in place, so the template has to be a writable array; the returned
  // path is a copy that outlives it.
  char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
  return mkdtemp(tmpl);
}

void chronSortFullBook(benchmark::State& state) {
  FullBook full(tempDir());
  for (auto _ : state) {
    // The sort works on the book itself, so each round needs the unsorted order again; the refill
    // is kept out of the measured time.
    state.PauseTiming();
    full.fill();
    state.ResumeTiming();
    chronSort(full.book);
  }
  std::filesystem::remove_all(full.root);
}
BENCHMARK(chronSortFullBook);

void writeChronFileFullBook(benchmark::State& state) {
  FullBook full(tempDir());
  full.fill();
  for (auto _ : state) writeChronFile(full.book, full.dir);
  std::filesystem::remove_all(full.root);
}
BENCHMARK(writeChronFileFullBook)->Unit(benchmark::kMillisecond);

void purgeFileFullBook(benchmark::State& state) {
  FullBook full(tempDir());
  full.fill();
  // fill() writes the slots directly and leaves firstFree at 1; 631 is the value that marks every
  // slot as used.
  full.book.firstFree = ScheduleTable::kSlots + 1;
  for (auto _ : state) purgeFile(full.book, full.dir, 6, 30);
  std::filesystem::remove_all(full.root);
}
BENCHMARK(purgeFileFullBook)->Unit(benchmark::kMillisecond);

}  // namespace

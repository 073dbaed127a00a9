// The work behind one key press on a full book: listing a busy call, building the Sort Call
// list.
#include <benchmark/benchmark.h>

#include "console/scripted.h"
#include "screens/listing.h"
#include "screens/rollcall.h"

namespace {

using namespace lunaplan;

// The order of the members matters: con is built on io, and p on con and dir, so each must be
// declared after what it refers to.
struct FullBook {
  ScriptedFrontend io;
  Console con{io};
  DataDir dir{"/nonexistent"};
  Program p{con, dir};
  FullBook() {
    for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
      Schedule& s = p.book.table[slot];
      // Every sixth slot has BUSY as its first call: slot 6 pairs it with B6, slot 12 with OTHER.
      bool busy = slot % 6 == 0;
      s.set(kStatA, busy ? "BUSY" : "C" + std::to_string(slot));
      s.set(kStatB, slot % 12 == 0 ? "OTHER" : "B" + std::to_string(slot % 97));
      s.set(kMo, std::to_string(1 + slot % 12));
      // The day stays within 1 to 28, so it exists in every month.
      s.set(kDay, std::to_string(1 + slot % 28));
      s.set(kTime, std::to_string(slot % 24 * 100));
    }
  }
};

void listBusyCall(benchmark::State& state) {
  // Filled before the loop, so that only the listing is timed.
  FullBook book;
  for (auto _ : state) {
    listUpper(book.p, "BUSY");
    benchmark::DoNotOptimize(book.p.lists.upperCount);
  }
}
BENCHMARK(listBusyCall);

void buildSortCalls(benchmark::State& state) {
  FullBook book;
  for (auto _ : state) {
    buildSortCallList(book.p);
    benchmark::DoNotOptimize(book.p.calls.sortCalls.calls.size());
  }
}
BENCHMARK(buildSortCalls);

}  // namespace

// The schedule-file loader on any bytes: the table stays packed and within its fields, the
// lines beyond it are kept within their bound, and a rewrite of what was loaded loads back to
// the same book.
#include "book/schedfile.h"
#include "console/scripted.h"
#include "fuzz.h"

using namespace lunaplan;

namespace {

struct Book {
  ScriptedFrontend io;
  Console con{io};
  DataDir dir{"/fuzz"};
  Program p{con, dir};
  Book() { dir.setSysCalls(fuzz::MemoryFiles::table()); }
};

void checkTable(const Program& p) {
  int used = p.table.firstEmpty() - 1;
  FUZZ_CHECK(used >= 0 && used <= ScheduleTable::kSlots);
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
    const Schedule& s = p.table[slot];
    FUZZ_CHECK((slot <= used) == !s.statA().empty());
    for (int k = 1; k <= kFieldCount; ++k) {
      FUZZ_CHECK(s.get(k).find(',') == std::string::npos);
      FUZZ_CHECK(s.get(k).find('\n') == std::string::npos);
    }
  }
  FUZZ_CHECK(p.keptLineCount == 0 || used == ScheduleTable::kSlots);
  FUZZ_CHECK(p.keptLineCount <= kMaxKeptLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFiles::setFile(std::string(reinterpret_cast<const char*>(data), size));
  Book first;
  loadScheduleFile(first.p);
  checkTable(first.p);
  rewriteScheduleFile(first.p);
  const std::string written = fuzz::MemoryFiles::written();
  Book second;
  loadScheduleFile(second.p);
  checkTable(second.p);
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
    FUZZ_CHECK(first.p.table[slot] == second.p.table[slot]);
  }
  FUZZ_CHECK(first.p.keptLineCount == second.p.keptLineCount);
  // Every kept line was copied: the written file holds the table's lines and all of them.
  std::size_t lines = splitDosText(written).size();
  FUZZ_CHECK(lines ==
                 static_cast<std::size_t>(first.p.table.firstEmpty() - 1) + first.p.keptLineCount ||
             first.p.keptLinesCut);
  // A second rewrite gives the same bytes: what is written is what is read.
  rewriteScheduleFile(second.p);
  FUZZ_CHECK(fuzz::MemoryFiles::written() == written);
  return 0;
}

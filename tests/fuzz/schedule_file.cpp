// The schedule-file loader on any bytes: the table stays packed and within its fields, the
// lines beyond it are kept within their bound, and a rewrite of what was loaded loads back to
// the same book.
#include "book/schedfile.h"
#include "fuzz.h"

using namespace lunaplan;

namespace {

struct Loaded {
  DataDir dir{"/fuzz"};
  Book book;
  Loaded() {
    dir.setSysCalls(fuzz::MemoryFiles::table());
    FUZZ_CHECK(loadScheduleFile(book, dir).code == iocode::kOk);
  }
};

void checkTable(const Book& book) {
  int used = book.table.firstEmpty() - 1;
  FUZZ_CHECK(used >= 0 && used <= ScheduleTable::kSlots);
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
    const Schedule& s = book.table[slot];
    FUZZ_CHECK((slot <= used) == !s.statA().empty());
    for (int k = 1; k <= kFieldCount; ++k) {
      FUZZ_CHECK(s.get(k).find(',') == std::string::npos);
      FUZZ_CHECK(s.get(k).find('\n') == std::string::npos);
    }
  }
  FUZZ_CHECK(book.keptLineCount == 0 || used == ScheduleTable::kSlots);
  FUZZ_CHECK(book.keptLineCount <= kMaxKeptLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFiles::setFile(std::string(reinterpret_cast<const char*>(data), size));
  Loaded first;
  checkTable(first.book);
  rewriteScheduleFile(first.book, first.dir);
  const std::string written = fuzz::MemoryFiles::written();
  Loaded second;
  checkTable(second.book);
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
    FUZZ_CHECK(first.book.table[slot] == second.book.table[slot]);
  }
  FUZZ_CHECK(first.book.keptLineCount == second.book.keptLineCount);
  // Every kept line was copied: the written file holds the table's lines and all of them.
  std::size_t lines = splitDosText(written).size();
  FUZZ_CHECK(lines == static_cast<std::size_t>(first.book.table.firstEmpty() - 1) +
                          first.book.keptLineCount ||
             first.book.keptLinesCut);
  // A second rewrite gives the same bytes: what is written is what is read.
  rewriteScheduleFile(second.book, second.dir);
  FUZZ_CHECK(fuzz::MemoryFiles::written() == written);
  return 0;
}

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
  FUZZ_CHECK(book.keptLines.empty() || used == ScheduleTable::kSlots);
  FUZZ_CHECK(book.keptLines.size() <= kMaxKeptLines);
  for (const auto& line : book.keptLines) {
    FUZZ_CHECK(line.size() <= TextReader::kMaxLine);
    FUZZ_CHECK(!parseScheduleLine(line).statA().empty());
  }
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
  FUZZ_CHECK(first.book.keptLines == second.book.keptLines);
  // A second rewrite gives the same bytes: what is written is what is read.
  rewriteScheduleFile(second.book, second.dir);
  FUZZ_CHECK(fuzz::MemoryFiles::written() == written);
  return 0;
}

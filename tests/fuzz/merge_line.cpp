// The merge of a received file on any bytes, into a small book or one of 600 to 630: every
// stored schedule is the line as read with pa "X" or "D", its fields within the book's widths
// and free of commas, line feeds and end marks; the table stays packed and never passes slot 630;
// the book's schedules are left alone; and merging the same file again stores nothing.
#include <string>

#include "book/schedfile.h"
#include "fuzz.h"
#include "utilities/mergerecord.h"

using namespace lunaplan;

namespace {

// Merges every line of the file; the number of schedules stored.
int mergeAll(ScheduleTable& table, const std::string& text) {
  fuzz::MemoryFiles::setFile(text);
  DataDir dir{"/fuzz"};
  dir.setSysCalls(fuzz::MemoryFiles::table());
  TextReader in;
  FUZZ_CHECK(dir.openRead("QX1AAA.LPD", in) == iocode::kOk);
  int stored = 0;
  while (!in.eof()) {
    const std::string line = in.readLine();
    const int before = table.firstEmpty();
    int slot = 0;
    switch (mergeLine(table, line, slot)) {
      case MergeOutcome::kStored: {
        FUZZ_CHECK(slot == before && slot <= ScheduleTable::kSlots);
        const Schedule& s = table[slot];
        Schedule expected = readMergeRecord(line);
        FUZZ_CHECK(s.pa() == "X" || s.pa() == "D");
        expected.set(kPa, s.pa());
        FUZZ_CHECK(s == expected);
        FUZZ_CHECK(!s.statA().empty());
        for (int k = 1; k <= kFieldCount; ++k) {
          FUZZ_CHECK(static_cast<int>(s.get(k).size()) <= fieldWidth(k));
          FUZZ_CHECK(s.get(k).find_first_of(",\n\x1a") == std::string::npos);
        }
        FUZZ_CHECK(parseScheduleLine(scheduleLine(s)) == s);
        ++stored;
        break;
      }
      case MergeOutcome::kSkipped:
        FUZZ_CHECK(table.firstEmpty() == before);
        break;
      case MergeOutcome::kTableFull:
        FUZZ_CHECK(before == ScheduleTable::kSlots + 1);
        break;
    }
  }
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An even first byte gives a book of 600 to 630 schedules, where the table fills up; an odd
  // one a book of up to 15, which merges fast.
  const int first = size > 0 ? data[0] : 0;
  const int held = first % 2 == 0 ? 600 + first % 31 : first % 16;
  ScheduleTable table;
  for (int slot = 1; slot <= held; ++slot) {
    table[slot] = parseScheduleLine("QX" + std::to_string(slot % 7) + "AAA,QX" +
                                    std::to_string(slot % 5) + "BBB,1" + std::to_string(slot % 3) +
                                    ",2,0" + std::to_string(slot) + ",144,,P,,");
  }
  const ScheduleTable book = table;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int stored = mergeAll(table, text);
  FUZZ_CHECK(table.firstEmpty() == held + stored + 1);
  for (int slot = 1; slot <= held; ++slot) FUZZ_CHECK(table[slot] == book[slot]);
  const ScheduleTable once = table;
  FUZZ_CHECK(mergeAll(table, text) == 0);
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) FUZZ_CHECK(table[slot] == once[slot]);
  return 0;
}

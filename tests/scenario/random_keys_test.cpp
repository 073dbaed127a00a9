// Long runs of random keys, every key the program knows among them, on a small book and on a
// book with lines beyond the table: whatever is pressed, the program must not fail, the
// table must stay packed, and each time SCHED.LPD has been written, it must hold the book of
// the table (followed by the lines kept beyond it) when the program next asks for a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "harness.h"
#include "screens/listing.h"

namespace lunaplan::test {
namespace {

std::vector<Key> keyPool() {
  std::vector<Key> pool;
  // Typing: letters of the calls in the book, digits (dates, times, menu choices), the
  // pattern mark, a comma, a blank; Y and N answer the questions.
  for (char c : std::string("AaWwKk1234567890*, YyNnXQ")) pool.push_back(Key::ch(c));
  for (std::uint8_t c : {keys::kTab, keys::kTab, keys::kEnter, keys::kEnter, keys::kEnter,
                         keys::kEsc, keys::kBackspace, std::uint8_t(127)}) {
    pool.push_back(Key::ch(c));
  }
  for (std::uint8_t c = keys::kF1; c <= keys::kF10; ++c) pool.push_back(Key::ext(c));
  for (std::uint8_t c :
       {keys::kUp, keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd,
        keys::kIns, keys::kDel, keys::kPgUp, keys::kPgDn, keys::kAltP, keys::kAltX}) {
    pool.push_back(Key::ext(c));
  }
  return pool;
}

std::vector<Key> randomKeys(unsigned seed, int count) {
  const std::vector<Key> pool = keyPool();
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::vector<Key> out;
  for (int i = 0; i < count; ++i) out.push_back(pool[pick(gen)]);
  return out;
}

// A schedule as it is whatever the listings did to it: the smaller of its line and the line
// of its turned form.
std::string canonical(const Schedule& s) {
  return std::min(scheduleLine(s), scheduleLine(turnedRecord(s)));
}

// SCHED.LPD holds the table's schedules (the order may differ: the CHRON sort orders the
// table and leaves the file to the next rewrite) and then the kept lines, unchanged: lines of
// the book the run started with, in their order there.
::testing::AssertionResult fileHoldsTheBook(const ProgramRun& r,
                                            const std::vector<std::string>& book) {
  std::vector<std::string> file = r.fileLines();
  const std::size_t kept = r.program.book.keptLineCount;
  std::vector<std::string> table = r.tableLines();
  if (file.size() != table.size() + kept) {
    return ::testing::AssertionFailure() << "SCHED.LPD has " << file.size() << " lines, the table "
                                         << table.size() << " and " << kept << " kept";
  }
  auto from = book.begin();
  for (std::size_t i = table.size(); i < file.size(); ++i) {
    from = std::find(from, book.end(), file[i]);
    if (from == book.end()) {
      return ::testing::AssertionFailure() << "the kept line " << file[i] << " is not the book's";
    }
  }
  std::vector<std::string> fromFile, fromTable;
  for (std::size_t i = 0; i < table.size(); ++i) {
    fromFile.push_back(canonical(parseScheduleLine(file[i])));
    fromTable.push_back(canonical(parseScheduleLine(table[i])));
  }
  std::sort(fromFile.begin(), fromFile.end());
  std::sort(fromTable.begin(), fromTable.end());
  for (std::size_t i = 0; i < fromFile.size(); ++i) {
    if (fromFile[i] != fromTable[i]) {
      return ::testing::AssertionFailure()
             << "SCHED.LPD holds " << fromFile[i] << " where the table holds " << fromTable[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs one seed; the number of times SCHED.LPD was found written.
int runSeed(unsigned seed, const std::vector<std::string>& book) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ", "A"});
  r.dir.writeLines("SCHED.LPD", book);
  r.io = ScriptedFrontend(randomKeys(seed, 3000));
  // Each write of SCHED.LPD changes its time; the check runs at the next key read.
  std::string last = r.dir.read("SCHED.LPD");
  int checks = 0;
  r.io.onKeyRead([&] {
    std::string now = r.dir.read("SCHED.LPD");
    if (now == last) return;
    last = now;
    ++checks;
    ASSERT_TRUE(fileHoldsTheBook(r, book)) << "after key " << r.io.screensAtKeys().size() - 1;
  });
  r.start("");
  int used = r.program.book.table.firstEmpty() - 1;
  for (int slot = used + 2; slot <= ScheduleTable::kSlots; ++slot) {
    EXPECT_TRUE(r.program.book.table[slot].statA().empty()) << "a gap before slot " << slot;
  }
  // EDIT mode writes the file when it is left; until then the table is ahead of it.
  if (!r.program.edit.editMode) {
    EXPECT_TRUE(fileHoldsTheBook(r, book));
  }
  return checks;
}

TEST(RandomKeys, TheBookStaysWhole) {
  std::vector<std::string> book;
  for (int i = 1; i <= 30; ++i) {
    book.push_back((i % 3 ? "W1AW" : "K2XYZ") + std::string(",") + (i % 4 ? "A" : "W1AW") + ",1," +
                   std::to_string(i % 28) + ",0" + std::to_string(i % 10) + "00,,,,,");
  }
  int checks = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) checks += runSeed(seed, book);
  EXPECT_GT(checks, 40) << "the keys reach the writers";
}

TEST(RandomKeys, TheLinesBeyondTheTableStayWhole) {
  std::vector<std::string> book;
  for (int i = 1; i <= 632; ++i) {
    book.push_back((i % 5 ? "W1AW" : "K2XYZ") + std::string(",A,") + std::to_string(1 + i % 12) +
                   "," + std::to_string(1 + i % 28) + ",0100,,,,line " + std::to_string(i) + ",");
  }
  int checks = 0;
  for (unsigned seed = 101; seed <= 110; ++seed) checks += runSeed(seed, book);
  EXPECT_GT(checks, 10) << "the keys reach the writers";
}

}  // namespace
}  // namespace lunaplan::test

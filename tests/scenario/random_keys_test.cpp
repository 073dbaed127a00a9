// Long runs of random keys on a small book: whatever is pressed, the program must not fail,
// the table must stay packed, and outside EDIT mode SCHED.LPD must hold the book of the table.
#include <gtest/gtest.h>

#include <random>

#include "harness.h"

namespace lunaplan::test {
namespace {

std::vector<Key> randomKeys(unsigned seed, int count) {
  const std::vector<Key> pool = {
      Key::ch('A'),
      Key::ch('b'),
      Key::ch('1'),
      Key::ch('2'),
      Key::ch('*'),
      Key::ch(' '),
      Key::ch(','),
      Key::ch('y'),
      Key::ch('Y'),
      Key::ch('n'),
      Key::ch('W'),
      Key::ch(keys::kTab),
      Key::ch(keys::kTab),
      Key::ch(keys::kEnter),
      Key::ch(keys::kEnter),
      Key::ch(keys::kEsc),
      Key::ch(keys::kBackspace),
      Key::ext(keys::kUp),
      Key::ext(keys::kUp),
      Key::ext(keys::kDown),
      Key::ext(keys::kLeft),
      Key::ext(keys::kRight),
      Key::ext(keys::kDel),
      Key::ext(keys::kAltP),
      Key::ext(keys::kF1),
      Key::ext(keys::kF2),
      Key::ext(keys::kF3),
      Key::ext(keys::kF5),
      Key::ext(keys::kF6),
      Key::ext(keys::kF7),
      Key::ext(keys::kF8),
      Key::ext(keys::kF9),
      Key::ext(keys::kF10),
      Key::ext(keys::kPgUp),
      Key::ext(keys::kPgDn),
  };
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::vector<Key> out;
  for (int i = 0; i < count; ++i) out.push_back(pool[pick(gen)]);
  return out;
}

TEST(RandomKeys, TheBookStaysWhole) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"W1AW", "K2XYZ", "A"});
    std::vector<std::string> book;
    for (int i = 1; i <= 30; ++i) {
      book.push_back((i % 3 ? "W1AW" : "K2XYZ") + std::string(",") + (i % 4 ? "A" : "W1AW") +
                     ",1," + std::to_string(i % 28) + ",0" + std::to_string(i % 10) + "00,,,,,");
    }
    r.dir.writeLines("SCHED.LPD", book);
    std::vector<Key> keys = randomKeys(seed, 3000);
    ScriptedFrontend& io = r.io;
    io = ScriptedFrontend(keys);
    r.start("");
    SCOPED_TRACE("seed " + std::to_string(seed));
    // EDIT mode writes the file when it is left; until then the table is ahead of it.
    if (!r.program.editMode) {
      EXPECT_TRUE(r.fileMatchesTable());
    }
    int used = r.program.table.firstEmpty() - 1;
    for (int slot = used + 2; slot <= ScheduleTable::kSlots; ++slot) {
      ASSERT_TRUE(r.program.table[slot].statA().empty()) << "a gap before slot " << slot;
    }
    EXPECT_LE(used, 30 + 3000);
  }
}

}  // namespace
}  // namespace lunaplan::test

/*
 * Fills the record table from slot 1 up and checks the search for a free slot, the record counter
 * and the capacity warning, all read back from the cells of a scripted console.
 */
#include "screens/capacity.h"

#include <gtest/gtest.h>

#include "console/layout.h"
#include "console/scripted.h"

namespace lunaplan {
namespace {

// The members are built in this order, and con needs io just as p needs con and dir.
struct OnScreen {
  ScriptedFrontend io;
  Console con{io};
  DataDir dir{"/nonexistent"};
  Program p{con, dir};
  void fill(int records) {
    for (int slot = 1; slot <= records; ++slot) p.book.table[slot].set(kStatA, "X");
  }
};

TEST(FindFirstFree, CountsTheUsedSlots) {
  OnScreen b;
  EXPECT_EQ(findFirstFree(b.p), 1);
  showRecordCounter(b.p);
  EXPECT_EQ(b.con.screen.rowBytes(1, 70, 80), "[0/630]    ");
  b.fill(5);
  EXPECT_EQ(findFirstFree(b.p), 6);
  showRecordCounter(b.p);
  EXPECT_EQ(b.con.screen.rowBytes(1, 70, 80), "[5/630]    ");
  EXPECT_EQ(b.con.screen.rowBytes(12), std::string(80, ' ')) << "no warning";
}

TEST(FindFirstFree, WarnsWhenOnlyTheLastSlotIsLeft) {
  OnScreen b;
  b.fill(629);
  Screen& s = b.con.screen;
  s.window(1, 1, 80, 25);
  s.gotoXY(3, 4);
  EXPECT_EQ(findFirstFree(b.p), 630);
  EXPECT_EQ(s.rowBytes(12, 5, 61), kCapacityWarning);
  EXPECT_EQ(s.whereX(), 3);
  EXPECT_EQ(s.whereY(), 4);
  // In a window without a row 12 the move is ignored: the text goes where the cursor is.
  OnScreen small;
  // The window is screen row 10 alone, so its row 1, column 2 is where the warning begins.
  small.fill(629);
  small.con.screen.window(1, 10, 80, 10);
  small.con.screen.gotoXY(2, 1);
  findFirstFree(small.p);
  EXPECT_EQ(small.con.screen.rowBytes(10, 2, 58), kCapacityWarning);
  EXPECT_EQ(small.con.screen.whereX(), 2);
}

TEST(FindFirstFree, AFullTableHasNoFreeSlot) {
  OnScreen b;
  b.fill(630);
  // 631 is one past the last slot and no place to store a record.
  EXPECT_EQ(findFirstFree(b.p), 631);
  EXPECT_TRUE(tableFull(b.p));
  showRecordCounter(b.p);
  EXPECT_EQ(b.con.screen.rowBytes(1, 70, 78), "[630/630]");
}

}  // namespace
}  // namespace lunaplan

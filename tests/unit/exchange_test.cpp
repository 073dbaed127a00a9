/*
 * Tests the path of schedules exchanged with another station: a call becomes a file name, a line
 * of text becomes a record, and the record is merged into a table in memory. tableOf builds such a
 * table from lines, and the merge tests then check the outcome, the slot and the marks that
 * mergeLine leaves. Duplicates are judged first by isDuplicate alone, then again through
 * mergeLine. The last test needs real files, links and folders in a TempDir to see which of them
 * searchFiles offers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "book/schedfile.h"
#include "files/dirsearch.h"
#include "support/tempdir.h"
#include "utilities/exchangename.h"
#include "utilities/mergerecord.h"

namespace lunaplan {
namespace {

using test::TempDir;

TEST(ExchangeFileName, MapsSafeCallsAndRefusesTheRest) {
  struct Case {
    const char* call;
    const char* name;  // nullptr: refused
  };
  // A slash becomes a hyphen, while points, backslashes, blanks and small letters are refused, so
  // "../W1ABC" never turns into a path. A call that begins with SCHED, INDEX or CHRON is refused
  // as well: INDEX/2 would give INDEX-2.LPD, which looks like one of the program's own files. SCHE
  // is too short for that rule and XSCHED does not begin with the word, so both pass.
  const Case cases[] = {
      {"QX1AAA", "QX1AAA.LPD"},
      {"W1ABC/P", "W1ABC-P.LPD"},
      {"/P", "-P.LPD"},
      {"W1ABC/QRP1", "W1ABC-QRP1.LPD"},
      {"DL-1234567", "DL-1234567.LPD"},
      {"", nullptr},
      {"W1 ABC", nullptr},
      {" W1ABC", nullptr},
      {"..", nullptr},
      {"../W1ABC", nullptr},
      {"W1ABC\\P", nullptr},
      {"W1.ABC", nullptr},
      {"w1abc", nullptr},
      {"W1ABC*", nullptr},
      {"SCHED", nullptr},
      {"SCHEDULE", nullptr},
      {"INDEX/2", nullptr},
      {"CHRON", nullptr},
      {"sched", nullptr},
      {"Index", nullptr},
      {"SCHE", "SCHE.LPD"},
      {"XSCHED", "XSCHED.LPD"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> name = exchangeFileName(c.call);
    if (c.name) {
      // value_or turns an unexpected refusal into a plain mismatch instead of reading an empty
      // optional.
      EXPECT_EQ(name.value_or("(refused)"), c.name) << c.call;
    } else {
      // The message is built only when the check fails, that is when name holds a value, so *name
      // is valid here.
      EXPECT_FALSE(name.has_value()) << c.call << " gave " << *name;
    }
  }
  // The explicit length keeps the zero byte and what follows it; built from the literal alone, the
  // string would end at "W1".
  EXPECT_FALSE(exchangeFileName(std::string("W1\0AB", 5)).has_value());
  EXPECT_FALSE(exchangeFileName("W1\xC3\x84").has_value());
}

// The match is on the beginning of the name, whatever its letter case: SchedOld.lpd counts as own,
// XINDEX.LPD does not.
TEST(ExchangeFileName, OwnFilesInAnyCase) {
  for (const char* name : {"SCHED.LPD", "sched.lpd", "SchedOld.lpd", "INDEX2.LPD", "chron.LPD"}) {
    EXPECT_TRUE(isOwnFileName(name)) << name;
  }
  for (const char* name : {"SCHE.LPD", "XINDEX.LPD", "CHRO.LPD", "QX1AAA.LPD"}) {
    EXPECT_FALSE(isOwnFileName(name)) << name;
  }
}

TEST(MergeRecord, ReadsTheFirst75CharactersAsAScheduleLine) {
  EXPECT_EQ(scheduleLine(readMergeRecord("QX1AAA,QX2BBB,12,23,1230,1296,P,P,NOTE,")),
            "QX1AAA,QX2BBB,12,23,1230,1296,P,P,NOTE,");
  // The first call is cut from 12 characters to 10, the month 123 to 12 and the time 12345 to
  // 1234. The line stops after its eighth comma, so the notes come out empty.
  EXPECT_EQ(scheduleLine(readMergeRecord("QX1AAAAAAAAA,QX2BBB,123,4,12345,,PP,QQ,")),
            "QX1AAAAAAA,QX2BBB,12,4,1234,,P,Q,,")
      << "every field is cut to the book's width";
  // The notes start at character 43: a comma at 75 still ends them, one at 76 is never read,
  // and without it the field is empty.
  const std::string head = "QX1AAAAAAA,QX2BBBBBBB,12,23,1230,1296,P,P,";
  ASSERT_EQ(head.size(), 42u);
  // The comma ends a field of 32 letters, of which the book keeps 26.
  EXPECT_EQ(readMergeRecord(head + std::string(32, 'n') + ",").notes(), std::string(26, 'n'));
  EXPECT_EQ(readMergeRecord(head + std::string(33, 'n') + ",").notes(), "");
}

// A table holding the given lines in slots 1, 2, ...
ScheduleTable tableOf(const std::vector<std::string>& lines) {
  ScheduleTable t;
  // Slots count from 1, so a table made from one line has slot 2 as its first empty one.
  int slot = 1;
  for (const auto& l : lines) t[slot++] = parseScheduleLine(l);
  return t;
}

TEST(MergeRecord, DuplicatesAreTheSameScheduleWithEitherStationFirst) {
  const ScheduleTable book = tableOf({"QX1AAA,QX2BBB,12,23,1230,144,P,,NOTE,"});
  struct Case {
    const char* line;
    bool duplicate;
  };
  const Case cases[] = {
      {"QX1AAA,QX2BBB,12,23,1230,144,P,,NOTE,", true},
      {"QX1AAA,QX2BBB,12,23,1230,144,X,,NOTE,", true},  // pa is not compared
      {"QX1AAA,QX2BBB,12,23,1230,144,,,NOTE,", true},
      {"QX2BBB,QX1AAA,12,23,1230,144,,,NOTE,", true},  // stations exchanged
      // Nor is pb: a listing turns the marks round, the other station marks its own passes.
      {"QX2BBB,QX1AAA,12,23,1230,144,,P,NOTE,", true},
      {"QX1AAA,QX2BBB,12,23,1230,144,P,P,NOTE,", true},
      {"QX1AAA,QX2BBB,12,23,1230,144,D,X,NOTE,", true},
      {"QX1AAA,QX2BBB,12,23,1230,432,P,,NOTE,", false},
      {"QX1AAA,QX2BBB,12,23,1231,144,P,,NOTE,", false},
      {"QX1AAA,QX2BBB,12,24,1230,144,P,,NOTE,", false},
      {"QX1AAA,QX2BBB,11,23,1230,144,P,,NOTE,", false},
      {"QX1AAA,QX2BBB,12,23,1230,144,P,,NOTE ,", false},  // blanks count
      {"qx1aaa,QX2BBB,12,23,1230,144,P,,NOTE,", false},   // and so does case
      {"QX1AAA,QX3CCC,12,23,1230,144,P,,NOTE,", false},
      {"QX1AAA,,12,23,1230,144,P,,NOTE,", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDuplicate(book, 1, readMergeRecord(c.line)), c.duplicate) << c.line;
  }
  // The second argument is the last slot compared; with 0 even the exact copy in slot 1 is not
  // found.
  EXPECT_FALSE(isDuplicate(book, 0, readMergeRecord(cases[0].line))) << "only slots 1..n count";
}

TEST(MergeRecord, NewSchedulesAreMarkedXOrDForADoubleBooking) {
  struct Case {
    const char* book;
    const char* line;
    const char* pa;
  };
  // The new line has another band than the book's, 432 against 144, so it is no duplicate and gets
  // stored. D needs the same month, day and time and one shared station in either position; the
  // band plays no part in it.
  const Case cases[] = {
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX1AAA,QX9ZZZ,12,23,1230,432,,,,", "D"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX9ZZZ,QX1AAA,12,23,1230,432,,,,", "D"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX2BBB,QX9ZZZ,12,23,1230,432,,,,", "D"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX9ZZZ,QX2BBB,12,23,1230,432,,,,", "D"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX9ZZZ,QX8YYY,12,23,1230,432,,,,", "X"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX1AAA,QX9ZZZ,12,23,1231,432,,,,", "X"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX1AAA,QX9ZZZ,12,3,1230,432,,,,", "X"},
      {"QX1AAA,QX2BBB,12,23,1230,144,,,,", "QX1AAA,QX2BBB,12,23,1230,432,,,,", "D"},
      // An empty month, day or time never double-books, even against the same emptiness.
      {"QX1AAA,QX2BBB,,23,1230,144,,,,", "QX1AAA,QX9ZZZ,,23,1230,432,,,,", "X"},
      {"QX1AAA,QX2BBB,12,,1230,144,,,,", "QX1AAA,QX9ZZZ,12,,1230,432,,,,", "X"},
      {"QX1AAA,QX2BBB,12,23,,144,,,,", "QX1AAA,QX9ZZZ,12,23,,432,,,,", "X"},
      // Two schedules without Stat B share no station.
      {"QX1AAA,,12,23,1230,144,,,,", "QX9ZZZ,,12,23,1230,432,,,,", "X"},
      {"QX1AAA,,12,23,1230,144,,,,", "QX1AAA,,12,23,1230,432,,,,", "D"},
  };
  for (const Case& c : cases) {
    ScheduleTable t = tableOf({c.book});
    // Starts at a value other than the expected 2, so the check below proves that mergeLine set
    // it.
    int slot = 0;
    ASSERT_EQ(mergeLine(t, c.line, slot), MergeOutcome::kStored) << c.line;
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(t[2].pa(), c.pa) << c.book << " / " << c.line;
    EXPECT_EQ(t[1], parseScheduleLine(c.book)) << "the book's schedule is left alone";
  }
}

TEST(MergeRecord, SkipsDuplicatesAndEmptyStatAAndStopsAtAFullTable) {
  ScheduleTable t = tableOf({"QX1AAA,QX2BBB,12,23,1230,144,,,,"});
  int slot = 0;
  EXPECT_EQ(mergeLine(t, "", slot), MergeOutcome::kSkipped);
  EXPECT_EQ(mergeLine(t, ",QX2BBB,1,2,0300,,,,,", slot), MergeOutcome::kSkipped);
  EXPECT_EQ(mergeLine(t, "QX2BBB,QX1AAA,12,23,1230,144,,,,", slot), MergeOutcome::kSkipped);
  EXPECT_EQ(t.firstEmpty(), 2) << "nothing was stored";
  // A pass mark longer than the book keeps is still known again.
  ASSERT_EQ(mergeLine(t, "QX3CCC,QX4DDD,1,2,0300,,,PQ,,", slot), MergeOutcome::kStored);
  EXPECT_EQ(scheduleLine(t[2]), "QX3CCC,QX4DDD,1,2,0300,,X,P,,");
  // The stored record now has X for pa and a pb cut to P, yet the same line is recognised, since
  // neither mark is compared.
  EXPECT_EQ(mergeLine(t, "QX3CCC,QX4DDD,1,2,0300,,,PQ,,", slot), MergeOutcome::kSkipped);

  // Fills the rest of the table, with the slot number as the time so that the rows differ. The
  // duplicate tried below has the time 630 and therefore matches slot 630.
  for (int s = 3; s <= ScheduleTable::kSlots; ++s) {
    t[s] = parseScheduleLine("QX5EEE,QX6FFF,1,1," + std::to_string(s) + ",,,,,");
  }
  const ScheduleTable before = t;
  EXPECT_EQ(mergeLine(t, "QX7GGG,,1,1,0001,,,,,", slot), MergeOutcome::kTableFull);
  // Duplicates are looked for before a free slot is, so a full table still answers kSkipped here.
  EXPECT_EQ(mergeLine(t, "QX5EEE,QX6FFF,1,1,630,,,,,", slot), MergeOutcome::kSkipped)
      << "a duplicate is still only a duplicate";
  for (int s = 1; s <= ScheduleTable::kSlots; ++s) ASSERT_EQ(t[s], before[s]);
}

TEST(DirSearch, OrdinaryVisibleFilesBySuffixInAStableOrder) {
  TempDir t;
  namespace fs = std::filesystem;
  // A.LPD and a.lpd must be two files, which takes a file system that tells letter case apart.
  // FLPD has no point before the suffix, and G.LPD.BAK does not end in it.
  for (const char* name :
       {"B.LPD", "a.lpd", "A.LPD", "C.Lpd", ".H.LPD", "E.TXT", "FLPD", "G.LPD.BAK", "SCHED.LPD"}) {
    t.write(name, "x,\r\n");
  }
  fs::create_directory(t.path() / "D.LPD");
  fs::create_symlink("B.LPD", t.path() / "L.LPD");
  fs::create_symlink("NOWHERE.LPD", t.path() / "M.LPD");
  fs::create_symlink("D.LPD", t.path() / "N.LPD");
  DataDir dir(t.path());
  // A link is not offered, even one to a file of the directory: a received file is never read
  // through one.
  const std::vector<std::string> expected = {"A.LPD", "a.lpd", "B.LPD", "C.Lpd", "SCHED.LPD"};
  // Names sort without regard to case, and capitals come first where that leaves a tie.
  EXPECT_EQ(searchFiles(dir, ".LPD"), expected);
  EXPECT_EQ(searchFiles(dir, ".lpd"), expected);
  // A directory that does not exist gives an empty list, not an exception.
  EXPECT_EQ(searchFiles(DataDir(t.path() / "missing"), ".LPD"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lunaplan

/*
 * Follows a schedule record from its text fields to the file on disk. Values are cut to their
 * field's width as they are set, and the date strings of a record give one number for
 * chronological order. Records sit in a table with slots 1 to 630, and a pair of functions turns
 * them into comma-separated lines and back. The last test joins these parts: it loads a file with
 * more lines than the table has slots, rewrites it and compares the bytes.
 */
#include "book/schedule.h"

#include <gtest/gtest.h>

#include "book/frequency.h"
#include "book/schedfile.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

TEST(Schedule, FieldsAreCutToTheirWidths) {
  Schedule s;
  s.set(kStatA, "ABCDEFGHIJKL");
  s.set(kMo, "123");
  s.set(kPa, "PX");
  s.set(kNotes, std::string(30, 'n'));
  EXPECT_EQ(s.statA(), "ABCDEFGHIJ");
  EXPECT_EQ(s.mo(), "12");
  EXPECT_EQ(s.pa(), "P");
  EXPECT_EQ(s.notes(), std::string(26, 'n'));
  // The pad is not simply the field's width in blanks: Stat A has none, while Stat B and the notes
  // get 10 and 26, their full widths.
  EXPECT_EQ(fieldPad(kStatA), "");
  EXPECT_EQ(fieldPad(kStatB), std::string(10, ' '));
  EXPECT_EQ(fieldPad(kNotes), std::string(26, ' '));
  const int columns[] = {1, 13, 25, 30, 34, 40, 47, 50, 53};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(fieldColumn(k), columns[k - 1]);
}

// Leading blanks and a sign are accepted, but a trailing blank or any other stray character makes
// the whole text 0. A result of 0 therefore does not tell a bad field from a real zero. A leading
// zero does not mean octal: "0610" is 610.
TEST(Schedule, ToNumber) {
  const std::pair<const char*, int> cases[] = {
      {" 7", 7}, {"7 ", 0}, {"", 0},   {"-3", -3},     {"+12", 12}, {"0610", 610},
      {"1a", 0}, {"-", 0},  {"  ", 0}, {"2359", 2359}, {"1 2", 0},  {"ab", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(toNumber(text), value) << '"' << text << '"';
}

Schedule dated(const char* mo, const char* day, const char* time) {
  Schedule s;
  s.set(kStatA, "A");
  s.set(kMo, mo);
  s.set(kDay, day);
  s.set(kTime, time);
  return s;
}

// The key is the day of the year times 10000 plus the time, so December 31 at 2359 gives 365 *
// 10000 + 2359 = 3652359. Without a date the key is 999999999, above that of the year's last
// minute, so such records come last in ascending order.
TEST(Schedule, DayOfYearAndChronologicalKey) {
  EXPECT_EQ(chronKey(dated("12", "31", "2359")), 3652359);
  EXPECT_EQ(chronKey(dated("", "", "")), 999999999);
  // An empty day counts as 0, which leaves the days of January and February: 31 + 28 = 59.
  // February has 28 days here whatever the year, so March 1 is day 60.
  EXPECT_EQ(dayOfYear("3", ""), 59);
  EXPECT_EQ(chronKey(dated("3", "1", "0900")), 600900);
  EXPECT_EQ(chronKey(dated("2", "28", "2300")), 592300);
  EXPECT_EQ(dayOfYear("1 ", "5"), 5) << "a month that is no number counts as month 0";
  // Months outside 1..12 are taken as month 0, like an empty month.
  EXPECT_EQ(dayOfYear("13", "5"), 5);
  EXPECT_EQ(dayOfYear("-1", "5"), 5);
  EXPECT_EQ(monthLength(2), 28);
  EXPECT_EQ(monthLength(13), 0);
}

TEST(ScheduleTable, FirstEmptySlot) {
  ScheduleTable t;
  EXPECT_EQ(t.firstEmpty(), 1);
  for (int slot = 1; slot <= 5; ++slot) t[slot].set(kStatA, "X");
  EXPECT_EQ(t.firstEmpty(), 6);
  for (int slot = 6; slot <= 630; ++slot) t[slot].set(kStatA, "X");
  // The answer for a full table is one past the last slot, and indexing with it throws, so a
  // caller must compare it with the table's size first.
  EXPECT_EQ(t.firstEmpty(), 631) << "a full table has no free slot";
  EXPECT_THROW(t[631], std::out_of_range);
  t.clear();
  EXPECT_EQ(t.firstEmpty(), 1);
}

// The slots live in blocks made as they are first written: what is read, copied and kept
// must not depend on which blocks exist.
TEST(ScheduleTable, SlotsReadTheSameWhereverTheirBlocksAre) {
  ScheduleTable t;
  // Reading through a const reference takes the const operator, which has to answer for a slot
  // whose block was never made.
  const ScheduleTable& view = t;
  EXPECT_TRUE(view[630].statA().empty()) << "a slot never written reads free";
  EXPECT_THROW(view[0], std::out_of_range);
  EXPECT_THROW(view[631], std::out_of_range);
  // This reference is held while the loop below writes slots 2 to 599, so it would dangle if
  // making further blocks moved the existing ones.
  Schedule& first = t[1];
  first.set(kStatA, "QX1AAA");
  t[600].set(kStatA, "QX2BBB");
  for (int slot = 2; slot <= 599; ++slot) t[slot].set(kNotes, "n");
  EXPECT_EQ(&first, &t[1]) << "a slot does not move when other blocks are made";
  EXPECT_EQ(first.statA(), "QX1AAA");

  ScheduleTable copy = t;
  EXPECT_EQ(copy[600].statA(), "QX2BBB");
  EXPECT_EQ(copy[599].notes(), "n");
  copy[1].set(kStatA, "QX3CCC");
  EXPECT_EQ(t[1].statA(), "QX1AAA") << "a copy is its own";

  // Assigned from a table with fewer blocks, a table keeps none of its own schedules.
  ScheduleTable small;
  // Only slot 2 is filled, so after the assignment slots 1 and 600 of the copy, which held QX3CCC
  // and QX2BBB, must read empty and slot 1 is the first free one again.
  small[2].set(kStatA, "QX4DDD");
  copy = small;
  EXPECT_EQ(copy[2].statA(), "QX4DDD");
  EXPECT_TRUE(copy[1].statA().empty());
  EXPECT_TRUE(copy[600].statA().empty());
  EXPECT_EQ(copy.firstEmpty(), 1);
}

// A comma ends a field rather than separating two, so a complete line has nine commas, one after
// each field, and text behind the last comma belongs to no field. The width limits hold here too:
// twelve letters of Stat A become ten.
TEST(ScheduleLine, SplitsAtCommas) {
  Schedule s = parseScheduleLine("AB1CD,EF2GH,1,5");
  EXPECT_EQ(s.statA(), "AB1CD");
  EXPECT_EQ(s.statB(), "EF2GH");
  EXPECT_EQ(s.mo(), "1");
  EXPECT_EQ(s.day(), "") << "the 5 after the last comma is dropped";
  EXPECT_EQ(s.notes(), "");
  EXPECT_EQ(parseScheduleLine("ABCDEFGHIJKL,B,,,,,,,,").statA(), "ABCDEFGHIJ");
  Schedule full = parseScheduleLine("XX1AAA,YY2BBB,12,23,1230,432,P,,,");
  EXPECT_EQ(full.pa(), "P");
  EXPECT_EQ(full.notes(), "");
  EXPECT_EQ(scheduleLine(full), "XX1AAA,YY2BBB,12,23,1230,432,P,,,");
  Schedule extra = parseScheduleLine("A,B,1,2,3,4,5,6,7,8,9,");
  EXPECT_EQ(extra.notes(), "7") << "fields after the ninth are dropped";
  Schedule blanks = parseScheduleLine(" A , B ,1 ,,,,,,  notes  ,");
  EXPECT_EQ(blanks.statA(), " A ") << "nothing is trimmed";
  EXPECT_EQ(blanks.notes(), "  notes  ");
}

// Commas are not escaped, so one inside a note would end the field early; the values here avoid
// them and fit their widths, which is what makes the round trip exact.
TEST(ScheduleLine, RoundTripOfRecordsWithoutCommas) {
  Schedule s;
  const char* values[] = {
      "W1ABC/P", "K2XYZ", "12", "31", "2359", "1296", "P", "X", "rig: 2x17el; 1kW ok"};
  for (int k = 1; k <= 9; ++k) s.set(k, values[k - 1]);
  EXPECT_EQ(parseScheduleLine(scheduleLine(s)), s);
  Schedule empty;
  empty.set(kStatA, "A");
  EXPECT_EQ(scheduleLine(empty), "A,,,,,,,,,");
  EXPECT_EQ(parseScheduleLine(scheduleLine(empty)), empty);
}

// A name with G is looked up, not multiplied by 1000: "2.3G" gives 2304 and "10G" gives 10368,
// while "2.4G" is no known name and is refused. Letter case and outer blanks do not matter, but a
// blank inside, as in "10 G", does. Zero and negative numbers are no frequency either.
TEST(ScheduleFrequency, NumbersOfMhzAndTheMicrowaveBandsNames) {
  const std::pair<const char*, double> read[] = {
      {"1296", 1296}, {" 432", 432},  {"50.1", 50.1}, {"144 ", 144},   {".5", 0.5},
      {"2.3G", 2304}, {"3.4G", 3400}, {"5.7G", 5760}, {"10G", 10368},  {"24G", 24048},
      {"47G", 47088}, {"76G", 76032}, {"10g", 10368}, {" 24g", 24048}, {"5.7g", 5760},
  };
  for (const auto& [field, mhz] : read) EXPECT_EQ(scheduleFrequencyMhz(field), mhz) << field;
  for (const char* no : {"", "    ", "3CM", "10GH", "G", "1.2.", ".", "0", "0.0", "-144", "1 2",
                         "10 G", "2.4G", "10M"}) {
    EXPECT_FALSE(scheduleFrequencyMhz(no)) << no;
  }
}

}  // namespace
}  // namespace lunaplan

namespace lunaplan {
namespace {

// The lines kept beyond the table are copied as every reader reads them, however they are
// written: runs of lines as the program writes them go out as they stand, and every other line
// (a bare LF, a line too long, one without Stat A, an end marker) as the reader gives it.
TEST(ScheduleFile, KeptLinesAreCopiedAsTheyRead) {
  // These lines fill every slot, so all the lines added after them fall beyond the table.
  std::string file;
  for (int i = 1; i <= ScheduleTable::kSlots; ++i)
    file += "T" + std::to_string(i) + ",X,,,,,,,,\r\n";
  std::string kept;
  for (int i = 0; i < 5000; ++i) {
    kept += "K" + std::to_string(i) + ",Y,1,1,0100,,,,note,";
    // Each odd form turns up ten times in the 5000 lines, with long runs of regular lines between,
    // so the copying has to switch between the two ways again and again.
    switch (i % 500) {
      case 7:
        kept += "\n";
        break;  // a Unix line end
      case 8:
        kept += std::string(300, 'z') + "\r\n";
        break;  // longer than a line may be
      case 9:
        kept += "\r\n,no stat a,\r\nno comma\r\n\r\n";
        break;
      default:
        kept += "\r\n";
    }
  }
  kept += "LAST,Y,,,,,,,,";  // no line end
  test::TempDir t;
  // The byte 0x1A ends a DOS text, so the record behind it must not appear in the rewritten file.
  t.write("SCHED.LPD", file + kept + "\x1a" + "hidden,Z,\r\n");
  DataDir dir(t.path());
  Book book;
  ASSERT_EQ(loadScheduleFile(book, dir).code, iocode::kOk);
  rewriteScheduleFile(book, dir);
  std::string expected = file;
  // The expected text comes from the reader's own functions, so it follows their treatment of long
  // lines without repeating the limit here. Lines whose Stat A reads empty are left out, and the
  // rest end in CR LF, including LAST, which had no line end.
  for (const std::string& line : splitDosText(kept)) {
    if (!parseScheduleLine(line).statA().empty()) expected += line + "\r\n";
  }
  EXPECT_EQ(t.read("SCHED.LPD"), expected);
}

}  // namespace
}  // namespace lunaplan

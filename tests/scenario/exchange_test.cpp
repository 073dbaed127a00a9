/*
 * Tests saving a station's listed schedules to an exchange file and merging such files into
 * another book. A Station owns a temporary folder, a scripted console and the program state;
 * open() loads a book and can list a call, after which save(), merge() or askMerge() runs one
 * utility with its keys. When the keys run out in the middle of a utility, the screen stays as it
 * was at that wait, and that is how the file list and its prompt are inspected. Results are
 * compared in three places: screen, table in memory and files on disk. The last test takes the
 * same path through the real menu.
 */
#include "utilities/exchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/scripted.h"
#include "harness.h"
#include "screens/listing.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan::test {
namespace {

namespace fs = std::filesystem;

// Stands in the two places of the number prompt that have no digit yet, and in the unanswered
// [Y/N] field.
constexpr char kFill = '\xB0';
const std::string kPrompt = "  Press number key(s) to select file to process. [<ESC> to exit] ";

// One station's book in a folder of its own (with room around it to see that nothing is
// written outside), the program state, and the utilities run directly as the menu runs them.
struct Station {
  // The order of these members matters: they are initialised from top to bottom, and the folder
  // needs the root, the console its frontend, and the program both the console and the data
  // folder.
  TempDir root;
  fs::path folder = makeFolder(root.path());
  ScriptedFrontend io;
  Console con{io};
  DataDir dir{folder};
  Program p{con, dir};

  static fs::path makeFolder(const fs::path& root) {
    fs::create_directory(root / "book");
    return root / "book";
  }

  // Writes straight to disk and not through dir, so faults injected into dir do not touch the
  // preparation. An existing file is replaced, and an empty list gives an empty file, which is
  // enough for a test that looks at names alone.
  void write(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const { return root.read("book/" + name); }
  std::vector<std::string> lines(const std::string& name) const { return splitDosText(read(name)); }

  // Loads SCHED.LPD and lists the call in the upper window, as choosing it does.
  Station& open(const std::vector<std::string>& book, const std::string& call = "") {
    write("SCHED.LPD", book);
    loadBook(p);
    p.choice.currentCall = call;
    // Without a call the upper window stays empty. That suits the merge tests, which need the
    // loaded book but no listing.
    if (!call.empty()) listUpper(p, call);
    return *this;
  }

  // Runs a utility inside the menu box with the keys; false when the keys ran out first.
  bool run(const std::function<void()>& utility, const std::string& keys) {
    // Drawn afresh for each run, so that the utility starts inside the menu box as it would from
    // the menu, whatever the previous run left on the screen.
    drawBox(p.scr(), Box::kMenu);
    io.addKeys(keys);
    try {
      // Asking for a key when none is left throws ScriptEnd out of the utility. Screen, table and
      // files keep what was done up to then, so false is the expected result wherever a test wants
      // to look at a waiting prompt.
      utility();
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }
  bool save(const std::string& keys = "y") {
    return run([&] { saveUpperWindow(con, dir, upperSchedules(p.lists), p.lists.upperFound); },
               keys);
  }
  // Starts with the [Y/N] question and goes on to the file list after a yes; merge() below goes to
  // the list at once.
  bool askMerge(const std::string& keys) {
    return run([&] { confirmMerge(con, dir, p.book, p.calls); }, keys);
  }
  bool merge(const std::string& keys) {
    return run([&] { mergeFiles(con, dir, p.book, p.calls); }, keys);
  }

  // Row r of the menu box's interior, trailing blanks dropped.
  std::string boxRow(int r) const { return trim(con.screen.rowBytes(11 + r, 47, 78)); }
  // Leaves out columns 1 and 80, so index 0 of the result is screen column 2.
  std::string row(int r) const { return trim(con.screen.rowBytes(r, 2, 79)); }
  static std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::vector<std::string> tableLines() const {
    std::vector<std::string> out;
    // The used slots run from 1 to the first one with an empty Stat A. A full table has no such
    // slot, so the bound on kSlots is what ends the loop there.
    for (int slot = 1; slot <= ScheduleTable::kSlots && !p.book.table[slot].statA().empty();
         ++slot) {
      out.push_back(scheduleLine(p.book.table[slot]));
    }
    return out;
  }

  // Every file under the root with its contents (directories as "/").
  std::map<std::string, std::string> snapshot() const {
    // Comparing two of these maps shows a file that was added, removed or changed, in the
    // station's folder or beside it.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
      std::string rel = fs::relative(e.path(), root.path()).string();
      out[rel] = e.is_directory() ? "/" : root.read(rel);
    }
    return out;
  }
};

// A row of the merge screen's interior (columns 2-79) with texts at screen columns.
std::string layout(const std::vector<std::pair<int, std::string>>& texts) {
  // Column 4, where the first entry of a row begins, is index 2 here. The result is trimmed like
  // that of Station::row(), so the two can be compared directly.
  std::string row(78, ' ');
  for (const auto& [col, text] : texts)
    row.replace(static_cast<std::size_t>(col - 2), text.size(), text);
  return Station::trim(row);
}

// For QX1AAA this holds a dated line, one with the call in Stat B and one without a date; the
// QX4DDD line belongs to other stations and must not be saved.
const std::vector<std::string> kBookA = {
    "QX1AAA,QX2BBB,12,23,1230,144,P,,FIRST,",
    "QX3CCC,QX1AAA,12,20,0800,432,,P,TURNED,",
    "QX4DDD,QX5EEE,1,1,0100,,,,,",
    "QX1AAA,QX6FFF,,,,,,,UNDATED,",
};

TEST(Exchange, SaveThenMergeIntoAnotherBookRoundTrips) {
  Station a;
  a.open(kBookA, "QX1AAA");
  ASSERT_TRUE(a.save("y"));
  // The lines are sorted by date with the undated one last. The QX3CCC record is turned round to
  // put QX1AAA first, and its P moves along with its station from the second of the two mark
  // fields to the first.
  EXPECT_EQ(a.read("QX1AAA.LPD"),
            "QX1AAA,QX3CCC,12,20,0800,432,P,,TURNED,\r\n"
            "QX1AAA,QX2BBB,12,23,1230,144,P,,FIRST,\r\n"
            "QX1AAA,QX6FFF,,,,,,,UNDATED,\r\n")
      << "the upper window's lines in its order, the call in Stat A";
  EXPECT_EQ(a.boxRow(6), "                        [Y/N] Y");
  EXPECT_EQ(a.boxRow(8), "  Writing file QX1AAA.LPD");
  EXPECT_EQ(a.boxRow(10), "         PLEASE wait...");
  EXPECT_EQ(a.io.delays(), std::vector<int>{3000});

  Station b;
  const std::vector<std::string> bookB = {
      "QX2BBB,QX1AAA,12,23,1230,144,,,FIRST,",  // the same schedule seen from QX2BBB
      "QX3CCC,QX7GGG,12,20,0800,50,,,,",        // QX3CCC is busy at 12 20 0800
  };
  b.open(bookB);
  b.write("QX1AAA.LPD", a.lines("QX1AAA.LPD"));
  // The y answers the question, 1 and Enter pick the file, and Esc leaves the list, so the utility
  // returns by itself.
  ASSERT_TRUE(b.askMerge("y1<Enter><Esc>"));
  std::vector<std::string> expected = bookB;
  // A merged line gets a new mark in place of the P it came with: D when one of its stations is
  // already busy at that time, as QX3CCC is here, otherwise X. The QX2BBB line is missing because
  // the book has it already, with the stations the other way round.
  expected.push_back("QX1AAA,QX3CCC,12,20,0800,432,D,,TURNED,");
  expected.push_back("QX1AAA,QX6FFF,,,,,X,,UNDATED,");
  EXPECT_EQ(b.lines("SCHED.LPD"), expected);
  EXPECT_EQ(b.tableLines(), expected);
  // The output area starts below the list (rows 2-6 for one file) with a rule.
  EXPECT_EQ(b.row(7), "  " + std::string(76, '\xCD'));
  EXPECT_EQ(b.row(9), "QX1AAA QX3CCC 12 20 0800 432 D  TURNED");
  EXPECT_EQ(b.row(10), "QX1AAA QX6FFF     X  UNDATED");
  EXPECT_EQ(b.row(3), "") << "the merged file's place is blank";

  const std::string before = b.read("SCHED.LPD");
  // A new run offers the file again, since the processed state lasts for one run. Its lines are
  // now recognised as present although the stored ones carry other marks.
  ASSERT_TRUE(b.merge("1<Enter><Esc>"));
  EXPECT_EQ(b.read("SCHED.LPD"), before) << "merging again adds nothing";
  EXPECT_EQ(b.tableLines(), expected);
}

TEST(Exchange, SaveMessagesAndAnswers) {
  Station none;
  none.open(kBookA, "QX9ZZZ");
  // With an empty upper window no question is asked, so the utility finishes without a key.
  EXPECT_TRUE(none.save(""));
  EXPECT_EQ(none.boxRow(6), "    Sorry - No data to file!");
  EXPECT_EQ(none.io.delays(), std::vector<int>{3000});
  EXPECT_FALSE(none.dir.exists("QX9ZZZ.LPD"));

  // Anything but a yes counts as a no, Enter included: the question has no default that saves.
  for (const char* answer : {"n", "<Esc>", "<F1>", "<Enter>"}) {
    Station s;
    s.open(kBookA, "QX1AAA");
    EXPECT_TRUE(s.save(answer));
    EXPECT_EQ(s.boxRow(4), "  Certain you want to save the") << answer;
    EXPECT_EQ(s.boxRow(5), "  upper window data to a file ?");
    EXPECT_EQ(s.boxRow(9), "    Understand - thank you !");
    EXPECT_FALSE(s.dir.exists("QX1AAA.LPD")) << answer;
    EXPECT_EQ(s.io.delays(), std::vector<int>{3000});
  }

  Station fails;
  fails.open(kBookA, "QX1AAA");
  FaultInjector::reset();
  FaultInjector::failFile("QX1AAA.LPD", Call::kOpen, EROFS);
  // Installed after open(), so the book was loaded with the ordinary calls and the fault meets the
  // save alone.
  fails.dir.setSysCalls(FaultInjector::table());
  EXPECT_TRUE(fails.save("Y"));
  // The message is 27 cells long and the question's row has 24 blanks before "[Y/N] Y", so "[Y/"
  // is covered and "N] Y" stays visible.
  EXPECT_EQ(fails.boxRow(6), " ** ERROR in disk access **N] Y") << "written over the question";
  EXPECT_EQ(fails.boxRow(8), "  Writing file QX1AAA.LPD");
  EXPECT_FALSE(fails.dir.exists("QX1AAA.LPD"));
}

TEST(Exchange, SavingAgainReplacesTheFileAndAPortableCallGetsADash) {
  Station s;
  s.open({"W1ABC/P,QX2BBB,1,2,0300,,,,,", "QX1AAA,QX2BBB,1,1,0100,,,,,"}, "W1ABC/P");
  // Two old lines against one new one: were the file overwritten without being replaced as a
  // whole, the rest of the old text would show.
  s.write("w1abc-p.lpd", {"OLD,LINE,", "OLD,LINE,"});
  ASSERT_TRUE(s.save("y"));
  EXPECT_EQ(s.boxRow(8), "  Writing file W1ABC-P.LPD");
  EXPECT_EQ(s.read("w1abc-p.lpd"), "W1ABC/P,QX2BBB,1,2,0300,,,,,\r\n")
      << "the file of that name in any case is the one replaced";
  EXPECT_EQ(s.root.names().size(), 1u);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(s.folder)) ++files;
  EXPECT_EQ(files, 2) << "SCHED.LPD and the exchange file, no temporary left";
}

TEST(Exchange, NoCallWritesOutsideTheFolderOrOverTheProgramsFiles) {
  // Refused here are the empty call, path parts, characters outside a plain call, lower case,
  // wildcards, and names beginning like the program's own files. CHRON/P belongs to the last kind,
  // since the slash would turn into a dash.
  const char* calls[] = {"",        "..",    "../OUT", "A/../B",   "/..",     "SUB\\X",
                         "W1 AB",   "W1.AB", "SCHED",  "SCHEDULE", "INDEX",   "CHRON",
                         "CHRON/P", "sched", "Index",  "qx1aaa",   "QX1AAA*", "QX1AAA?"};
  for (const char* call : calls) {
    Station s;
    s.open({"QX1AAA,QX2BBB,1,2,0300,,,,,"});
    s.write("INDEX.LPD", {"QX1AAA"});
    s.write("CHRON.LPD", {"QX1AAA"});
    s.write("QX1AAA.LPD", {"QX1AAA,QX2BBB,1,2,0300,,,,,"});
    fs::create_directory(s.folder / "SUB");
    // This is where "../OUT" would lead. The file exists beforehand, so overwriting it would show
    // in the snapshot just as creating a new one would.
    s.root.write("OUT.LPD", "outside\r\n");
    s.p.choice.currentCall = call;
    // The file is named after the listed call, Stat A of the upper window's lines.
    s.p.lists.upperList[1].rec = parseScheduleLine("QX1AAA,QX2BBB,1,2,0300,,,,,");
    // Put into the listed line directly, because these calls could not all be brought there by
    // listing a book. The number of lines has to be set too, or the save would find no data and
    // never get to the file name.
    s.p.lists.upperList[1].rec.set(kStatA, call);
    s.p.lists.upperList[1].slot = 1;
    s.p.lists.upperCount = 1;
    // Taken after all preparation, so that any difference comes from the save.
    const auto before = s.snapshot();
    EXPECT_TRUE(s.save("y"));
    EXPECT_EQ(s.snapshot(), before) << "call \"" << call << "\"";
    EXPECT_EQ(s.boxRow(6), " ** ERROR in disk access **N] Y")
        << "written over the question" << call;
    EXPECT_EQ(s.io.delays(), std::vector<int>{3000});
  }

  Station link;
  link.open({"QX1AAA,QX2BBB,1,2,0300,,,,,"}, "QX1AAA");
  link.root.write("OUT.LPD", "outside\r\n");
  // The link's name matches QX1AAA.LPD apart from case, and its target lies outside the folder.
  // The save has to refuse it and not follow it to OUT.LPD.
  fs::create_symlink("../OUT.LPD", link.folder / "qx1aaa.lpd");
  const auto before = link.snapshot();
  EXPECT_TRUE(link.save("y"));
  EXPECT_EQ(link.snapshot(), before) << "never through a symbolic link";
  EXPECT_EQ(link.boxRow(6), " ** ERROR in disk access **N] Y");
}

TEST(Exchange, TheFileListSixToARowWithoutTheProgramsFiles) {
  struct Case {
    int files;
    int promptRow;
  };
  // The prompt stands two rows below the last entry row: 7 files fill rows 3 and 4 and put it on
  // row 6, 13 files put it on row 7.
  for (Case c : {Case{1, 5}, Case{6, 5}, Case{7, 6}, Case{13, 7}}) {
    Station s;
    s.open({});
    for (int k = 1; k <= c.files; ++k) {
      // The zero in front keeps the order of the names equal to that of the numbers.
      s.write("Q" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".LPD", {});
    }
    ASSERT_FALSE(s.merge(""));
    for (int k = 1; k <= c.files; ++k) {
      // Six entries to a row, 13 columns apart: number 8 stands on row 4 in column 17.
      const int row = 3 + (k - 1) / 6;
      const int col = 4 + 13 * ((k - 1) % 6);
      const std::string entry = std::to_string(k) + ") Q" + (k < 10 ? "0" : "") + std::to_string(k);
      EXPECT_EQ(s.con.screen.rowBytes(row, col, col + static_cast<int>(entry.size()) - 1), entry)
          << c.files << " files, entry " << k;
    }
    EXPECT_EQ(s.row(c.promptRow), kPrompt + kFill + kFill) << c.files << " files";
    EXPECT_EQ(s.row(c.promptRow - 1), "");
    EXPECT_EQ(s.con.screen.cursorRow(), c.promptRow);
    EXPECT_EQ(s.con.screen.cursorCol(), 2 + static_cast<int>(kPrompt.size()));
  }
  Station s;
  s.open({});
  EXPECT_FALSE(s.merge(""));
  EXPECT_EQ(s.con.screen.rowBytes(1, 34, 46), " MERGE FILES ");
  EXPECT_EQ(s.row(4), kPrompt + kFill + kFill) << "no files: the prompt alone";

  // One of these is an exchange file. The others fall out for a name that begins like a program
  // file's, a leading dot, another extension, or being a directory; lower case is no obstacle.
  Station own;
  own.open({});
  own.write("INDEX.LPD", {});
  own.write("CHRON.LPD", {});
  own.write("SCHEDOLD.LPD", {});
  own.write("INDEX2.LPD", {});
  own.write(".QX0AAA.LPD", {});
  own.write("NOTES.TXT", {});
  own.write("qx1aaa.lpd", {});
  fs::create_directory(own.folder / "X.LPD");
  EXPECT_FALSE(own.merge(""));
  EXPECT_EQ(own.row(3), "  1) qx1aaa");
  EXPECT_EQ(own.row(5), kPrompt + kFill + kFill) << "one file listed, nothing else";
}

TEST(Exchange, AtMostAHundredFilesAreListed) {
  Station s;
  s.open({});
  for (int k = 1; k <= 105; ++k) {
    s.write("Q" + std::string(k < 10 ? "00" : k < 100 ? "0" : "") + std::to_string(k) + ".LPD", {});
  }
  EXPECT_FALSE(s.merge(""));
  // Number 100 is on row 3 + 99 / 6 = 19, in column 4 + 13 * 3 = 43. The entry ends in column 51,
  // which makes the trimmed row 50 characters long.
  EXPECT_EQ(s.con.screen.rowBytes(19, 43, 51), "100) Q100") << "the hundredth by name";
  EXPECT_EQ(s.row(19).size(), 50u) << "and nothing after it";
  EXPECT_EQ(s.row(21), kPrompt + kFill + kFill);
}

TEST(Exchange, LongNamesShowInFullWithFewerToARow) {
  // Names longer than any call gives: the list takes as many to a row as show every name in
  // full, here four.
  Station s;
  s.open({});
  for (int k = 1; k <= 6; ++k) s.write("QX" + std::to_string(k) + "ABCDEFGHIJ.LPD", {});
  EXPECT_FALSE(s.merge(""));
  // The entries are 16 cells long and stand 19 columns apart. The steps used in these tests are
  // the 78 cells of a row divided by the entries in it, rounded down: 13 for six, 15 for five, 19
  // for four.
  EXPECT_EQ(s.row(3), layout({{4, "1) QX1ABCDEFGHIJ"},
                              {23, "2) QX2ABCDEFGHIJ"},
                              {42, "3) QX3ABCDEFGHIJ"},
                              {61, "4) QX4ABCDEFGHIJ"}}));
  EXPECT_EQ(s.row(4), layout({{4, "5) QX5ABCDEFGHIJ"}, {23, "6) QX6ABCDEFGHIJ"}}));
  EXPECT_EQ(s.row(5), "") << "nothing wraps";
  EXPECT_EQ(s.row(6), kPrompt + kFill + kFill);

  // One name of 40 characters: one to a row, the first ten files; a name too long for a row
  // is cut at the window's edge.
  Station one;
  one.open({});
  const std::string longName(40, 'L');
  const std::string tooLong(80, 'T');
  one.write("A.LPD", {});
  one.write(longName + ".LPD", {});
  one.write(tooLong + ".LPD", {});
  for (int k = 1; k <= 12; ++k) one.write("Z" + std::to_string(k + 10) + ".LPD", {});
  EXPECT_FALSE(one.merge(""));
  EXPECT_EQ(one.row(3), layout({{4, "1) A"}}));
  EXPECT_EQ(one.row(4), layout({{4, "2) " + longName}}));
  EXPECT_EQ(one.row(5), layout({{4, "3) " + tooLong.substr(0, 72)}}));
  // A, the two long names and Z11 to Z17 make ten. The remaining files are left out, as ten rows
  // of entries are all the list takes.
  EXPECT_EQ(one.row(12), layout({{4, "10) Z17"}}));
  EXPECT_EQ(one.row(14), kPrompt + kFill + kFill);
}

// Files that look alike when cut (saved from VK2/W1ABC and VK2/W1ABD) are told apart.
TEST(Exchange, NamesThatWouldBeCutWidenTheListToFiveARow) {
  Station s;
  s.open({});
  for (int k = 1; k <= 9; ++k) {
    s.write("Q0" + std::to_string(k) + ".LPD",
            {"Q0" + std::to_string(k) + ",QX1AAA,1,1,0100,,,,,"});
  }
  s.write("VK2-W1ABC.LPD", {"VK2/W1ABC,QX1AAA,1,1,0100,,,,,"});
  s.write("VK2-W1ABD.LPD", {"VK2/W1ABD,QX1AAA,1,1,0200,,,,,"});
  s.write("W1ABC-P123.LPD", {"W1ABC/P123,QX1AAA,1,1,0300,,,,,"});
  ASSERT_FALSE(s.merge(""));
  // "10) VK2-W1ABC" needs 13 cells, one more than the narrow layout gives it, so the whole list
  // changes to five a row, 15 columns apart.
  EXPECT_EQ(
      s.row(3),
      layout({{4, "1) Q01"}, {19, "2) Q02"}, {34, "3) Q03"}, {49, "4) Q04"}, {64, "5) Q05"}}));
  EXPECT_EQ(
      s.row(4),
      layout(
          {{4, "6) Q06"}, {19, "7) Q07"}, {34, "8) Q08"}, {49, "9) Q09"}, {64, "10) VK2-W1ABC"}}));
  EXPECT_EQ(s.row(5), layout({{4, "11) VK2-W1ABD"}, {19, "12) W1ABC-P123"}}));
  EXPECT_EQ(s.row(6), "");
  EXPECT_EQ(s.row(7), kPrompt + kFill + kFill) << "two rows below the last entry row";
  EXPECT_EQ(s.con.screen.cursorRow(), 7);

  ASSERT_FALSE(s.merge("11<Enter>"));
  // The number must pick the file shown beside it in the wide layout: 11 is the W1ABD file with
  // its 0200 schedule, not the similar W1ABC one.
  EXPECT_EQ(s.tableLines(), std::vector<std::string>{"VK2/W1ABD,QX1AAA,1,1,0200,,X,,,"});
  EXPECT_EQ(s.lines("SCHED.LPD"), s.tableLines());
  // Twelve listed: the list area is rows 2-8, the output area starts on row 9.
  EXPECT_EQ(s.row(9), "  " + std::string(76, '\xCD'));
  EXPECT_EQ(s.row(11), "VK2/W1ABD QX1AAA 1 1 0200  X");
  EXPECT_EQ(s.row(5), layout({{19, "12) W1ABC-P123"}})) << "the merged file's place is blank";
  // Index 62 is column 64, the fifth place of the row: the neighbours of a processed entry stay
  // where they are.
  EXPECT_EQ(s.row(4).substr(62), "10) VK2-W1ABC");
  EXPECT_EQ(s.row(7), kPrompt + kFill + kFill);
}

// The list widens as soon as one entry would not fit the place it has: 12 cells, or 11 in
// the last place of a row, at the window's edge. Otherwise it keeps six to a row.
TEST(Exchange, TheListWidensOnlyWhenAnEntryWouldBeCut) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // in the order they are listed
    int perRow;
  };
  // Gives n names from A01 on, followed by the names under test. Those begin with B or C and so
  // sort behind the fillers, which fixes the number they get.
  auto fillers = [](int n, const std::vector<std::string>& last) {
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k)
      names.push_back("A" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    names.insert(names.end(), last.begin(), last.end());
    return names;
  };
  // The number counts towards the length: "10) B2345678" is 12 cells and fits in a middle place,
  // while "12) B2345678", just as long, falls in the last place of its row and does not.
  const Case cases[] = {
      {"a 12-cell tenth entry", fillers(9, {"B2345678"}), 6},
      {"a 13-cell tenth entry", fillers(9, {"B23456789"}), 5},
      {"an 11-cell sixth entry at the edge", fillers(5, {"B2345678", "C1"}), 6},
      {"a 12-cell sixth entry at the edge", fillers(5, {"B23456789"}), 5},
      {"a 12-cell twelfth entry at the edge", fillers(11, {"B2345678"}), 5},
      {"a single 13-cell entry", {"W1ABC-P123"}, 5},
  };
  for (const Case& c : cases) {
    Station s;
    s.open({});
    for (const std::string& name : c.names) s.write(name + ".LPD", {});
    ASSERT_FALSE(s.merge("")) << c.what;
    const int step = c.perRow == 6 ? 13 : 15;
    const int n = static_cast<int>(c.names.size());
    // The expected rows are built with the layout's own arithmetic, then compared whole, so a
    // stray character between the entries would be noticed too.
    std::map<int, std::vector<std::pair<int, std::string>>> rows;  // every entry in full
    for (int k = 1; k <= n; ++k) {
      rows[3 + (k - 1) / c.perRow].emplace_back(
          4 + step * ((k - 1) % c.perRow),
          std::to_string(k) + ") " + c.names[static_cast<std::size_t>(k - 1)]);
    }
    for (const auto& [row, texts] : rows) {
      EXPECT_EQ(s.row(row), layout(texts)) << c.what << ", row " << row;
    }
    const int promptRow = 3 + (n - 1) / c.perRow + 2;
    EXPECT_EQ(s.row(promptRow - 1), "") << c.what;
    EXPECT_EQ(s.row(promptRow), kPrompt + kFill + kFill) << c.what;
  }
}

// In the wide layout only numbers up to 50 are listed; a higher one is not on the list, so it
// asks again two rows lower. The output area starts below the ten rows of entries.
TEST(Exchange, AWideListHoldsTheFirstFifty) {
  Station s;
  s.open({});
  for (int k = 1; k <= 54; ++k) {
    std::string n = (k < 10 ? "0" : "") + std::to_string(k);
    // The number is also in the time, so the stored record tells which file was merged: 50 gives
    // 0150.
    s.write("QX" + n + ".LPD", {"QX" + n + ",QX2BBB,1,1,01" + n + ",,,,,"});
  }
  s.write("VK2-W1ABC.LPD", {"VK2/W1ABC,QX2BBB,1,1,0100,,,,,"});  // number 55 does not fit
  ASSERT_FALSE(s.merge(""));
  // Ten rows of five end on row 12 with number 50. The file numbered 55 is not shown, yet its
  // 13-cell entry is what makes the list wide.
  EXPECT_EQ(s.row(12), layout({{4, "46) QX46"},
                               {19, "47) QX47"},
                               {34, "48) QX48"},
                               {49, "49) QX49"},
                               {64, "50) QX50"}}));
  EXPECT_EQ(s.row(13), "") << "nothing after number 50";
  EXPECT_EQ(s.row(14), kPrompt + kFill + kFill);

  ASSERT_FALSE(s.merge("51<Enter>"));
  EXPECT_EQ(s.row(14), kPrompt + "51");
  EXPECT_EQ(s.row(16), kPrompt + kFill + kFill) << "asked again two rows lower";
  EXPECT_TRUE(s.tableLines().empty());

  // This is a new run with the list drawn again, so the prompt is back on row 14.
  ASSERT_FALSE(s.merge("50<Enter>"));
  EXPECT_EQ(s.tableLines(), std::vector<std::string>{"QX50,QX2BBB,1,1,0150,,X,,,"});
  // Fifty listed: the list area is rows 2-16, the output area starts on row 17.
  EXPECT_EQ(s.row(17), "  " + std::string(76, '\xCD'));
  EXPECT_EQ(s.row(19), "QX50 QX2BBB 1 1 0150  X");
  EXPECT_EQ(s.row(12),
            layout({{4, "46) QX46"}, {19, "47) QX47"}, {34, "48) QX48"}, {49, "49) QX49"}}));
  EXPECT_EQ(s.row(14), kPrompt + kFill + kFill);
}

TEST(Exchange, SelectionKeys) {
  Station s;
  s.open({});
  for (int k = 1; k <= 5; ++k) s.write("QX" + std::to_string(k) + "AAA.LPD", {});
  // Five files: entries on row 3, the prompt on row 5; the list area (rows 2-6) scrolls when a
  // prompt is written two rows further down.
  ASSERT_FALSE(s.merge("7<Enter>"));
  // The second prompt belongs on row 7, one below the area. The area therefore scrolls up a row:
  // the first prompt moves from 5 to 4, the entries from 3 to 2, and the new prompt lands on 6.
  EXPECT_EQ(s.row(4), kPrompt + "7" + kFill);
  EXPECT_EQ(s.row(6), kPrompt + kFill + kFill);
  EXPECT_EQ(s.row(2), layout({{4, "1) QX1AAA"},
                              {17, "2) QX2AAA"},
                              {30, "3) QX3AAA"},
                              {43, "4) QX4AAA"},
                              {56, "5) QX5AAA"}}));
  // Zero, nothing at all and an erased digit are treated like a number that is not on the list:
  // the prompt comes again, lower down.
  for (const char* keys : {"0<Enter>", "<Enter>", "00<Enter>", "9<BS><Enter>"}) {
    Station t;
    t.open({});
    for (int k = 1; k <= 5; ++k) t.write("QX" + std::to_string(k) + "AAA.LPD", {});
    ASSERT_FALSE(t.merge(keys));
    EXPECT_EQ(t.row(6), kPrompt + kFill + kFill) << keys;
    EXPECT_EQ(t.con.screen.cursorRow(), 6) << keys;
  }

  Station edit;
  edit.open({});
  edit.write("QX1AAA.LPD", {"QX1AAA,QX2BBB,1,1,0100,,,,,"});
  // F1 and Left do nothing, and the 3 is refused because two digits are the limit. Two Backspaces
  // are therefore enough to empty the field.
  ASSERT_FALSE(edit.merge("12<F1><Left>3<BS><BS>"));
  EXPECT_EQ(edit.row(5), kPrompt + kFill + kFill) << "Backspace gives the fill back";
  EXPECT_EQ(edit.con.screen.cursorCol(), 2 + static_cast<int>(kPrompt.size()));
  ASSERT_FALSE(edit.merge("x1<Enter>"));
  EXPECT_EQ(edit.tableLines(), std::vector<std::string>{"QX1AAA,QX2BBB,1,1,0100,,X,,,"});
  EXPECT_TRUE(edit.merge("2<Esc>")) << "Esc leaves whatever was typed";
}

TEST(Exchange, AProcessedNumberOrOneAbove50OnlyRedrawsTheList) {
  Station s;
  s.open({});
  for (int k = 1; k <= 55; ++k) {
    std::string n = (k < 10 ? "0" : "") + std::to_string(k);
    s.write("QX" + n + ".LPD", {"QX" + n + ",QX2BBB,1,1,01" + n + ",,,,,"});
  }
  // 55 files: rows 3-12, the prompt on row 14.
  ASSERT_FALSE(s.merge("51<Enter>1<Enter>1<Enter>50<Enter>"));
  EXPECT_EQ(s.tableLines(),
            (std::vector<std::string>{"QX01,QX2BBB,1,1,0101,,X,,,", "QX50,QX2BBB,1,1,0150,,X,,,"}));
  EXPECT_EQ(s.lines("SCHED.LPD"), s.tableLines());
  EXPECT_EQ(s.con.screen.rowBytes(3, 4, 16), "             ") << "number 1 is processed";
  EXPECT_EQ(s.con.screen.rowBytes(3, 17, 24), "2) QX02 ");
  EXPECT_EQ(s.con.screen.rowBytes(11, 4, 11), "49) QX49");
  // In the narrow list number 50 is on row 3 + 49 / 6 = 11, in column 17, the second place.
  EXPECT_EQ(s.con.screen.rowBytes(11, 17, 24), "        ") << "number 50 is processed";
  // The prompt has not moved down, unlike after a number that is not on the list.
  EXPECT_EQ(s.row(14), kPrompt + kFill + kFill);
  EXPECT_EQ(s.con.screen.rowBytes(11, 30, 37), "51) QX51") << "51 stays on offer";
}

TEST(Exchange, AFileThatCannotBeOpenedIsPassedOverWithAMessage) {
  Station s;
  s.open({"QX1AAA,QX2BBB,1,1,0100,,,,,"});
  s.write("QX3CCC.LPD", {"QX3CCC,QX4DDD,2,2,0200,,,,,"});
  FaultInjector::reset();
  FaultInjector::failFile("QX3CCC.LPD", Call::kOpen, EACCES);
  s.dir.setSysCalls(FaultInjector::table());
  ASSERT_FALSE(s.merge("1<Enter>"));
  EXPECT_EQ(s.row(3), "") << "marked processed";
  EXPECT_EQ(s.row(7), "  " + std::string(76, '\xCD'));
  // The output area starts on row 7 for a single file, with the rule first and its text two rows
  // below.
  EXPECT_EQ(s.row(9), "Cannot open QX3CCC.LPD: Permission denied");
  EXPECT_EQ(s.io.beeps(), std::vector<Beep>{Beep::kError});
  EXPECT_EQ(s.lines("SCHED.LPD"), std::vector<std::string>{"QX1AAA,QX2BBB,1,1,0100,,,,,"});
}

TEST(Exchange, AMergeThatFillsTheTableStopsWithTheWarning) {
  std::vector<std::string> book;
  // 628 records that differ in their time leave two free slots.
  for (int k = 1; k <= 628; ++k) book.push_back("QX1AAA,QX2BBB,1,1," + std::to_string(k) + ",,,,,");
  Station s;
  s.open(book);
  // The duplicate of record 5 takes no slot, so the next two lines fill 629 and 630. The merge
  // stops at the line after them, and 0202 and 0203 are not stored.
  s.write("QX3CCC.LPD", {"QX1AAA,QX2BBB,1,1,5,,,,,",  // a duplicate
                         "QX3CCC,QX4DDD,2,2,0200,,,,,", "QX3CCC,QX4DDD,2,2,0201,,,,,",
                         "QX3CCC,QX4DDD,2,2,0202,,,,,", "QX3CCC,QX4DDD,2,2,0203,,,,,"});
  s.write("QX5EEE.LPD", {"QX5EEE,QX6FFF,3,3,0300,,,,,"});
  ASSERT_FALSE(s.merge("1<Enter>"));
  std::vector<std::string> expected = book;
  expected.push_back("QX3CCC,QX4DDD,2,2,0200,,X,,,");
  expected.push_back("QX3CCC,QX4DDD,2,2,0201,,X,,,");
  EXPECT_EQ(s.tableLines(), expected);
  // What fitted before the stop is on disk as well, so table and file still agree.
  EXPECT_EQ(s.lines("SCHED.LPD"), expected);
  EXPECT_EQ(s.row(9), "QX3CCC QX4DDD 2 2 0200  X");
  EXPECT_EQ(s.row(10), "QX3CCC QX4DDD 2 2 0201  X");
  EXPECT_EQ(s.row(11), "Last entry possible.... Delete some old before next entry");
  EXPECT_EQ(s.io.beeps(), std::vector<Beep>{Beep::kError});
  EXPECT_EQ(s.row(5), kPrompt + kFill + kFill) << "back at the list";

  ASSERT_FALSE(s.merge("2<Enter>"));
  EXPECT_EQ(s.tableLines(), expected) << "a full table takes nothing more";
  EXPECT_EQ(s.lines("SCHED.LPD"), expected);
}

TEST(Exchange, ConfirmMergeAsksFirst) {
  Station s;
  s.open({});
  s.write("QX1AAA.LPD", {"QX1AAA,QX2BBB,1,1,0100,,,,,"});
  EXPECT_TRUE(s.askMerge("n"));
  EXPECT_EQ(s.boxRow(5), "    Certain you want to Merge");
  EXPECT_EQ(s.boxRow(6), std::string("    New Sched Files ? [Y/N] ") + kFill);
  // The question is 28 characters long from column 47 on, so the cursor waits on the fill behind
  // it.
  EXPECT_EQ(s.con.screen.cursorCol(), 47 + 28);
  EXPECT_TRUE(s.tableLines().empty());
  s.p.calls.sortMode = true;
  s.p.calls.sortCalls.calls = {"QX0AAA", "QX3CCC"};
  // Positions count from 1, so this is QX3CCC. The merge puts two calls in front of it, and the
  // position has to grow to 4 to stay on the same call.
  s.p.calls.sortCalls.position = 2;
  // The keys end after the Y, which leaves the file list on the screen and nothing merged yet.
  EXPECT_FALSE(s.askMerge("Y"));
  EXPECT_EQ(s.row(3), "  1) QX1AAA");
  EXPECT_FALSE(s.merge("1<Enter>"));
  EXPECT_EQ(s.p.book.firstFree, 2);
  EXPECT_EQ(s.p.calls.sortCalls.calls,
            (std::vector<std::string>{"QX0AAA", "QX1AAA", "QX2BBB", "QX3CCC"}))
      << "in SORT mode the merged calls can be stepped to";
  EXPECT_EQ(s.p.calls.sortCalls.position, 4) << "still on the call it was on";
}

TEST(Exchange, SaveAndMergeThroughTheMenu) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"QX1AAA"});
  r.dir.writeLines("SCHED.LPD", kBookA);
  r.dir.writeLines("QX9ZZZ.LPD",
                   {"QX9ZZZ,QX1AAA,12,23,1230,1296,,,EXCHANGED,", "QX9ZZZ,QX8YYY,2,2,0200,,,,,"});
  const std::string list = "qx1aaa<Enter>";
  const std::string save = "<F10>3y";
  // The file to merge is number 2, because the save just before has created QX1AAA.LPD, which
  // sorts in front of it.
  const std::string merge = "<F10>4y2<Enter><Esc>";
  r.start(list + save + merge);
  EXPECT_EQ(r.dir.read("QX1AAA.LPD"),
            "QX1AAA,QX3CCC,12,20,0800,432,P,,TURNED,\r\n"
            "QX1AAA,QX2BBB,12,23,1230,144,P,,FIRST,\r\n"
            "QX1AAA,QX6FFF,,,,,,,UNDATED,\r\n");
  std::vector<std::string> expected = kBookA;
  // D, because QX1AAA already has QX2BBB at 12 23 1230. The second line clashes with nothing and
  // gets X.
  expected.push_back("QX9ZZZ,QX1AAA,12,23,1230,1296,D,,EXCHANGED,");
  expected.push_back("QX9ZZZ,QX8YYY,2,2,0200,,X,,,");
  EXPECT_EQ(r.fileLines(), expected);
  EXPECT_TRUE(r.fileMatchesTable());
  // Each utility returns to ENTRY mode with the screen as it was.
  const auto& shown = r.io.screensAtKeys();
  // A screen is kept per key wait, so the number of keys before an F10 is the index of the screen
  // on which that F10 was pressed.
  const std::size_t atF10 = parseKeyScript(list).size();
  const std::size_t atSecondF10 = parseKeyScript(list + save).size();
  ASSERT_GT(shown.size(), atSecondF10);
  EXPECT_EQ(shown[atSecondF10].dumpText(), shown[atF10].dumpText());
  // After the merge, with the record counter that counts the merged schedules.
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(shown.back().rowText(row), shown[atF10].rowText(row)) << row;
  }
  // Row 1 is compared up to column 69, as the record counter behind it rightly goes from 4 to 6.
  EXPECT_EQ(shown.back().rowText(1).substr(0, 69), shown[atF10].rowText(1).substr(0, 69));
  EXPECT_EQ(shown[atF10].rowBytes(1, 70, 76), "[4/630]");
  EXPECT_EQ(shown.back().rowBytes(1, 70, 76), "[6/630]");
  EXPECT_EQ(shown.back().cursorRow(), shown[atF10].cursorRow());
  EXPECT_EQ(shown.back().cursorCol(), shown[atF10].cursorCol());
  EXPECT_TRUE(r.program.edit.entryMode);
  // Two waits after the second F10: the first is for the menu choice 4, the next for the answer to
  // this question.
  EXPECT_EQ(shown[atSecondF10 + 2].rowBytes(16, 47, 75), "    Certain you want to Merge")
      << "choice 4 asks first";
}

}  // namespace
}  // namespace lunaplan::test

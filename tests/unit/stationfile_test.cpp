/*
 * Checks appending to, looking up in and rewriting the station file EME.PCH, whose records are
 * three lines each: a call line, a latitude and a longitude. A test lays down the file in its own
 * StationDir, makes one call through the DataDir, and compares the result with the bytes or
 * personals expected. Tests of failure arm a fault after the files are written, then check that
 * the old bytes are still there. Append, lookup and replace share one reading of the call line, so
 * the cases for one explain the bytes expected from another.
 */
#include "stations/stationfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Call;
using test::FaultInjector;
using test::TempDir;

// Three lines, the length of a record, so the heading can be read as a first record whose call is
// HEADING.
const std::string kHead = "HEADING ONE\r\nHEADING TWO\r\nHEADING THREE\r\n";
// The DOS end-of-file character. The lookup reads no record behind it.
const std::string kEnd = "\x1a";

// The order of the members matters: dir is built from t.path(), so t must be declared first.
struct StationDir {
  TempDir t;
  DataDir dir{t.path()};
  std::string pch() const { return t.read("EME.PCH"); }
  // Every call of kind on the file fails with err, as on a drive that refuses it.
  void failFile(const std::string& name, Call kind, int err) {
    // The injector is reached through static calls, so it is reset before the new fault is armed
    // and its table is handed to dir.
    FaultInjector::reset();
    FaultInjector::failFile(name, kind, err);
    dir.setSysCalls(FaultInjector::table());
  }
};

TEST(StationFile, AppendLeavesOneEndMarkerRightAfterTheLastLineEnd) {
  struct Case {
    const char* what;
    std::string before;
  };
  // The same record with five different tails, all of which must lead to the same file.
  const Case cases[] = {
      {"after an append", kHead + "K1AA\r\n1 N\r\n2 W\r\n" + kEnd},
      {"after a rewrite", kHead + "K1AA\r\n1 N\r\n2 W\r\n" + kEnd + "\r\n"},
      {"without a marker", kHead + "K1AA\r\n1 N\r\n2 W\r\n"},
      {"with text after the marker", kHead + "K1AA\r\n1 N\r\n2 W\r\n" + kEnd + "junk\r\n"},
      {"with a last line left open", kHead + "K1AA\r\n1 N\r\n2 W"},
  };
  for (const Case& c : cases) {
    StationDir d;
    d.t.write("EME.PCH", c.before);
    appendStation(d.dir, Station{"W1ABC", "40.96 N", "85.58 W", "", ""});
    // The old marker and what follows it go, and an open last line is closed first. So "2 W"
    // without a line end still gives "2 W\r\n" before W1ABC.
    EXPECT_EQ(d.pch(), kHead + "K1AA\r\n1 N\r\n2 W\r\nW1ABC\r\n40.96 N\r\n85.58 W\r\n" + kEnd)
        << c.what;
  }
}

TEST(StationFile, AppendTwiceKeepsBothStations) {
  StationDir d;
  // The second append must take off the marker the first one wrote. Otherwise K2XY would stand
  // behind it, where the lookup does not read.
  d.t.write("EME.PCH", kHead + kEnd);
  appendStation(d.dir, Station{"W1ABC", "40.96 N", "85.58 W", "JOE", "4X17"});
  appendStation(d.dir, Station{"K2XY", "1.00 S", "2.00 E", "", ""});
  EXPECT_EQ(d.pch(),
            kHead + "W1ABC JOE 4X17\r\n40.96 N\r\n85.58 W\r\nK2XY\r\n1.00 S\r\n2.00 E\r\n" + kEnd);
}

TEST(StationFile, CallLineCarriesPersonalsOfAtLeastTwoCharacters) {
  struct Case {
    const char* name;
    const char* other;
    const char* line;
  };
  // The two lengths count together: "J" alone is one character and is dropped, while "J" and "X"
  // make two and are written. The line is then call, blank, name, blank, other text, which is why
  // "JO" leaves a blank at the end and an empty name leaves two in the middle.
  const Case cases[] = {
      {"", "", "W1ABC"},
      {"J", "", "W1ABC"},
      {"", "X", "W1ABC"},
      {"JO", "", "W1ABC JO "},
      {"J", "X", "W1ABC J X"},
      {"", "TEXT", "W1ABC  TEXT"},
      {"JOE", "A B", "W1ABC JOE A B"},
  };
  for (const Case& c : cases) {
    StationDir d;
    d.t.write("EME.PCH", kHead);
    appendStation(d.dir, Station{"W1ABC", "1 N", "2 W", c.name, c.other});
    EXPECT_EQ(d.pch(), kHead + c.line + "\r\n1 N\r\n2 W\r\n" + kEnd) << c.name << "/" << c.other;
  }
}

TEST(StationFile, AppendCreatesAMissingFileWithItsHeading) {
  StationDir d;
  appendStation(d.dir, Station{"W1ABC", "40.96 N", "85.58 W", "", ""});
  std::string head;
  for (const char* line : kStationHeading) head += std::string(line) + "\r\n";
  EXPECT_EQ(d.pch(), head + "W1ABC\r\n40.96 N\r\n85.58 W\r\n" + kEnd);
  // The comparison above is built from kStationHeading itself and would pass with any text, so the
  // first line is also checked as a literal.
  EXPECT_EQ(std::string(kStationHeading[0]), "LUNAPLAN station file");
}

TEST(StationFile, AppendToAnUnreadableFileIsReportedAndWritesNothing) {
  StationDir d;
  d.t.write("EME.PCH", kHead);
  // An error other than "no such file". If it were taken for a missing file, a fresh heading would
  // replace the stations.
  d.failFile("EME.PCH", Call::kOpen, ENXIO);
  EXPECT_THROW(appendStation(d.dir, Station{"W1ABC", "1 N", "2 W", "", ""}), IoError);
  EXPECT_EQ(d.pch(), kHead);
}

TEST(StationFile, LinesLongerThan255AreCutWhereEveryReaderCutsThem) {
  StationDir d;
  // "W1ABC JOE " is 10 characters, so a cut at 255 leaves 245 of the 300 X's. The append writes
  // the old lines back, so the cut shows in the file too.
  std::string longLine = "W1ABC JOE " + std::string(300, 'X');
  d.t.write("EME.PCH", kHead + longLine + "\r\n1 N\r\n2 W\r\n");
  EXPECT_EQ(lookupPersonals(d.dir, "W1ABC", "").a.other, std::string(245, 'X'));
  appendStation(d.dir, Station{"K2XY", "1 N", "2 W", "", ""});
  EXPECT_EQ(d.pch(),
            kHead + longLine.substr(0, 255) + "\r\n1 N\r\n2 W\r\nK2XY\r\n1 N\r\n2 W\r\n" + kEnd);
}

TEST(StationFile, LookupReadsPersonalsFromCallLines) {
  struct Case {
    const char* line;
    Personals found;
  };
  // The call ends at the first blank and the name at the second. That is why an append writes
  // "W1ABC JO " with its last blank: without it JO would come back as other text.
  const Case cases[] = {
      {"W1ABC", {"", ""}},            // a call alone has no personals
      {"W1ABC JOE ", {"JOE", ""}},    // the blank after the name, no other text
      {"W1ABC  TEXT", {"", "TEXT"}},  // two blanks: no name
      {"W1ABC JOE", {"", "JOE"}},     // no second blank: all is other text
      {"W1ABC JOE RIG 4 X 17", {"JOE", "RIG 4 X 17"}},
      {" W1ABC JOE X", {"JOE", "X"}},  // one blank at the start is ignored
      {"  W1ABC JOE X", {"", ""}},     // two are not: the call is empty
      {"W1ABC\tJOE X", {"", ""}},      // only a blank separates
  };
  for (const Case& c : cases) {
    StationDir d;
    d.t.write("EME.PCH", kHead + c.line + "\r\n1 N\r\n2 W\r\n" + kEnd);
    EXPECT_EQ(lookupPersonals(d.dir, "W1ABC", "").a, c.found) << c.line;
  }
}

TEST(StationFile, LookupTakesTheLastRecordAndReadsTheHeadingAsOne) {
  StationDir d;
  // For W1ABC the later FIRST beats the heading's HEAD ING, the last record has no personals to
  // offer, and the text behind the marker is not read.
  d.t.write("EME.PCH",
            "W1ABC HEAD ING\r\nx\r\ny\r\n"
            "K2XY BOB ONE\r\n1 N\r\n2 W\r\n"
            "W1ABC JOE FIRST\r\n1 N\r\n2 W\r\n"
            "K2XY BOB TWO\r\n1 N\r\n2 W\r\n"
            "W1ABC\r\n1 N\r\n2 W\r\n" +
                kEnd + "W1ABC AFTER END\r\n");
  PersonalsPair p = lookupPersonals(d.dir, " W1 ABC ", "K2XY");
  EXPECT_EQ(p.a, (Personals{"JOE", "FIRST"})) << "blanks of the calls are removed; a call line "
                                                 "without personals does not count";
  EXPECT_EQ(p.b, (Personals{"BOB", "TWO"}));
  d.t.write("EME.PCH", "W1ABC HEAD ING\r\nx\r\ny\r\n");
  EXPECT_EQ(lookupPersonals(d.dir, "W1ABC", "").a, (Personals{"HEAD", "ING"}));
  EXPECT_EQ(lookupPersonals(d.dir, "", "").a, (Personals{})) << "no line has an empty call";
}

TEST(StationFile, LookupWithoutAFileFindsNothing) {
  StationDir d;
  // A missing file is no error for the lookup, which returns empty personals and creates nothing
  // it needs to report.
  PersonalsPair p = lookupPersonals(d.dir, "W1ABC", "K2XY");
  EXPECT_EQ(p.a, Personals{});
  EXPECT_EQ(p.b, Personals{});
}

TEST(StationFile, ReplaceChangesTheFirstRecordOnlyAndKeepsTheOldFileAsBackup) {
  StationDir d;
  const std::string before = kHead +
                             "W1ABC\r\n40.96 N\r\n85.58 W\r\n"
                             "K2XY BOB X\r\n1 N\r\n2 W\r\n"
                             " W1ABC JOE SECOND\r\n3 N\r\n4 W\r\n" +
                             kEnd;
  d.t.write("EME.PCH", before);
  d.t.write("EME.BAK", "an older backup");
  // The replacement takes the first record of the call, while the lookup answers from the last one
  // with personals. W1ABC therefore has two records here.
  replacePersonals(d.dir, "W1ABC", "AL", "NEW TEXT");
  EXPECT_EQ(d.pch(), kHead +
                         "W1ABC AL NEW TEXT\r\n40.96 N\r\n85.58 W\r\n"
                         "K2XY BOB X\r\n1 N\r\n2 W\r\n"
                         " W1ABC JOE SECOND\r\n3 N\r\n4 W\r\n" +
                         kEnd + "\r\n");
  EXPECT_EQ(d.t.read("EME.BAK"), before);
  EXPECT_EQ(lookupPersonals(d.dir, "W1ABC", "").a, (Personals{"JOE", "SECOND"}))
      << "the lookup still reports the second record";
  // An append would write the bare call for empty personals. The replacement keeps both blanks,
  // which the lookup reads as an empty name and empty text.
  replacePersonals(d.dir, "K2XY", "", "");
  EXPECT_NE(d.pch().find("\r\nK2XY  \r\n1 N\r\n"), std::string::npos)
      << "both blanks are written for empty personals";
}

TEST(StationFile, ReplaceWithoutAMatchCopiesTheFile) {
  StationDir d;
  // Bytes no rewrite would make (bare LF, text after the marker) show that EME.BAK is the
  // old file itself.
  const std::string before = kHead + "W1ABC\n1 N\r\n2 W\r\n" + kEnd + "tail";
  d.t.write("EME.PCH", before);
  replacePersonals(d.dir, "NOPE", "X", "Y");
  // Even without a match the file is rewritten line by line: the bare LF becomes CR LF and "tail"
  // is dropped.
  EXPECT_EQ(d.pch(), kHead + "W1ABC\r\n1 N\r\n2 W\r\n" + kEnd + "\r\n");
  EXPECT_EQ(d.t.read("EME.BAK"), before);
  replacePersonals(d.dir, "HEADING", "X", "Y");
  // Each of the two lines is 11 characters and CR LF, 13 in all, hence 26.
  EXPECT_EQ(d.pch().substr(0, 26), "HEADING X Y\r\nHEADING TWO\r\n")
      << "the heading is read as a record";
}

TEST(StationFile, ReplaceWithoutAFileCreatesOneAndKeepsTheBackup) {
  StationDir d;
  d.t.write("EME.BAK", "the only copy left");
  // With no old file there is nothing to back up, so EME.BAK must stay. The call is not added
  // either: the new file holds the heading alone.
  replacePersonals(d.dir, "W1ABC", "JOE", "X");
  std::string head;
  for (const char* line : kStationHeading) head += std::string(line) + "\r\n";
  EXPECT_EQ(d.pch(), head + kEnd + "\r\n");
  EXPECT_EQ(d.t.read("EME.BAK"), "the only copy left");
}

// Every way the rewrite can fail leaves EME.PCH as it was, complete, and no stray file.
TEST(StationFile, ReplaceFailuresLoseNoStation) {
  const std::string before = kHead + "W1ABC JOE X\r\n1 N\r\n2 W\r\nK2XY\r\n3 N\r\n4 W\r\n" + kEnd;
  struct Case {
    const char* what;
    void (*prepare)(StationDir&);
    int code;
    bool backupIsOld;  // EME.BAK already holds the old EME.PCH
  };
  // The last row is the one where EME.BAK is already complete when the failure comes, because the
  // backup is made before EME.PCH is replaced.
  const Case cases[] = {
      {"EME.PCH unreadable", [](StationDir& d) { d.failFile("EME.PCH", Call::kOpen, EACCES); }, 5,
       false},
      {"EME.BAK a directory",
       [](StationDir& d) { std::filesystem::create_directory(d.t.path() / "EME.BAK"); }, 5, false},
      {"EME.BAK not creatable", [](StationDir& d) { d.failFile("EME.BAK", Call::kOpen, EROFS); },
       150, false},
      {"disk full writing EME.BAK",
       [](StationDir& d) { d.failFile("EME.BAK", Call::kWrite, ENOSPC); }, 101, false},
      {"disk full writing EME.PCH",
       [](StationDir& d) { d.failFile("EME.PCH", Call::kWrite, ENOSPC); }, 101, true},
  };
  for (const Case& c : cases) {
    StationDir d;
    d.t.write("EME.PCH", before);
    c.prepare(d);
    // Taken after prepare, so that the directory made as EME.BAK counts as having been there
    // before.
    std::vector<std::string> namesBefore = d.t.names();
    try {
      replacePersonals(d.dir, "K2XY", "BOB", "Y");
      ADD_FAILURE() << c.what << ": no failure reported";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.what;
    }
    EXPECT_EQ(d.pch(), before) << c.what;
    if (c.backupIsOld) {
      EXPECT_EQ(d.t.read("EME.BAK"), before) << c.what;
    }
    std::vector<std::string> names = d.t.names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = namesBefore;
    // With the disk full while EME.BAK is written, no partial backup may remain, so the name is
    // expected in the last case alone.
    if (c.backupIsOld) expected.push_back("EME.BAK");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << c.what << ": no temporary file is left";
  }
}

// A directory in which no file can be made (the seam's, as it is for any user, root too):
// EME.BAK cannot be made, so EME.PCH is not touched.
TEST(StationFile, ReplaceInAReadOnlyDirectoryFailsAndKeepsTheFile) {
  StationDir d;
  const std::string before = kHead + "W1ABC\r\n1 N\r\n2 W\r\n" + kEnd;
  d.t.write("EME.PCH", before);
  FaultInjector::reset(true);
  d.dir.setSysCalls(FaultInjector::table());
  EXPECT_THROW(replacePersonals(d.dir, "W1ABC", "JOE", "X"), IoError);
  EXPECT_EQ(d.pch(), before);
  EXPECT_EQ(d.t.names(), std::vector<std::string>{"EME.PCH"});
}

TEST(StationFile, RemoveBlanks) {
  // Blanks inside the text go as well as those at the ends, so "W1 ABC" finds W1ABC.
  EXPECT_EQ(removeBlanks(" W1  A B  "), "W1AB");
  EXPECT_EQ(removeBlanks("   "), "");
  EXPECT_EQ(removeBlanks("K2XY"), "K2XY");
}

// The personals are the user's own: the backup is no more readable than the station file,
// whether it is made anew or replaces an older, more open one.
TEST(StationFile, TheBackupTakesTheStationFilesMode) {
  StationDir d;
  d.t.write("EME.PCH", kHead + "W1ABC\r\n41.71 N\r\n72.73 W\r\n" + kEnd);
  ::chmod((d.t.path() / "EME.PCH").c_str(), 0640);
  // A umask of 022 lets a new file be 0644, so a backup with 0640 must have taken its mode from
  // EME.PCH.
  const mode_t mask = ::umask(022);
  replacePersonals(d.dir, "W1ABC", "AL", "X");
  struct stat st {};
  ASSERT_EQ(::stat((d.t.path() / "EME.BAK").c_str(), &st), 0);
  // st_mode also holds the file type, and 07777 keeps just the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "a new backup";
  ::chmod((d.t.path() / "EME.BAK").c_str(), 0644);
  ::chmod((d.t.path() / "EME.PCH").c_str(), 0600);
  // Now the old backup is more open than EME.PCH. A result of 0600 shows that its mode is not
  // carried over.
  replacePersonals(d.dir, "W1ABC", "BO", "Y");
  ASSERT_EQ(::stat((d.t.path() / "EME.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "a replaced backup";
  ::umask(mask);
}

}  // namespace
}  // namespace lunaplan

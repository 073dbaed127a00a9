// "propose" in both built executables, run as a user runs it: in a directory holding the demo
// book and station file, with no terminal, "now" fixed through LUNAPLAN_NOW.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "support/runprogram.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using Outcome = test::Result;

// Each test runs its whole body once per executable, so a single set of expected texts holds both
// builds to the same answers.
const char* const kPrograms[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};

Outcome runIn(const std::string& exe, const test::TempDir& dir,
              const std::vector<std::string>& args) {
  return test::run(exe, dir.path(), args);
}

// The demo's book and stations.
void prepare(const test::TempDir& dir) {
  // Only the third line falls on 20 December, the day of the expected proposals. It shares QX2BBB
  // with the pair asked about, but neither the other station nor the band, so the slots lost to it
  // show that one common station is enough for a clash.
  dir.writeLines("SCHED.LPD", {
                                  "QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,",
                                  "QX1AAA,QX3CCC,12,27,2200,432,P,P,,",
                                  "QX2BBB,QX4DDD,12,20,1900,1296,,,JT65,",
                              });
  // Three heading lines, then call, latitude and longitude for each station. QX9ZZZ has to stay
  // out of this file: the unknown-call case below relies on it.
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
            "QX4DDD\r\n33.92 S\r\n18.42 E\r\n"
            "\x1a");
}

TEST(Propose, ListsAndAddsInBothExecutables) {
  // QX2BBB's schedule of 19:00 takes the slots from 18:30 to 19:30.
  const std::string listing =
      "#  Start (UTC)       End    Lowest  Az A   Az B  Loss  Dgrd  Sun  Doppler\n"
      "1  2026-12-20 20:00  21:00    17.7  78.4  185.4  0.36  2.71  135      210\n"
      "2  2026-12-20 20:30  21:30    23.1  82.8  198.0  0.35  2.69  135      190\n";
  for (const char* exe : kPrograms) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    const std::string book = dir.read("SCHED.LPD");
    Outcome r = runIn(exe, dir, {"propose", "qx1aaa", "QX2BBB", "--freq", "144", "--count", "2"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // A slot may begin the minute another schedule ends: 19:00 plus an hour is 20:00, the first
    // start listed.
    EXPECT_EQ(r.out, listing);
    EXPECT_EQ(dir.read("SCHED.LPD"), book);
    // The number given to --add is the row of the listing above, so 2 means the slot of 20:30.
    r = runIn(exe, dir, {"propose", "QX1AAA", "QX2BBB", "--add", "2", "--freq", "144"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "QX1AAA,QX2BBB,12,20,2030,144,,,proposed,\n");
    // The line printed with LF goes into the book with CR LF, behind bytes that must stay as they
    // were.
    EXPECT_EQ(dir.read("SCHED.LPD"), book + "QX1AAA,QX2BBB,12,20,2030,144,,,proposed,\r\n");
    // The slot taken, and those that overlap it (20:00 and 21:00), are no longer proposed.
    r = runIn(exe, dir, {"propose", "QX1AAA", "QX2BBB", "--count", "2", "--json"});
    EXPECT_EQ(r.code, 0);
    // Equal positions mean that the first start in the output is 21:30, when the slot just added
    // ends. Output with no start at all would give npos on both sides, which the next check rules
    // out.
    EXPECT_EQ(r.out.find("\"start\": "), r.out.find("\"start\": \"2026-12-20T21:30Z\""));
    EXPECT_NE(r.out.find("\"start\": \"2026-12-20T22:00Z\""), std::string::npos) << r.out;
  }
}

TEST(Propose, ErrorsAreOneLineAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // what follows the program's name
  };
  // Code 2 stands for a wrong command line, code 1 for a well-formed request that the files or the
  // Moon cannot satisfy.
  const Case cases[] = {
      {{"propose", "QX1AAA"}, 2, ": propose needs two calls (see "},
      {{"propose", "QX1AAA", "QX2BBB", "--len", "x"}, 2, ": --len needs a whole number"},
      {{"propose", "QX1AAA", "QX2BBB", "--add", "1", "--json"}, 2, ": --add prints the line"},
      {{"propose", "QX1AAA", "qx1aaa"}, 2, ": propose needs two different calls"},
      {{"propose", "QX1AAA", "QX9ZZZ"}, 1, ": unknown call QX9ZZZ: no location in EME.PCH"},
      {{"propose", "QX1AAA", "QX4DDD", "--min", "80", "--add", "1"},
       1,
       ": there is no proposal 1: 0 found; nothing added"},
  };
  for (const char* exe : kPrograms) {
    std::string name = std::filesystem::path(exe).filename().string();
    // All the cases share this directory, which works because each one is checked to leave the
    // book unchanged.
    test::TempDir dir;
    prepare(dir);
    const std::string book = dir.read("SCHED.LPD");
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(c.args));
      Outcome r = runIn(exe, dir, c.args);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.out, "");
      // Searching backwards from position 0 can match only there, so this tests how the message
      // starts and leaves its tail open.
      EXPECT_EQ(r.err.rfind(name + c.err, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(dir.read("SCHED.LPD"), book);
    }
    // Without a book there is nothing to check the slots against, and nothing is created.
    test::TempDir empty;
    Outcome r = runIn(exe, empty, {"propose", "QX1AAA", "QX2BBB", "--add", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, name + ": no SCHED.LPD in this directory\n");
    EXPECT_TRUE(empty.names().empty());
    // The subcommand's help explains the columns.
    r = runIn(exe, empty, {"propose", "--help"});
    // Help is asked for where neither book nor station file exists, so it must not depend on them.
    EXPECT_EQ(r.code, 0);
    for (const char* word :
         {"Lowest", "Az A, Az B", "Loss", "Dgrd", "Sun", "Doppler", "--add K", "--best"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
  }
}

}  // namespace
}  // namespace lunaplan

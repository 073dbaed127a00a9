#include <gtest/gtest.h>

#include "harness.h"
#include "support/faults.h"

namespace lunaplan::test {
namespace {

std::string lines(const std::vector<std::string>& calls) {
  std::string text;
  for (const auto& c : calls) text += c + "\r\n";
  return text;
}

// Every call of kind on the file fails with err in the run, as on a drive that refuses it.
void failFile(ProgramRun& r, const std::string& name, Call kind, int err) {
  FaultInjector::reset();
  FaultInjector::failFile(name, kind, err);
  r.data.setSysCalls(FaultInjector::table());
}

TEST(AddToIndex, InsertedAfterTheCallShownLast) {
  struct Case {
    const char* keys;  // before F10
    const char* typed;
    std::vector<std::string> index;
    const char* nextUp;
  };
  const Case cases[] = {
      {"<Up><Up>", "d", {"A", "B", "D", "C"}, "D"},      // B shown: D after it
      {"", "e", {"A", "B", "C", "E"}, "E"},              // after loading the last is "shown"
      {"<Up>", "w1<BS>z", {"A", "WZ", "B", "C"}, "WZ"},  // capitals, Backspace
      {"<Up>", "", {"A", "", "B", "C"}, ""},             // an empty call is an empty line
      {"<Up>", "a", {"A", "A", "B", "C"}, "A"},          // no check for a call already there
      {"<Up>", "abcdefghijkl", {"A", "ABCDEFGHIJ", "B", "C"}, "ABCDEFGHIJ"},
      {"<Up>", "a<F1><Tab>{~b", {"A", "AB", "B", "C"}, "AB"},  // keys that are ignored
      {"<F9><Up><F9>", "s", {"A", "B", "C", "S"}, "S"},  // the roll position holds in SORT mode
  };
  for (const Case& c : cases) {
    ProgramRun r;
    r.dir.writeLines("INDEX.LPD", {"A", "B", "C"});
    r.start(std::string(c.keys) + "<F10>5" + c.typed + "<Enter><Up>");
    EXPECT_EQ(r.dir.read("INDEX.LPD"), lines(c.index)) << c.keys << " " << c.typed;
    EXPECT_EQ(r.program.calls.indexCount, 4) << c.typed;
    EXPECT_EQ(r.program.choice.currentCall, c.nextUp) << c.keys << " " << c.typed;
  }
}

TEST(AddToIndex, TheEntryBox) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"A"});
  r.start("<F10>5w1a<BS>");
  EXPECT_EQ(r.cells(21, 54, 71), "( <ESC> to Abort )");
  EXPECT_EQ(r.cells(22, 58, 67), "Add Call \x19");
  EXPECT_EQ(r.cells(23, 58, 67), "W1" + std::string(8, '\xB1'));
  EXPECT_EQ(r.screen().cursorCol(), 60);
  EXPECT_EQ(r.screen().cursorRow(), 23);
  EXPECT_EQ(r.cells(20, 50, 50), "\xC9");
  EXPECT_EQ(r.cells(24, 76, 76), "\xBC");
}

TEST(AddToIndex, EscChangesNothing) {
  ProgramRun r;
  r.dir.write("INDEX.LPD", "A\nB\n");
  r.start("<F10>5xyz<Esc><Up>");
  EXPECT_EQ(r.dir.read("INDEX.LPD"), "A\nB\n");
  EXPECT_EQ(r.program.calls.indexCount, 2);
  EXPECT_EQ(r.program.choice.currentCall, "A");
}

TEST(AddToIndex, AnEmptyListAndAMissingFile) {
  ProgramRun empty;
  empty.dir.write("INDEX.LPD", "");
  empty.start("<F10>5k1abc<Enter><Up>");
  EXPECT_EQ(empty.dir.read("INDEX.LPD"), "K1ABC\r\n");
  EXPECT_EQ(empty.program.choice.currentCall, "K1ABC")
      << "the roll position stands on the new call";
  ProgramRun down;
  down.dir.write("INDEX.LPD", "");
  down.start("<F10>5k1abc<Enter><Down>");
  EXPECT_EQ(down.program.choice.currentCall, "K1ABC");
  // Without INDEX.LPD at start-up the call becomes the only entry of a new file; the program
  // stays in SORT mode for this run, and the next start has ROLL mode with the call.
  ProgramRun missing;
  missing.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,1,,,,,,"});
  missing.start("<Enter><F10>5k1abc<Enter><F9><Up>");
  EXPECT_EQ(missing.dir.read("INDEX.LPD"), "K1ABC\r\n");
  EXPECT_TRUE(missing.program.calls.sortMode);
  EXPECT_EQ(missing.program.choice.currentCall, "K2XYZ") << "Up steps through the Sort Call list";
  ProgramRun next;
  next.dir.write("INDEX.LPD", missing.dir.read("INDEX.LPD"));
  next.start("<Up>");
  EXPECT_FALSE(next.program.calls.sortMode);
  EXPECT_EQ(next.program.choice.currentCall, "K1ABC");
}

TEST(AddToIndex, AFullListIsRefused) {
  std::vector<std::string> calls;
  for (int i = 1; i <= 300; ++i) calls.push_back("C" + std::to_string(i));
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", calls);
  r.start("<F10>5new<Enter>");
  ASSERT_EQ(r.io.delays(), std::vector<int>{3000});
  const Screen& shown = r.io.screensAtDelays()[0];
  EXPECT_EQ(shown.rowBytes(21, 50, 74), "      Sorry! INDEX.LPD is");
  EXPECT_EQ(shown.rowBytes(22, 50, 74), "     full with 300 calls.");
  EXPECT_EQ(r.dir.read("INDEX.LPD"), lines(calls));
  EXPECT_EQ(r.program.calls.indexCount, 300);
  ProgramRun after;
  after.dir.writeLines("INDEX.LPD", calls);
  after.start("<F10>5new<Enter><Up>");
  EXPECT_EQ(after.program.choice.currentCall, "C1") << "the message ends the utility";
}

TEST(AddToIndex, AFileThatCannotBeCreated) {
  ProgramRun r;
  failFile(r, "INDEX.LPD", Call::kOpen, EACCES);
  r.start("<Enter><F10>5new<Enter>");  // Enter takes the message of the missing index away
  ASSERT_EQ(r.io.delays(), std::vector<int>{3000});
  const Screen& shown = r.io.screensAtDelays()[0];
  EXPECT_EQ(shown.rowBytes(21, 50, 74), "      Sorry! INDEX.LPD is");
  EXPECT_EQ(shown.rowBytes(22, 50, 76), "     not in your directory.");
  EXPECT_EQ(r.program.calls.indexCount, 0);
  EXPECT_FALSE(r.dir.exists("INDEX.LPD"));
}

TEST(AddToIndex, AnIndexThatCouldNotBeReadIsNotReplaced) {
  // The file is there but could not be read at start-up: its calls are not in the list, so
  // writing the list would lose them.
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"A", "B"});
  failFile(r, "INDEX.LPD", Call::kOpen, EACCES);
  r.start("<Enter><F10>5new<Enter>");
  ASSERT_EQ(r.io.delays(), std::vector<int>{3000});
  const Screen& shown = r.io.screensAtDelays()[0];
  EXPECT_EQ(shown.rowBytes(21, 50, 74), "      Sorry! INDEX.LPD is");
  EXPECT_EQ(shown.rowBytes(22, 50, 76), "     unreadable: unchanged.");
  EXPECT_EQ(r.program.calls.indexCount, 0);
  EXPECT_EQ(r.dir.read("INDEX.LPD"), lines({"A", "B"}));
  // A file this run created is the list's own: a second call goes in beside the first.
  ProgramRun twice;
  twice.dir.writeLines("SCHED.LPD", {"W1AW,K2XYZ,1,1,,,,,,"});
  twice.start("<Enter><F10>5k1abc<Enter><F10>5k2abc<Enter>");
  EXPECT_EQ(twice.dir.read("INDEX.LPD"), lines({"K1ABC", "K2ABC"}));
}

TEST(AddToIndex, AFailedWriteLeavesTheOldFileWhole) {
  ProgramRun r;
  r.dir.writeLines("INDEX.LPD", {"A", "B"});
  failFile(r, "INDEX.LPD", Call::kWrite, ENOSPC);
  try {
    r.start("<F10>5new<Enter>");
    FAIL() << "a write failure after the file was created is fatal";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, iocode::kWriteFault);
    EXPECT_EQ(e.file, "INDEX.LPD");
  }
  EXPECT_EQ(r.dir.read("INDEX.LPD"), lines({"A", "B"}));
  EXPECT_EQ(r.program.calls.indexCount, 2) << "the list changes only with the file";
  EXPECT_EQ(r.dir.names().size(), 2u) << "no temporary file is left";
}

}  // namespace
}  // namespace lunaplan::test

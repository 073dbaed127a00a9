// Every writer of a file, walked over every system call it makes. For each kind of call
// (open, read, write, fsync, rename, truncate, close, fstat, lseek, fcntl) and each N up to the
// number of such calls the writer makes, the Nth call fails; afterwards every file holds its old or
// its new contents byte for byte, no other file is left in the directory, and the failure was
// reported exactly when the new contents are not all in place.
//
// How a new writer joins: add a row to writerCases() below.
//   {"what it writes",
//    {{"FILE", "bytes before"}, ...},            // the directory before; subdirectories allowed
//    [](DataDir& dir) { ... return reported; },  // runs the writer once
//    {{"FILE", "bytes after"}, ...}}             // the files it changes (kGone: removed)
// The action gets a DataDir over the prepared directory, already set to the walk's system
// calls (pass dir.sys() on to a writer that takes a table), and returns true when the writer
// reported a failure: an IoError caught (reportedBy), or for a whole-program run (runKeys) a
// fatal end, the missing-index box, or a message the row looks for on the screen. Files not
// named in "after" must keep their "before" contents. Instead of spelling "after" out, a row
// may set learnAfter: the walk then takes the files of a run without a fault as the new
// contents (for outputs tested elsewhere, such as CHRON.LPD). A row can also set prepare (to
// make links and the like) and readOnlyDir (a directory in which no file can be created or
// renamed: the in-place way), readsBack and maySkipSilently (see WriterCase). The walk first
// runs each row without a fault and checks that it
// gives "after", changes something, and reports nothing, so a wrong row shows at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "commands/icalendar.h"
#include "commands/sources.h"
#include "commands/subcommands.h"
#include "harness.h"
#include "moon/numeric.h"
#include "screens/capacity.h"
#include "screens/rollcall.h"
#include "stations/location.h"
#include "stations/stationfile.h"
#include "support/faults.h"
#include "utilities/chron.h"
#include "utilities/indexadd.h"
#include "utilities/purge.h"

namespace lunaplan::test {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::optional<std::string>>;
const std::optional<std::string> kGone = std::nullopt;

struct WriterCase {
  std::string name;
  Files before;
  std::function<bool(DataDir&)> action;
  Files after;
  std::function<void(const fs::path&)> prepare = nullptr;
  bool readOnlyDir = false;
  bool learnAfter = false;
  // The action reads files again after writing (a reload, the rest of an input): a failing
  // open or read there is reported truly although the new contents are in place.
  bool readsBack = false;
  // Faults after which the old contents may stay without a report, where the program is meant
  // to pass over a file that cannot be opened.
  std::function<bool(Call kind, int n)> maySkipSilently = nullptr;
  // Old and new are compared as a reader sees the files (up to the first character 26), not
  // byte for byte: for a writer that may drop what no reader ever sees.
  bool byText = false;

  WriterCase& preparedBy(std::function<void(const fs::path&)> f) {
    prepare = std::move(f);
    return *this;
  }
  WriterCase& inReadOnlyDir() {
    readOnlyDir = true;
    return *this;
  }
  WriterCase& learn() {
    learnAfter = true;
    return *this;
  }
  WriterCase& comparedByText() {
    byText = true;
    return *this;
  }
  WriterCase& readingBack() {
    readsBack = true;
    return *this;
  }
  WriterCase& skipping(std::function<bool(Call, int)> f) {
    maySkipSilently = std::move(f);
    return *this;
  }
};

// True when f throws IoError: the failure was reported.
bool reportedBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const IoError&) {
    return true;
  }
  return false;
}

// The scripted console of a walked run. The walk is about writers, so the faults count from
// the first key: the start-up reads (tested on their own) always succeed, and a failure there
// cannot throw the script out of step.
class WalkFrontend : public ScriptedFrontend {
 public:
  Key readKey(const Screen& screen) override {
    if (!started_) FaultInjector::restartCounts();
    started_ = true;
    return ScriptedFrontend::readKey(screen);
  }

 private:
  bool started_ = false;
};

// One run of the whole program on a directory.
struct KeysRun {
  WalkFrontend io;
  Console con{io};
  Program program;
  bool fatal = false;  // ended with an I/O error
  explicit KeysRun(DataDir& dir) : program(con, dir) {}
  // True when text stood on the screen at a key read, a wait or the end.
  bool showed(const std::string& text) const {
    for (const auto* screens : {&io.screensAtKeys(), &io.screensAtDelays()}) {
      for (const Screen& s : *screens) {
        for (int row = 1; row <= 25; ++row) {
          if (s.rowText(row).find(text) != std::string::npos) return true;
        }
      }
    }
    return false;
  }
  // A failure was reported: a fatal end, or the box that says INDEX.LPD could not be read.
  bool reported() const { return fatal || showed("Sorry! INDEX.LPD is"); }
};

// Runs the whole program on dir with a key script.
std::unique_ptr<KeysRun> runKeys(DataDir& dir, const std::string& script) {
  auto run = std::make_unique<KeysRun>(dir);
  run->io.addKeys(script);
  FaultInjector::holdFaults();
  run->fatal = reportedBy([&] {
    try {
      runLunaplan(run->program);
    } catch (const ScriptEnd&) {
    }
  });
  return run;
}

// Runs one utility on the book loaded from dir, with its keys; true when it ended with an I/O
// error or showed a message (a wait of 3 seconds).
bool runUtility(DataDir& dir, const std::string& script,
                const std::function<void(Program&)>& utility) {
  ScriptedFrontend io;
  io.addKeys(script);
  Console con{io};
  Program program{con, dir};
  bool fatal = reportedBy([&] {
    try {
      loadBook(program);
      findFirstFree(program);
      utility(program);
    } catch (const ScriptEnd&) {
    }
  });
  return fatal || !io.delays().empty();
}

const std::string kOld = "W1AW,K1AA,1,1,0100,,,,,\r\nW1AW,K2AA,1,1,0200,,,,,\r\n";
const std::string kIndex = "W1AW\r\nK1AA\r\n";

// "calendar -o FILE" run on dir at a fixed now, with SCHED.LPD last changed at kBookTime;
// true when it failed.
const UtcTime kCalendarNow{2026, 12, 20, 3, 0};
const UtcTime kBookTime{2026, 12, 19, 22, 15};

bool calendarInto(DataDir& dir, const fs::path& file) {
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(kCalendarNow);
  env.stations = commandStations(dir);
  env.writeFile = commandOutput(dir);
  return runSubcommand({"calendar", "-o", file.string()}, env).code != 0;
}

void bookChangedAt(const fs::path& root) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(toUtcMinute(kBookTime) * 60);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, (root / "SCHED.LPD").c_str(), times, 0), 0);
}

std::string calendarOf(const std::string& bookText) {
  std::vector<Schedule> book;
  for (const std::string& line : splitDosText(bookText)) book.push_back(parseScheduleLine(line));
  return bookCalendar(book, kCalendarNow, kBookTime, {});
}

const std::string kStations =
    "h1\r\nh2\r\nh3\r\nK1AA ANN 4X17\r\n41.71 N\r\n72.73 W\r\nK2AA\r\n52.52 N\r\n13.40 E\r\n\x1a";

// "propose --add 1" for the two stations of kStations, at the calendar's now; true when it
// failed.
bool proposeAdd(DataDir& dir) {
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(kCalendarNow);
  env.stations = commandStations(dir);
  return runSubcommand({"propose", "K1AA", "K2AA", "--add", "1"}, env).code != 0;
}

// "stations --import calls.txt" on dir; true when it failed.
bool importStations(DataDir& dir) {
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(kCalendarNow);
  return runSubcommand({"stations", "--import", (dir.root() / "calls.txt").string()}, env).code !=
         0;
}

// "chart --svg FILE" for the two stations of kStations over the day from the calendar's now;
// true when it failed.
bool chartInto(DataDir& dir, const fs::path& file) {
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(kCalendarNow);
  env.stations = commandStations(dir);
  env.writeFile = commandOutput(dir);
  return runSubcommand({"chart", "K1AA", "K2AA", "--svg", file.string()}, env).code != 0;
}

std::vector<WriterCase> writerCases() {
  return std::vector<WriterCase>{
      WriterCase{
          "append to SCHED.LPD",
          {{"SCHED.LPD", kOld}},
          [](DataDir& d) { return reportedBy([&] { d.append("SCHED.LPD", {"A,B,,,,,,,,"}); }); },
          {{"SCHED.LPD", kOld + "A,B,,,,,,,,\r\n"}}},
      WriterCase{
          "append after an end marker and a line without its end",
          {{"SCHED.LPD", "A,B,,,,,,,,\x1aold junk"}},
          [](DataDir& d) { return reportedBy([&] { d.append("SCHED.LPD", {"C,D,,,,,,,,"}); }); },
          {{"SCHED.LPD", "A,B,,,,,,,,\r\nC,D,,,,,,,,\r\n"}}},
      WriterCase{
          "append after an end marker and a long rest",
          {{"SCHED.LPD", "A,B,,,,,,,,\r\n\x1a" + std::string(70000, 'x')}},
          [](DataDir& d) { return reportedBy([&] { d.append("SCHED.LPD", {"C,D,,,,,,,,"}); }); },
          {{"SCHED.LPD", "A,B,,,,,,,,\r\nC,D,,,,,,,,\r\n"}}}
          .comparedByText(),
      WriterCase{"append creates the file",
                 {},
                 [](DataDir& d) {
                   return reportedBy([&] { d.append("EME.PCH", {"W1AW", "FN42"}); });
                 },
                 {{"EME.PCH", "W1AW\r\nFN42\r\n"}}},
      WriterCase{"rewrite SCHED.LPD",
                 {{"SCHED.LPD", kOld}},
                 [](DataDir& d) {
                   return reportedBy([&] { d.rewrite("SCHED.LPD", {"A,", "B,"}); });
                 },
                 {{"SCHED.LPD", "A,\r\nB,\r\n"}}},
      WriterCase{"rewrite creates the file",
                 {},
                 [](DataDir& d) { return reportedBy([&] { d.rewrite("CHRON.LPD", {"x"}); }); },
                 {{"CHRON.LPD", "x\r\n"}}},
      WriterCase{"rewrite through a symbolic link",
                 {{"sync/book.lpd", kOld}},
                 [](DataDir& d) { return reportedBy([&] { d.rewrite("SCHED.LPD", {"A,"}); }); },
                 {{"sync/book.lpd", "A,\r\n"}}}
          .preparedBy([](const fs::path& root) {
            fs::create_symlink("sync/book.lpd", root / "SCHED.LPD");
          }),
      WriterCase{"rewrite in place in a directory that cannot be written",
                 {{"SCHED.LPD", kOld}},
                 [](DataDir& d) { return reportedBy([&] { d.rewrite("SCHED.LPD", {"A,"}); }); },
                 {{"SCHED.LPD", "A,\r\n"}}}
          .inReadOnlyDir(),
      WriterCase{"rewrite in place, longer than before",
                 {{"SCHED.LPD", "A,\r\n"}},
                 [](DataDir& d) {
                   return reportedBy([&] { d.rewrite("SCHED.LPD", {"B,", "C,"}); });
                 },
                 {{"SCHED.LPD", "B,\r\nC,\r\n"}}}
          .inReadOnlyDir(),
      WriterCase{"create an empty file",
                 {},
                 [](DataDir& d) { return d.createEmpty("SCHED.LPD") != iocode::kOk; },
                 {{"SCHED.LPD", ""}}},
      WriterCase{"replace a file at an exact path",
                 {{"out/cal.txt", "old\n"}},
                 [](DataDir& d) {
                   return reportedBy(
                       [&] { replaceFile(d.root() / "out/cal.txt", "new\n", d.sys()); });
                 },
                 {{"out/cal.txt", "new\n"}}},
      WriterCase{
          "ENTRY mode stores a line",
          {{"SCHED.LPD", kOld}, {"INDEX.LPD", kIndex}},
          [](DataDir& d) {
            return runKeys(d, "w1aw<Enter>k3aa<Tab>1<Tab>1<Tab>0300<Tab><Enter>")->reported();
          },
          {{"SCHED.LPD", kOld + "W1AW,K3AA,1,1,0300,,,,,\r\n"}}},
      WriterCase{"the purge from the menu, and the reload",
                 {{"SCHED.LPD", kOld + "W1AW,K3AA,7,1,0300,,,,,\r\n"}, {"INDEX.LPD", kIndex}},
                 [](DataDir& d) { return runKeys(d, "<F10>2y6<Enter>15<Enter>")->reported(); },
                 {{"SCHED.LPD", "W1AW,K3AA,7,1,0300,,,,,\r\n"}}}
          .readingBack(),  // the book is loaded again
      WriterCase{
          "the upper window saved to an exchange file",
          {{"SCHED.LPD", kOld}, {"INDEX.LPD", kIndex}, {"W1AW.LPD", "an older exchange\r\n"}},
          [](DataDir& d) {
            auto run = runKeys(d, "w1aw<Enter><F10>3y");
            return run->reported() || run->showed("** ERROR in disk access **");
          },
          {}}
          .learn(),
      WriterCase{"a received file merged into the book",
                 {{"SCHED.LPD", kOld},
                  {"INDEX.LPD", kIndex},
                  {"QX9ZZZ.LPD", "QX9ZZZ,W1AW,12,23,1230,,,,EXCHANGED,\r\n"}},
                 [](DataDir& d) {
                   auto run = runKeys(d, "<F10>4y1<Enter><Esc>");
                   return run->reported() || run->showed("Cannot open QX9ZZZ.LPD");
                 },
                 {}}
          .learn()
          .readingBack(),  // the rest of the received file
      WriterCase{"a station appended to EME.PCH",
                 {{"EME.PCH",
                   "heading 1\r\nheading 2\r\nheading 3\r\nW1AW\r\n41.71 N\r\n72.73 W\r\n\x1a"}},
                 [](DataDir& d) {
                   return reportedBy([&] {
                     appendStation(d, Station{"G4ABC", "52.00 N", "1.00 E", "", ""});
                   });
                 },
                 {}}
          .learn(),
      WriterCase{
          "personals rewritten through EME.BAK",
          {{"EME.PCH", "heading 1\r\nheading 2\r\nheading 3\r\nW1AW\r\n41.71 N\r\n72.73 W\r\n\x1a"},
           {"EME.BAK", "an older copy\r\n"}},
          [](DataDir& d) { return reportedBy([&] { replacePersonals(d, "W1AW", "JOE", "RIG"); }); },
          {}}
          .learn(),
      WriterCase{
          "a station stored creates EME.PCH with its heading",
          {},
          [](DataDir& d) {
            return reportedBy([&] {
              appendStation(d, Station{"K3AA", "1.00 N", "2.00 W", "JO", ""});
            });
          },
          {{"EME.PCH", std::string(kStationHeading[0]) + "\r\n" + kStationHeading[1] + "\r\n" +
                           kStationHeading[2] + "\r\nK3AA JO \r\n1.00 N\r\n2.00 W\r\n\x1a"}}},
      WriterCase{
          "personals rewritten in place in a directory that cannot be written",
          {{"EME.PCH", kStations}, {"EME.BAK", "an older copy\r\n"}},
          [](DataDir& d) { return reportedBy([&] { replacePersonals(d, "K2AA", "BOB", "X Y"); }); },
          {{"EME.PCH",
            "h1\r\nh2\r\nh3\r\nK1AA ANN 4X17\r\n41.71 N\r\n72.73 W\r\n"
            "K2AA BOB X Y\r\n52.52 N\r\n13.40 E\r\n\x1a\r\n"},
           {"EME.BAK", kStations}}}
          .inReadOnlyDir(),
      WriterCase{"CHRON sort writes CHRON.LPD",
                 {{"SCHED.LPD", "W1AW,K2AA,2,1,0200,,,,,\r\nW1AW,K1AA,1,1,0100,,,,,\r\n"},
                  {"CHRON.LPD", "old\r\n"}},
                 [](DataDir& d) {
                   return runUtility(d, "yy", [](Program& p) { chronMode(p.con, p.dir, p.book); });
                 },
                 {{"CHRON.LPD", "W1AW        K1AA        1   1   0100" + std::string(13, ' ') +
                                    "\r\n" + "W1AW        K2AA        2   1   0200" +
                                    std::string(13, ' ') + "\r\n"}}},
      WriterCase{"the purge rewrites SCHED.LPD",
                 {{"SCHED.LPD", kOld + "W1AW,K3AA,6,16,0300,,,,,\r\n"}},
                 [](DataDir& d) {
                   return runUtility(d, "y6<Enter>15<Enter>",
                                     [](Program& p) { purgeMode(p.con, p.dir, p.book); });
                 },
                 {{"SCHED.LPD", "W1AW,K3AA,6,16,0300,,,,,\r\n"}}},
      WriterCase{"a call added to INDEX.LPD",
                 {{"SCHED.LPD", kOld}, {"INDEX.LPD", "W1AW\r\nK1AA\r\n"}},
                 // A key for the message of an index that cannot be read; the entry passes it
                 // over.
                 [](DataDir& d) {
                   return runUtility(d, "<F4>k2aa<Enter>", [](Program& p) {
                     loadIndexList(p);
                     addCallToIndex(p.con, p.dir, p.calls);
                   });
                 },
                 {{"INDEX.LPD", "W1AW\r\nK1AA\r\nK2AA\r\n"}}},
      WriterCase{"location entry stores a station",
                 {{"SCHED.LPD", kOld}, {"EME.PCH", "h1\r\nh2\r\nh3\r\n\x1a"}},
                 [](DataDir& d) {
                   return runUtility(d, "k1aa<Enter>fn42<Enter>", [](Program& p) {
                     enterLocation(p.con, p.dir, p.choice.currentCall);
                   });
                 },
                 {{"EME.PCH", "h1\r\nh2\r\nh3\r\nK1AA\r\n42.17 N\r\n71.67 W\r\n\x1a"}}},
      WriterCase{"calendar -o FILE outside the data directory",
                 {{"SCHED.LPD", kOld}, {"phone/book.ics", "old\r\n"}},
                 [](DataDir& d) { return calendarInto(d, d.root() / "phone/book.ics"); },
                 {{"phone/book.ics", calendarOf(kOld)}}}
          .preparedBy(bookChangedAt),
      WriterCase{"calendar -o FILE creates the file",
                 {{"SCHED.LPD", kOld}, {"phone/keep", "x"}},
                 [](DataDir& d) { return calendarInto(d, d.root() / "phone/new.ics"); },
                 {{"phone/new.ics", calendarOf(kOld)}}}
          .preparedBy(bookChangedAt),
      WriterCase{"chart --svg FILE outside the data directory",
                 {{"SCHED.LPD", kOld}, {"EME.PCH", kStations}, {"charts/day.svg", "old\n"}},
                 [](DataDir& d) { return chartInto(d, d.root() / "charts/day.svg"); },
                 {}}
          .learn(),
      WriterCase{"chart --svg FILE creates the file",
                 {{"SCHED.LPD", kOld}, {"EME.PCH", kStations}, {"charts/keep", "x"}},
                 [](DataDir& d) { return chartInto(d, d.root() / "charts/new.svg"); },
                 {}}
          .learn(),
      WriterCase{"EDIT mode deletes a line",
                 {{"SCHED.LPD", kOld}, {"INDEX.LPD", kIndex}},
                 [](DataDir& d) { return runKeys(d, "w1aw<Enter><Up><Del>y")->reported(); },
                 {{"SCHED.LPD", "W1AW,K1AA,1,1,0100,,,,,\r\n"}}},
      WriterCase{"stations --import appends the new stations of a call list to EME.PCH",
                 {{"EME.PCH", kStations},
                  {"calls.txt", "// a list\r\nK3AA,FN42,EME\r\nK1AA,FN31\nK4AA,JO62KJ\n"}},
                 importStations,
                 {{"EME.PCH", kStations.substr(0, kStations.size() - 1) +
                                  "K3AA\r\n42.50 N\r\n71.00 W\r\nK4AA\r\n52.40 N\r\n12.88 "
                                  "E\r\n\x1a\r\n"}}},
      WriterCase{"propose --add appends a proposal to SCHED.LPD",
                 {{"SCHED.LPD", kOld}, {"EME.PCH", kStations}},
                 proposeAdd,
                 {}}
          .learn(),
  };
}

// Every regular file under root, by its path relative to root.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (!it->is_symlink() && it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out[fs::relative(it->path(), root).string()] = ss.str();
    }
  }
  return out;
}

void prepareDir(const TempDir& t, const WriterCase& c) {
  for (const auto& [name, contents] : c.before) {
    fs::create_directories((t.path() / name).parent_path());
    if (contents) t.write(name, *contents);
  }
  if (c.prepare) c.prepare(t.path());
}

// The state of one file: its contents, or nullopt when it is not there.
std::optional<std::string> stateOf(const std::map<std::string, std::string>& files,
                                   const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

// Checks the directory after one run: every file old or new, nothing else, and a report
// exactly when something is not new.
::testing::AssertionResult checkOutcome(const WriterCase& c, const fs::path& root, bool reported,
                                        Call kind = Call::kCount, int n = 0) {
  std::map<std::string, std::string> files = filesUnder(root);
  std::set<std::string> names;
  for (const auto& f : files) names.insert(f.first);
  for (const auto& f : c.before) names.insert(f.first);
  for (const auto& f : c.after) names.insert(f.first);
  bool allNew = true;
  for (const std::string& name : names) {
    std::optional<std::string> now = stateOf(files, name);
    auto b = c.before.find(name);
    std::optional<std::string> old = b == c.before.end() ? std::nullopt : b->second;
    auto a = c.after.find(name);
    std::optional<std::string> fresh = a == c.after.end() ? old : a->second;
    if (c.byText && now && old && splitDosText(*now) == splitDosText(*old)) now = old;
    if (now != old && now != fresh) {
      return ::testing::AssertionFailure()
             << name << " is neither old nor new: "
             << (now ? "\"" + now->substr(0, 200) + "\"" : std::string("missing"));
    }
    if (now != fresh) allNew = false;
  }
  bool readFault = kind == Call::kOpen || kind == Call::kRead || kind == Call::kFstat;
  if (allNew && reported && !(c.readsBack && readFault)) {
    return ::testing::AssertionFailure() << "a failure was reported, but the new contents are in";
  }
  if (!allNew && !reported && !(c.maySkipSilently && c.maySkipSilently(kind, n))) {
    return ::testing::AssertionFailure() << "the new contents are not in, and nothing was said";
  }
  return ::testing::AssertionSuccess();
}

// The errno each kind of call fails with.
int errnoFor(Call kind) {
  switch (kind) {
    case Call::kOpen:
      return EACCES;
    case Call::kWrite:
      return ENOSPC;
    default:
      return EIO;
  }
}

// Runs the row once without a fault: checks that it gives "after" (or learns it), changes
// something and reports nothing; the calls it made of each kind, and in all.
struct Baseline {
  std::array<int, static_cast<std::size_t>(Call::kCount)> counts{};
  int calls = 0;
};

Baseline runBaseline(WriterCase& c) {
  Baseline b;
  TempDir t;
  prepareDir(t, c);
  DataDir dir(t.path());
  FaultInjector::reset(c.readOnlyDir);
  dir.setSysCalls(FaultInjector::table());
  bool reported = c.action(dir);
  EXPECT_FALSE(reported) << "without a fault";
  if (c.learnAfter) {
    for (const auto& [name, contents] : filesUnder(t.path())) {
      auto before = c.before.find(name);
      if (before == c.before.end() || before->second != contents) c.after[name] = contents;
    }
    for (const auto& [name, contents] : c.before) {
      if (contents && !stateOf(filesUnder(t.path()), name)) c.after[name] = kGone;
    }
  }
  EXPECT_FALSE(c.after.empty()) << "the writer changes nothing";
  for (const auto& [name, contents] : c.after) {
    EXPECT_EQ(stateOf(filesUnder(t.path()), name), contents) << name << " without a fault";
  }
  EXPECT_TRUE(checkOutcome(c, t.path(), reported));
  b.counts = FaultInjector::state().counts;
  b.calls = FaultInjector::calls();
  return b;
}

TEST(FaultWalk, EveryWriterLeavesTheOldOrTheNewFileAndTellsTheTruth) {
  for (WriterCase& c : writerCases()) {
    SCOPED_TRACE(c.name);
    const Baseline base = runBaseline(c);
    if (::testing::Test::HasFailure()) return;
    const auto& counts = base.counts;
    int walked = 0;
    for (int k = 0; k < static_cast<int>(Call::kCount); ++k) {
      Call kind = static_cast<Call>(k);
      for (int n = 1; n <= counts[static_cast<std::size_t>(k)]; ++n) {
        TempDir t;
        prepareDir(t, c);
        DataDir dir(t.path());
        FaultInjector::reset(c.readOnlyDir);
        FaultInjector::addFault(kind, n, errnoFor(kind));
        dir.setSysCalls(FaultInjector::table());
        bool reported = c.action(dir);
        EXPECT_TRUE(checkOutcome(c, t.path(), reported, kind, n)) << callName(kind) << " " << n;
        ++walked;
      }
    }
    EXPECT_GT(walked, 2) << "the writer makes its calls through the table";
  }
}

// A call the system interrupts (EINTR: a signal came while it waited, a terminal resized, say)
// is made again: every writer gets its new contents in and reports nothing.
TEST(FaultWalk, AnInterruptedCallIsMadeAgain) {
  for (WriterCase& c : writerCases()) {
    SCOPED_TRACE(c.name);
    const Baseline base = runBaseline(c);
    if (::testing::Test::HasFailure()) return;
    for (Call kind : {Call::kOpen, Call::kRead, Call::kWrite, Call::kFsync, Call::kTruncate}) {
      for (int n = 1; n <= base.counts[static_cast<std::size_t>(kind)]; ++n) {
        TempDir t;
        prepareDir(t, c);
        DataDir dir(t.path());
        FaultInjector::reset(c.readOnlyDir);
        FaultInjector::addFault(kind, n, EINTR);
        dir.setSysCalls(FaultInjector::table());
        bool reported = c.action(dir);
        EXPECT_FALSE(reported) << callName(kind) << " " << n;
        std::map<std::string, std::string> files = filesUnder(t.path());
        for (const auto& [name, contents] : c.after) {
          EXPECT_EQ(stateOf(files, name), contents) << name << ", " << callName(kind) << " " << n;
        }
      }
    }
  }
}

// The copy kept of a change from outside, which came just before a rewrite's rename, is a
// writer too: a failure on any call of it leaves no part of a copy, the user is told that it
// could not be kept, and the program's own change is in all the same.
TEST(FaultWalk, TheCopyOfAChangeFromOutsideIsWholeOrToldMissing) {
  const std::string outside = "G4ABC,W1AW,2,2,0200,,,,,\r\n";
  int kept = 0, told = 0;
  for (Call kind :
       {Call::kOpen, Call::kRead, Call::kWrite, Call::kFsync, Call::kClose, Call::kFstat}) {
    // The first fstat after the rename is of the old file itself: a failure there leaves
    // nothing to compare (it does not happen on an open file).
    for (int n = kind == Call::kFstat ? 2 : 1; n <= 3; ++n) {
      SCOPED_TRACE(std::string(callName(kind)) + " " + std::to_string(n));
      TempDir t;
      t.write("SCHED.LPD", kOld);
      DataDir dir(t.path());
      TextReader in;
      ASSERT_EQ(dir.openRead("SCHED.LPD", in), iocode::kOk);
      while (!in.eof()) in.readLine();
      FaultInjector::reset();
      FaultInjector::runBefore(Call::kRename, 1, [&] {
        std::ofstream(t.path() / "SCHED.LPD", std::ios::binary | std::ios::app) << outside;
        // The faults count from the rename on.
        FaultInjector::restartCounts();
        FaultInjector::addFault(kind, n, EIO);
      });
      dir.setSysCalls(FaultInjector::table());
      try {
        dir.rewrite("SCHED.LPD", {"A,"});
        ADD_FAILURE() << "the change from outside went by unseen";
      } catch (const FileChanged& e) {
        EXPECT_TRUE(e.written);
        std::map<std::string, std::string> files = filesUnder(t.path());
        EXPECT_EQ(files["SCHED.LPD"], "A,\r\n");
        if (e.keptAs.empty()) {
          EXPECT_NE(e.keepError, "");
          EXPECT_EQ(files.size(), 1u) << "no part of a copy is left";
          ++told;
        } else {
          EXPECT_EQ(files[e.keptAs], kOld + outside);
          EXPECT_EQ(files.size(), 2u);
          ++kept;
        }
      }
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(told, 0);
}

// A file as a reader sees it: its lines up to the first character 26; nullopt when missing.
std::optional<std::vector<std::string>> readBack(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  return splitDosText(*bytes);
}

// True for a writer's temporary file, in any folder and for any file (a calendar too).
bool isTemporary(const std::string& relative) {
  const std::string name = fs::path(relative).filename().string();
  return name[0] == '.' && name.find(".lunaplan-tmp-") != std::string::npos;
}

// After a run ended by a signal: every file reads as its old or its new text, and no file is
// there that was not there before or after, but for temporary files where allowTemporary.
::testing::AssertionResult readsOldOrNew(const WriterCase& c, const fs::path& root,
                                         bool allowTemporary) {
  std::map<std::string, std::string> files = filesUnder(root);
  std::set<std::string> names;
  for (const auto& f : files) names.insert(f.first);
  for (const auto& f : c.before) names.insert(f.first);
  for (const auto& f : c.after) names.insert(f.first);
  for (const std::string& name : names) {
    std::optional<std::string> now = stateOf(files, name);
    auto b = c.before.find(name);
    std::optional<std::string> old = b == c.before.end() ? std::nullopt : b->second;
    auto a = c.after.find(name);
    std::optional<std::string> fresh = a == c.after.end() ? old : a->second;
    if (b == c.before.end() && a == c.after.end() && isTemporary(name)) {
      if (allowTemporary) continue;
      return ::testing::AssertionFailure() << "a temporary file is left: " << name;
    }
    if (readBack(now) != readBack(old) && readBack(now) != readBack(fresh)) {
      return ::testing::AssertionFailure()
             << name << " reads as neither old nor new: "
             << (now ? "\"" + now->substr(0, 200) + "\"" : std::string("missing"));
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs the row in a child process that gets sig just before its nth system call; true when
// the child was ended by it (false when it ran to its end first).
bool runSignalledAt(const WriterCase& c, const fs::path& root, int n, int sig) {
  pid_t child = fork();
  if (child == 0) {
    ::signal(sig, SIG_DFL);
    DataDir dir(root);
    FaultInjector::reset(c.readOnlyDir);
    FaultInjector::signalBefore(n, sig);
    dir.setSysCalls(FaultInjector::table());
    c.action(dir);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

// A kill (SIGKILL, which nothing can hold) between any two system calls of any writer leaves
// every file reading as its old or its new text; only a temporary file may stay, which the
// next start removes. A terminating signal that can be held (SIGTERM, and so SIGHUP, SIGINT,
// SIGQUIT) comes through only after the file is written: it leaves no temporary file either.
TEST(FaultWalk, ASignalBetweenAnyTwoCallsLeavesEveryFileOldOrNew) {
  for (WriterCase& c : writerCases()) {
    SCOPED_TRACE(c.name);
    const Baseline base = runBaseline(c);
    if (::testing::Test::HasFailure()) return;
    int killed = 0;
    for (int sig : {SIGKILL, SIGTERM}) {
      for (int n = 1; n <= base.calls; ++n) {
        TempDir t;
        prepareDir(t, c);
        killed += runSignalledAt(c, t.path(), n, sig);
        EXPECT_TRUE(readsOldOrNew(c, t.path(), sig == SIGKILL))
            << (sig == SIGKILL ? "SIGKILL" : "SIGTERM") << " before call " << n;
      }
    }
    EXPECT_GT(killed, 2) << "the signals reach the writer";
  }
}

}  // namespace
}  // namespace lunaplan::test

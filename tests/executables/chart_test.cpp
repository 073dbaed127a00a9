// chart in both built executables, run as a user runs it: the text in a UTF-8 and in the C
// locale, the SVG into a file and onto standard output, and the refusals.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/runprogram.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Result;
using test::run;

// Both paths come from macros set by the build. Each test loops over the pair and names the
// current one with SCOPED_TRACE, so a failure tells which executable it came from.
const char* const kExecutables[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};
// The fixed "now" of the runs. The default period of 24 hours from here ends on 12-28 at 18:00, so
// all three schedules that prepare() writes, the last at 04:00 on 12-28, fall inside it.
const char* const kNow = "2026-12-27T18:00";

// Writes the two files chart reads. The tests lean on what is absent as well: QX4DDD has a
// schedule but no station entry, and QX9ZZZ appears in neither file.
void prepare(const test::TempDir& dir) {
  dir.writeLines("SCHED.LPD",
                 {"QX1AAA,QX2BBB,12,27,2130,144,,,the pair,", "QX1AAA,QX3CCC,12,27,2200,432,P,P,,",
                  "QX2BBB,QX4DDD,12,28,0400,1296,,,JT65,"});
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA ANNA\r\n41.71 N\r\n72.73 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
            "QX3CCC\r\n40.35 N\r\n74.66 W\r\n"
            "QX5EEE\r\n\r\n\r\n\x1a");
}

// The environment variable set for the runs of one scope, as it was afterwards.
class Env {
 public:
  // A null value removes the variable. The old value is copied before the change, because setenv
  // and unsetenv may invalidate the pointer getenv returned.
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Puts back the old value, or removes the variable if there was none. Several Env objects in one
  // scope unwind in reverse order, so nested settings of the same name restore correctly.
  ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, possibly after a later change.
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  // Kept as a pointer, not copied: the name must outlive the object, as a string literal does.
  const char* name_;
  // Empty if the variable was unset, which is different from being set to an empty string.
  std::optional<std::string> old_;
};

// Counts newline characters, so a last line without one is not counted.
std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Chart, TextInTheLocalesCharacterSet) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    // LC_ALL and LC_CTYPE take precedence over LANG; with both removed, LANG alone decides the
    // character set below.
    const Env all("LC_ALL", nullptr), ctype("LC_CTYPE", nullptr);
    Result utf8, ascii;
    {
      const Env lang("LANG", "C.UTF-8");
      // The first call is given in lower case here, while the heading checked below has it in
      // capitals.
      utf8 = run(exe, dir.path(), {"chart", "qx1aaa", "QX2BBB", "--min", "10"}, kNow);
    }
    {
      const Env lang("LANG", "C");
      ascii = run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--min", "10"}, kNow);
    }
    EXPECT_EQ(utf8.code, 0) << utf8.err;
    EXPECT_EQ(utf8.err, "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(utf8.out.rfind("QX1AAA and QX2BBB: Moon elevation from 2026-12-27 18:00 to "
                             "12-28 18:00 UTC\n",
                             0),
              0u)
        << utf8.out;
    EXPECT_NE(utf8.out.find("\u2588"), std::string::npos);    // the window bar
    // These two bytes begin the UTF-8 form of U+2800 to U+283F, the first quarter of the braille
    // block; one such character is enough.
    EXPECT_NE(utf8.out.find("\xE2\xA0"), std::string::npos);  // braille
    EXPECT_LE(lines(utf8.out), 24u);
    EXPECT_EQ(ascii.code, 0) << ascii.err;
    EXPECT_LE(lines(ascii.out), 24u);
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative, and
    // the check would pass for any text.
    EXPECT_TRUE(std::all_of(ascii.out.begin(), ascii.out.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_NE(ascii.out.find("A QX1AAA  B QX2BBB"), std::string::npos) << ascii.out;
    // No colour when standard output is not a terminal.
    EXPECT_EQ(utf8.out.find('\x1b'), std::string::npos);
    // The same chart from the same minute given with --from, whatever "now" is.
    const Env lang("LANG", "C");
    Result later = run(exe, dir.path(),
                       {"chart", "QX1AAA", "QX2BBB", "--min", "10", "--from", "2026-12-27T18:00"},
                       "2026-12-29T02:00");
    EXPECT_EQ(later.out, ascii.out);
  }
}

// What the executable writes to a terminal: run in dir on a pseudo-terminal of 100 x 30 with
// TERM as given and NO_COLOR set or not.
std::string onTerminal(const char* exe, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const char* term, bool noColour) {
  struct winsize size {};
  size.ws_row = 30;
  size.ws_col = 100;
  int master = -1;
  // The child gets the pseudo-terminal as standard input, output and error, so the text collected
  // from master holds both output streams.
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  // The child changes only its own directory and environment, so nothing needs restoring. It
  // leaves through _exit if a step fails, so that it does not run the test program's exit handlers
  // or flush its copied buffers; 127 then fails the status check in the parent.
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    setenv("LUNAPLAN_NOW", kNow, 1);
    noColour ? setenv("NO_COLOR", "1", 1) : unsetenv("NO_COLOR");
    // execv wants the program name first and a null pointer last. The pointers into args stay
    // valid until the new program replaces this process.
    std::vector<char*> argv{const_cast<char*>(exe)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  std::string out;
  char buf[4096];
  for (;;) {
    struct pollfd p {
      master, POLLIN, 0
    };
    // The 10 seconds bound each wait for output, not the whole run.
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has ended and closed the terminal
    out.append(buf, static_cast<std::size_t>(n));
  }
  // Closed before waiting: if the loop ended on the timeout, the hangup normally ends a program
  // still running, and waitpid does not block on it. A death by signal then fails the check on
  // WIFEXITED.
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return out;
}

TEST(Chart, ColouredOnATerminalThatHasColoursUnlessNoColourIsSet) {
  test::TempDir dir;
  prepare(dir);
  const std::vector<std::string> args = {"chart", "QX1AAA", "QX2BBB", "--min", "10"};
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    // Light blue and light red for the stations, green for the windows, as terminfo says.
    const std::string colour = onTerminal(exe, dir.path(), args, "xterm-256color", false);
    EXPECT_NE(colour.find("\x1b[94m"), std::string::npos) << colour;
    EXPECT_NE(colour.find("\x1b[91m"), std::string::npos);
    // The block directly after the colour code shows that the window bar itself is green.
    EXPECT_NE(colour.find("\x1b[32m\u2588"), std::string::npos);
    // Eight colours: the bright ones in bold.
    const std::string eight = onTerminal(exe, dir.path(), args, "xterm", false);
    EXPECT_NE(eight.find("\x1b[1m\x1b[34m"), std::string::npos) << eight;
    // Each pass has just one reason for plain output: NO_COLOR on a terminal with colours, then
    // vt100, which has none, with NO_COLOR unset.
    for (const char* term : {"xterm-256color", "vt100"}) {
      const std::string plain =
          onTerminal(exe, dir.path(), args, term, std::string(term) != "vt100");
      EXPECT_EQ(plain.find('\x1b'), std::string::npos) << term << ": " << plain;
      // Guards against passing on empty output, which has no escape characters either.
      EXPECT_NE(plain.find("common window"), std::string::npos);
    }
  }
}

TEST(Chart, SvgIntoAFileOrOntoStandardOutput) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    Result toOut = run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--svg", "-"}, kNow);
    EXPECT_EQ(toOut.code, 0) << toOut.err;
    EXPECT_EQ(toOut.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(toOut.out.find("21:30 QX1AAA\u2013QX2BBB 144 MHz"), std::string::npos);
    // The longer schedule length makes this file differ from toOut, so the later run without --len
    // can show that the old contents were replaced. The two runs also cover both spellings,
    // --svg=FILE and --svg FILE.
    Result toFile =
        run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--svg=day.svg", "--len", "90"}, kNow);
    EXPECT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "");
    const std::string written = dir.read("day.svg");
    EXPECT_NE(written, toOut.out);  // the bars are longer
    struct stat st {};
    ASSERT_EQ(stat((dir.path() / "day.svg").c_str(), &st), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // The mode of an ordinarily created file: a mask of 022 gives 0644. A file left with the 0600
    // of mkstemp would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // Written again in one step, over the old file.
    Result again = run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--svg", "day.svg"}, kNow);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(dir.read("day.svg"), toOut.out);
    std::vector<std::string> names = dir.names();
    std::sort(names.begin(), names.end());
    // No temporary file may remain. Capitals sort before small letters, hence day.svg last.
    EXPECT_EQ(names, (std::vector<std::string>{"EME.PCH", "SCHED.LPD", "day.svg"}));
  }
}

TEST(Chart, WithoutTheSkyMapTheDistanceTermAndALineThatSaysSo) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    const std::string name = std::filesystem::path(exe).filename().string();
    Result with =
        run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--freq", "144", "--svg", "-"}, kNow);
    EXPECT_EQ(with.code, 0);
    EXPECT_EQ(with.err, "");
    EXPECT_NE(with.out.find("degradation (dB)"), std::string::npos);
    // Set only after the first run, which must still find the map. The directory does not exist.
    const Env data("LUNAPLAN_DATA", (dir.path() / "nowhere").c_str());
    Result without =
        run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--freq", "144", "--svg", "-"}, kNow);
    // A missing map is a notice, not a failure: the chart is still drawn and the code stays 0.
    EXPECT_EQ(without.code, 0);
    EXPECT_EQ(without.err, name + ": sky map not found: " + (dir.path() / "nowhere").string() +
                               "/skymap.bin: the chart shows the distance term in place of "
                               "the degradation\n");
    EXPECT_NE(without.out.find("distance term (dB)"), std::string::npos);
    // The text has no second axis and needs no map.
    Result text = run(exe, dir.path(), {"chart", "QX1AAA", "QX2BBB", "--freq", "144"}, kNow);
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(text.err, "");
  }
}

TEST(Chart, RefusesWhatItCannotDrawAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    // 2 where the arguments themselves are refused, 1 where the station data or the file system
    // stands in the way.
    int code;
    std::string err;  // the start of the one line on standard error
  };
  // The cases sit at the limits. Hours 0 and 169 lie just outside 1 to 168. 2100 is no leap year,
  // so 24 hours from 02-28 12:00 end on 03-01; 1900 is none either, so 02-28 23:59 is one minute
  // too early. The data files are refused as targets in any mix of capitals and through a symbolic
  // link.
  const Case cases[] = {
      {{"chart", "QX1AAA"}, 2, ": chart needs two calls"},
      {{"chart", "QX1AAA", "qx1aaa"}, 2, ": chart needs two different calls"},
      {{"chart", "QX1AAA", "QX9ZZZ"}, 1, ": unknown call QX9ZZZ: no location in EME.PCH"},
      {{"chart", "QX5EEE", "QX1AAA"}, 1, ": QX5EEE not usable: EME.PCH line 14: the latitude"},
      {{"chart", "QX1AAA", "QX2BBB", "--hours", "0"},
       2,
       ": --hours needs a whole number from 1 to 168, not \"0\""},
      {{"chart", "QX1AAA", "QX2BBB", "--hours", "169"}, 2, ": --hours needs a whole number"},
      {{"chart", "QX1AAA", "QX2BBB", "--from", "2026-12-27"}, 2, ": --from needs"},
      {{"chart", "QX1AAA", "QX2BBB", "--from", "2026-02-30T10:00"}, 2, ": --from needs"},
      {{"chart", "QX1AAA", "QX2BBB", "--from", "2100-02-28T12:00"},
       2,
       ": the chart's period from 2100-02-28 12:00 over 24 hours lies outside the dates the "
       "Moon is computed for (1900-03-01 to 2100-02-28)"},
      {{"chart", "QX1AAA", "QX2BBB", "--from", "1900-02-28T23:59", "--hours", "1"},
       2,
       ": the chart's period"},
      {{"chart", "QX1AAA", "QX2BBB", "--min", "20", "--max-b", "10"},
       2,
       ": --max-b 10 is below the minimum elevation 20 of the second call"},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", "sched.lpd"},
       2,
       ": will not write the chart into sched.lpd"},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", "Eme.Pch"}, 2, ": will not write the chart into"},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", "link.svg"}, 2, ": will not write the chart into"},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", "missing/day.svg"},
       1,
       ": cannot write missing/day.svg: "},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", "adir"}, 1, ": cannot write adir: "},
      {{"chart", "QX1AAA", "QX2BBB", "--svg", ""}, 2, ": --svg needs a file name"},
      {{"chart", "QX1AAA", "QX2BBB", "--tsv"}, 2, ": unknown option --tsv for chart"},
  };
  for (const char* exe : kExecutables) {
    const std::string name = std::filesystem::path(exe).filename().string();
    test::TempDir dir;
    prepare(dir);
    // The target is relative to the link's own directory, so it reaches the SCHED.LPD written by
    // prepare().
    std::filesystem::create_symlink("SCHED.LPD", dir.path() / "link.svg");
    std::filesystem::create_directory(dir.path() / "adir");
    // Taken after the link and the directory are made, so that only entries added by a run change
    // the count.
    const std::vector<std::string> before = dir.names();
    const std::string book = dir.read("SCHED.LPD");
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(c.args));
      Result r = run(exe, dir.path(), c.args, kNow);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind(name + c.err, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(dir.names().size(), before.size());
      EXPECT_EQ(dir.read("SCHED.LPD"), book);
    }
    // Without EME.PCH: an error; without SCHED.LPD: a chart without schedules.
    test::TempDir empty;
    Result r = run(exe, empty.path(), {"chart", "QX1AAA", "QX2BBB"}, kNow);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, name + ": no EME.PCH in this directory\n");
    prepare(empty);
    std::filesystem::remove(empty.path() / "SCHED.LPD");
    r = run(exe, empty.path(), {"chart", "QX1AAA", "QX2BBB"}, kNow);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("common window"), std::string::npos);
    EXPECT_EQ(r.out.find("schedule"), std::string::npos);
    // Reading without a schedule file must not create one.
    EXPECT_FALSE(empty.exists("SCHED.LPD"));
  }
}

}  // namespace
}  // namespace lunaplan

// The subcommands of both built executables, run as a user runs them: in a directory of
// prepared files, with no terminal, "now" fixed through LUNAPLAN_NOW.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "support/runprogram.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Result;
using test::run;
using test::slurp;

const char* const kExecutables[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};

// Every entry of the directory with its bytes (or its link target) and modification time.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    std::string what = e.is_symlink()        ? "-> " + std::filesystem::read_symlink(e).string()
                       : e.is_regular_file() ? slurp(e.path().string())
                                             : "(directory)";
    files[e.path().filename().string()] =
        what + " @" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return files;
}

// A book of invented stations, one of them without a location and lines that are left out.
void prepare(const test::TempDir& dir) {
  dir.writeLines("SCHED.LPD", {
                                  "QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,",
                                  "QX1AAA,QX3CCC,12,19,2200,432,P,P,yesterday,",
                                  "QX2BBB,QX4DDD,12,20,0300,1296,,,due now,",
                                  "QX4DDD,QX1AAA,1,3,0615,144,,,,",
                                  "QX9ZZZ,QX1AAA,12,22,1000,432,,P,no location,",
                                  "QX5EEE,QX1AAA,1,4,1030,1296,P,,beyond a week,",
                                  "QX3CCC,QX2BBB,,,,432,,,no date,",
                                  "QX3CCC,QX2BBB,12,21,2400,432,,,no such time,",
                              });
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n"
            "QX3CCC\r\n40.35 N\r\n74.66 W\r\n"
            "QX4DDD\r\n33.92 S\r\n18.42 E\r\n"
            "\x1a");
}

TEST(Subcommands, NextListsTheComingDaysInOrder) {
  // Both builds take these from the same precise Moon (libnova's ELP 2000-82B gives -2.69
  // and -36.92 degrees for the first line).
  const std::string week =
      "Date        UTC    Stat A  Stat B  Freq  Pa  Pb  El A   El B  Moon       Notes\n"
      "2026-12-20  03:00  QX2BBB  QX4DDD  1296          -2.7  -36.9  both down  due now\n"
      "2026-12-22  10:00  QX9ZZZ  QX1AAA  432       P      -    6.8             no location\n";
  const std::string month =
      "start\trunning\tstat_a\tstat_b\tfreq\tpa\tpb\tel_a\tel_b\tnotes\tmoon_up\n"
      "2026-12-20T03:00Z\t0\tQX2BBB\tQX4DDD\t1296\t\t\t-2.7\t-36.9\tdue now\t0\n"
      "2026-12-22T10:00Z\t0\tQX9ZZZ\tQX1AAA\t432\t\tP\t-\t6.8\tno location\t-\n"
      "2026-12-27T21:30Z\t0\tQX1AAA\tQX2BBB\t144\t\t\t-36.4\t14.3\tCW 2.5 min A first\t0\n"
      "2027-01-03T06:15Z\t0\tQX4DDD\tQX1AAA\t144\t\t\t73.7\t-27.1\t\t0\n"
      "2027-01-04T10:30Z\t0\tQX5EEE\tQX1AAA\t1296\tP\t\t-\t3.9\tbeyond a week\t-\n";
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    auto before = snapshot(dir.path());
    Result r = run(exe, dir.path(), {"next"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, week);
    r = run(exe, dir.path(), {"next", "--days", "30", "--tsv"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, month);
    // The schedule of 03:00 lasts an hour (--len), and is listed as running until 04:00.
    r = run(exe, dir.path(), {"next", "--days=1"}, "2026-12-20T03:59Z");
    EXPECT_EQ(r.out,
              "Date        UTC            Stat A  Stat B  Freq  Pa  Pb  El A   El B  Moon       "
              "Notes\n"
              "2026-12-20  03:00 running  QX2BBB  QX4DDD  1296          -2.7  -36.9  both down  "
              "due now\n");
    r = run(exe, dir.path(), {"next", "--days=1", "--tsv"}, "2026-12-20T03:59Z");
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 20), "2026-12-20T03:00Z\t1\t");
    r = run(exe, dir.path(), {"next", "--days=1"}, "2026-12-20T04:00Z");
    EXPECT_EQ(r.out, "No schedules in the next 1 day.\n");
    // One station's schedules, as Stat A or Stat B, the call in any letter case.
    r = run(exe, dir.path(), {"next", "qx1aaa", "--days", "30"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(
        r.out,
        "Date        UTC    Stat A  Stat B  Freq  Pa  Pb   El A   El B  Moon    Notes\n"
        "2026-12-22  10:00  QX9ZZZ  QX1AAA  432       P       -    6.8          no location\n"
        "2026-12-27  21:30  QX1AAA  QX2BBB  144           -36.4   14.3  A down  CW 2.5 min A "
        "first\n"
        "2027-01-03  06:15  QX4DDD  QX1AAA  144            73.7  -27.1  B down\n"
        "2027-01-04  10:30  QX5EEE  QX1AAA  1296  P           -    3.9          beyond a week\n");
    r = run(exe, dir.path(), {"next", "QX3CCC"});
    EXPECT_EQ(r.out, "No schedules of QX3CCC in the next 7 days.\n");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(Subcommands, WindowsOfTwoStations) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    Result r = run(exe, dir.path(), {"windows", "qx1aaa", "QX2BBB"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // libnova's ELP 2000-82B has the Moon 0.05 degree up at QX1AAA at 18:17 (and 0.11 down a
    // minute earlier), 0.04 degree down at QX2BBB at 04:08.
    EXPECT_EQ(r.out,
              "Start (UTC)       End               Length  Highest\n"
              "2026-12-20 18:17  2026-12-21 04:08    9:51     45.6\n"
              "2026-12-21 18:57  2026-12-22 05:38   10:41     48.5\n"
              "2026-12-22 19:49  2026-12-23 03:00    7:11     50.0\n");
    r = run(exe, dir.path(), {"windows", "QX1AAA", "QX4DDD", "--min", "60", "--tsv"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "start\tend\tminutes\thighest\taz_a_start\taz_b_start\taz_a_end\taz_b_end\n");
    // Each station's own limits: a dish at QX1AAA that must look 10 degrees up, one at QX2BBB
    // that cannot look above 40.
    r = run(exe, dir.path(),
            {"windows", "QX1AAA", "QX2BBB", "--min-a", "10", "--max-b=40", "--tsv"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "start\tend\tminutes\thighest\taz_a_start\taz_b_start\taz_a_end\taz_b_end\n"
              "2026-12-20T23:16Z\t2026-12-21T04:08Z\t292\t40.0\t112.7\t250.7\t246.6\t307.0\n"
              "2026-12-22T00:38Z\t2026-12-22T05:38Z\t300\t40.0\t113.1\t258.9\t258.1\t314.3\n"
              "2026-12-23T01:54Z\t2026-12-23T03:00Z\t66\t40.0\t112.8\t262.9\t140.5\t275.5\n");
    r = run(exe, dir.path(), {"windows", "QX1AAA", "QX4DDD", "--min-a", "70", "--max-b", "20"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(
        r.out,
        "The Moon is not at 70 degrees or above at QX1AAA and at 0 to 20 degrees at QX4DDD at "
        "the same time in the next 3 days.\n");
  }
}

TEST(Subcommands, CalendarOnStandardOutputAndIntoAFile) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    Result first = run(exe, dir.path(), {"calendar"});
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.err, "");
    // Six dated schedules; the lines end in CR LF.
    std::size_t events = 0;
    for (std::size_t at = 0; (at = first.out.find("BEGIN:VEVENT\r\n", at)) != std::string::npos;
         ++at) {
      ++events;
    }
    EXPECT_EQ(events, 6u);
    EXPECT_NE(first.out.find("DTSTART:20270103T061500Z\r\n"), std::string::npos);
    EXPECT_NE(first.out.find("SUMMARY:EME QX4DDD - QX1AAA 144 MHz\r\n"), std::string::npos);
    // The description is longer than a line may be: it is folded after 75 octets.
    EXPECT_NE(first.out.find("DESCRIPTION:Pass marks: Pa -\\, Pb -\\nMoon elevation: QX4DDD "
                             "73.7\\, QX1AAA -\r\n 27.1\\nMoon down at QX1AAA\r\n"),
              std::string::npos);
    EXPECT_NE(first.out.find("X-WR-CALNAME:EME schedules\r\n"), std::string::npos);
    // A period, a reminder and a name.
    Result period = run(
        exe, dir.path(),
        {"calendar", "--from", "2026-12-27", "--days", "9", "--alarm", "15", "--name", "EME, 2 m"});
    EXPECT_EQ(period.code, 0);
    EXPECT_EQ(period.out.find("DTSTART:20261220"), std::string::npos);
    EXPECT_NE(period.out.find("DTSTART:20270104T103000Z\r\n"), std::string::npos);
    EXPECT_NE(period.out.find("TRIGGER:-PT15M\r\n"), std::string::npos);
    EXPECT_NE(period.out.find("X-WR-CALNAME:EME\\, 2 m\r\n"), std::string::npos);
    EXPECT_EQ(run(exe, dir.path(), {"calendar", "-o", "-"}).out, first.out);
    Result again = run(exe, dir.path(), {"calendar", "-o", "book.ics"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(dir.read("book.ics"), first.out);
    // Into a file that is there already, and into another directory.
    std::filesystem::create_directory(dir.path() / "phone");
    EXPECT_EQ(run(exe, dir.path(), {"calendar", "--output=phone/eme.ics"}).code, 0);
    EXPECT_EQ(run(exe, dir.path(), {"calendar", "-o", "book.ics"}).code, 0);
    EXPECT_EQ(dir.read("book.ics"), first.out);
    EXPECT_EQ(dir.read("phone/eme.ics"), first.out);
  }
}

TEST(Subcommands, ErrorsExitWithTheirCodeAndChangeNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // the start of the one line on standard error
  };
  const Case cases[] = {
      {{"frob"}, 2, ": unknown subcommand \"frob\" (see "},
      {{"--verbose"}, 2, ": unknown option --verbose"},
      {{"next", "--days", "x"}, 2, ": --days needs a whole number from 1 to 182, not \"x\""},
      {{"next", "--days"}, 2, ": --days needs a value"},
      {{"windows", "QX1AAA"}, 2, ": windows needs two calls"},
      {{"windows", "QX1AAA", "QX 2"}, 2, ": \"QX 2\" is not a call sign"},
      {{"windows", "QX1AAA", "QX9ZZZ"}, 1, ": unknown call QX9ZZZ: no location in EME.PCH"},
      {{"windows", "QX5EEE", "QX1AAA"}, 1, ": unknown call QX5EEE: no location in EME.PCH"},
      {{"windows", "QX1AAA", "QX2BBB", "--max-b", "95"},
       2,
       ": --max-b needs a number of degrees from -90 to 90, not \"95\""},
      {{"windows", "QX1AAA", "QX2BBB", "--min", "20", "--max-a", "10"},
       2,
       ": --max-a 10 is below the minimum elevation 20 of the first call"},
      {{"calendar", "-o", "sched.lpd"}, 2, ": will not write the calendar into sched.lpd"},
      {{"calendar", "-o", "Eme.Pch"}, 2, ": will not write the calendar into Eme.Pch"},
      {{"calendar", "-o", "QX1AAA.LPD"}, 2, ": will not write the calendar into QX1AAA.LPD"},
      {{"calendar", "-o", "link.ics"}, 2, ": will not write the calendar into link.ics"},
      {{"calendar", "-o", "missing/book.ics"}, 1, ": cannot write missing/book.ics: "},
      {{"calendar", "-o", "adir"}, 1, ": cannot write adir: "},
      // A calendar name that is not UTF-8 would make the file one that strict readers refuse.
      {{"calendar", "-o", "book.ics", "--name", "EME \xb0 2 m"},
       2,
       ": --name needs a name in UTF-8 (see "},
  };
  for (const char* exe : kExecutables) {
    std::string name = std::filesystem::path(exe).filename().string();
    test::TempDir dir;
    prepare(dir);
    std::filesystem::create_symlink("EME.PCH", dir.path() / "link.ics");
    std::filesystem::create_directory(dir.path() / "adir");
    auto before = snapshot(dir.path());
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(c.args));
      Result r = run(exe, dir.path(), c.args);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind(name + c.err, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(snapshot(dir.path()), before);
    }
  }
}

TEST(Subcommands, MissingOrUnreadableFiles) {
  for (const char* exe : kExecutables) {
    std::string name = std::filesystem::path(exe).filename().string();
    SCOPED_TRACE(name);
    // No book: an error, and no book is created.
    test::TempDir empty;
    for (const char* sub : {"next", "calendar"}) {
      Result r = run(exe, empty.path(), {sub});
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err, name + ": no SCHED.LPD in this directory\n");
      EXPECT_TRUE(empty.names().empty());
    }
    Result r = run(exe, empty.path(), {"windows", "QX1AAA", "QX2BBB"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, name + ": no EME.PCH in this directory\n");
    EXPECT_TRUE(empty.names().empty());
    // A book that cannot be read.
    std::filesystem::create_directory(empty.path() / "sched.lpd");
    r = run(exe, empty.path(), {"next"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(name + ": cannot read SCHED.LPD: ", 0), 0u) << r.err;
    // Without EME.PCH the elevations are unknown.
    test::TempDir noStations;
    prepare(noStations);
    std::filesystem::remove(noStations.path() / "EME.PCH");
    r = run(exe, noStations.path(), {"next", "--days", "2", "--tsv"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "start\trunning\tstat_a\tstat_b\tfreq\tpa\tpb\tel_a\tel_b\tnotes\tmoon_up\n"
              "2026-12-20T03:00Z\t0\tQX2BBB\tQX4DDD\t1296\t\t\t-\t-\tdue now\t-\n");
    // A wrong LUNAPLAN_NOW is refused; a full standard output is an error.
    r = run(exe, noStations.path(), {"next"}, "tomorrow");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind(name + ": LUNAPLAN_NOW is not a UTC time", 0), 0u) << r.err;
    // So is a "now", or a period, outside the dates the Moon is computed for.
    for (const char* outside :
         {"1850-06-01T00:00", "1900-02-28T23:59", "2100-03-01T00:00", "2200-01-01T00:00"}) {
      r = run(exe, noStations.path(), {"next"}, outside);
      EXPECT_EQ(r.code, 2) << outside;
      EXPECT_EQ(r.err, name + ": LUNAPLAN_NOW " + outside +
                           " is outside the dates the Moon is computed for (1900-03-01 to "
                           "2100-02-28)\n");
      EXPECT_EQ(r.out, "") << outside;
    }
    r = run(exe, noStations.path(), {"windows", "QX1AAA", "QX2BBB", "--days", "3"},
            "2100-02-27T00:00");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind(name + ": --days 3 runs past 2100-02-28, the last date the Moon is ", 0),
              0u)
        << r.err;
    r = run(exe, noStations.path(), {"next", "--days", "2"}, "2100-02-27T00:00");
    EXPECT_EQ(r.code, 0) << r.err;
    r = run(exe, noStations.path(), {"next"}, "2026-12-20T03:00", "/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(name + ": cannot write to standard output: ", 0), 0u) << r.err;
  }
}

TEST(Subcommands, HelpListsThem) {
  for (const char* exe : kExecutables) {
    test::TempDir dir;
    Result r = run(exe, dir.path(), {"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* word : {" next [CALL] [--days N] [--len MIN] [--tsv | --json]",
                             " windows CALL1 CALL2", " calendar [-o FILE]", "SUBCOMMAND --help"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    std::string text = r.out;
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("--json (next, windows, moon, forecast, propose, stations) JSON"),
              std::string::npos);
    // The usage lines name the program once for the book, once for each subcommand and once
    // for --help, never on a line that continues one, and the whole help stays within 80
    // columns.
    const std::string name = exe == kExecutables[0] ? "lunaplan" : "lunaplan87";
    const std::string usage = r.out.substr(0, r.out.find("\n\n"));
    std::size_t names = 0;
    for (std::size_t at = usage.find(name + " "); at != std::string::npos;
         at = usage.find(name + " ", at + 1)) {
      ++names;
    }
    EXPECT_EQ(names, 11u) << usage;
    for (std::size_t at = 0, end; at < r.out.size(); at = end + 1) {
      end = std::min(r.out.find('\n', at), r.out.size());
      EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
    }
    EXPECT_TRUE(dir.names().empty());
  }
}

TEST(Subcommands, EachHasItsOwnHelp) {
  const std::string name = "lunaplan";
  struct Case {
    std::vector<std::string> args;
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {{"next", "--help"},
       {"Usage: lunaplan next [CALL] [--days N] [--len MIN] [--tsv | --json]\n", "1 to 182",
        "running", "Example:"}},
      {{"next", "--json", "-h"},
       {"Usage: lunaplan next [CALL] [--days N] [--len MIN] [--tsv | --json]\n", "running"}},
      {{"windows", "-h"},
       {"Usage: lunaplan windows CALL1 CALL2", "the first minute at which it no longer is",
        "-90 to 90", "1 to 60", "Example:\n  lunaplan windows QX1AAA QX2BBB", "--max-b EL",
        "az_a_start, az_b_start, az_a_end, az_b_end", "--json"}},
      {{"calendar", "--help", "-o", "x.ics"},
       {"Usage: lunaplan calendar [-o FILE]", "SCHED.LPD, INDEX.LPD, CHRON.LPD", "--alarm MIN",
        "0 to 10080", "Example:"}},
      {{"moon", "--help"},
       {"Usage: lunaplan moon CALL1 [CALL2]", "Range rate", "galactic_centre_separation_deg",
        "Sky temperature", "K: the Global Sky Model", "Echo degradation", "dB", "--beam DEG",
        "0.5 to 60", "--trx K", "1 to 10000 (default 80)", "sky map", "Example:"}},
      {{"forecast", "--help"},
       {"Usage: lunaplan forecast", "1 to 366", "Sun noise", "Tsky", "Dgrd", "Best, at", "\"best\"",
        "(default 144)", "sky map", "Example:"}},
      {{"propose", "--help"},
       {"Usage: lunaplan propose CALL1 CALL2", "Lowest", "--add K", "Dgrd", "--best", "sky map",
        "Examples:"}},
      {{"track", "--help"},
       {"Usage: lunaplan track CALL [CALL2]", "rotctld", "--duration MIN", "1 to 10080",
        "Example:"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    Result r = run(LUNAPLAN_EXE, dir.path(), c.args);
    EXPECT_EQ(r.code, 0) << c.args[0];
    EXPECT_EQ(r.err, "");
    for (const char* text : c.says) EXPECT_NE(r.out.find(text), std::string::npos) << text;
    for (std::size_t at = 0, end; at < r.out.size(); at = end + 1) {
      end = r.out.find('\n', at);
      EXPECT_LE(end - at, 80u) << c.args[0] << ": a line wider than 80 columns";
    }
  }
  EXPECT_TRUE(dir.names().empty());
}

// A full table of 630 schedules in September, the last of them due in the coming days, and
// after it `beyond` lines due in the coming days too.
void prepareFullBook(const test::TempDir& dir, std::size_t beyond) {
  prepare(dir);
  std::string book;
  for (int i = 1; i < 630; ++i)
    book += "QX1AAA,QX2BBB,9," + std::to_string(i % 28 + 1) + ",1200,144,,,,\r\n";
  book += "QX1AAA,QX2BBB,12,22,1000,144,,,the table's last,\r\n";
  const std::string line = "QX1AAA,QX3CCC,12,21,1200,432,,,beyond the table,\r\n";
  book.reserve(book.size() + beyond * line.size());
  for (std::size_t i = 0; i < beyond; ++i) book += line;
  dir.write("SCHED.LPD", book);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The subcommands read the book as the full-screen program loads it: the table's 630
// schedules, and one line on standard error for the lines kept beyond it, which are not
// listed. However long the file, they read it as a stream: their memory stays within 16 MB
// (a limit on the data memory of the process, which an allocation beyond it would fail).
TEST(Subcommands, ABookBeyondItsTableIsReadAsTheBookLoadsIt) {
  const std::string table =
      "Date        UTC    Stat A  Stat B  Freq  Pa  Pb  El A   El B  Moon    Notes\n"
      "2026-12-22  10:00  QX1AAA  QX2BBB  144            6.8  -11.6  B down  the table's last\n";
  for (const auto& [beyond, notice] : std::vector<std::pair<std::size_t, std::string>>{
           {1, "1 line beyond the book's 630 is not listed"},
           {3, "3 lines beyond the book's 630 are not listed"},
           {630000, "over 100000 lines beyond the book's 630 are not listed"}}) {
    SCOPED_TRACE(beyond);
    test::TempDir dir;
    prepareFullBook(dir, beyond);
    const auto before = snapshot(dir.path());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"next"}, {"calendar"}, {"propose", "QX1AAA", "QX2BBB", "--count", "2"}}) {
      SCOPED_TRACE(args[0]);
      // The sanitizers' own memory would not fit under the limit.
      Result r = run(LUNAPLAN_EXE, dir.path(), args, "2026-12-20T03:00", nullptr, -1, {},
                     kSanitized ? -1 : 16L << 20);
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.err, "lunaplan: " + notice + "\n");
      EXPECT_EQ(r.out.find("QX3CCC"), std::string::npos) << "a line beyond the table is listed";
      if (args[0] == "next") {
        EXPECT_EQ(r.out, table);
      }
    }
    // The table is full: a proposal cannot be added, and nothing is written.
    Result r = run(LUNAPLAN_EXE, dir.path(), {"propose", "QX1AAA", "QX2BBB", "--add", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lunaplan: the book is full (630 schedules); nothing added\n");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// The sky map: found in the build tree, or where LUNAPLAN_DATA says and nowhere else; missing or
// cut short, the subcommands that show the sky temperature stop with one line naming the path
// (exit code 1) and the others work without it. A beam or a receiver out of range is a wrong
// command line.
TEST(Subcommands, TheSkyMapAndItsOptions) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir, data, cut;
    prepare(dir);
    const std::string bytes = slurp(LUNAPLAN_SOURCE_DIR "/data/skymap.bin");
    data.write("skymap.bin", bytes);
    cut.write("skymap.bin", bytes.substr(0, bytes.size() / 2));
    const std::vector<std::string> moon = {"moon",   "QX1AAA", "--at",  "2026-12-24T12:00",
                                           "--freq", "144",    "--json"};
    Result built = run(exe, dir.path(), moon);
    EXPECT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.out.find("\"sky_temp_k\": "), std::string::npos);
    Result copied = run(exe, dir.path(), moon, "2026-12-20T03:00", nullptr, -1,
                        {{"LUNAPLAN_DATA", data.path().string()}});
    EXPECT_EQ(copied.out, built.out);
    const std::string missing = (dir.path() / "skymap.bin").string();
    const std::string short_ = (cut.path() / "skymap.bin").string();
    struct Case {
      std::string variable;
      std::string err;
    };
    const Case cases[] = {
        {dir.path().string(), "sky map not found: " + missing + "\n"},
        {cut.path().string(), "sky map " + short_ +
                                  " is damaged: truncated: " + std::to_string(bytes.size() / 2) +
                                  " of " + std::to_string(bytes.size()) + " bytes\n"},
    };
    for (const Case& c : cases) {
      for (std::vector<std::string> args :
           {moon, {"forecast", "--days", "3"}, {"propose", "QX1AAA", "QX2BBB", "--best"}}) {
        Result r = run(exe, dir.path(), args, "2026-12-20T03:00", nullptr, -1,
                       {{"LUNAPLAN_DATA", c.variable}});
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(std::filesystem::path(exe).filename()) + ": " + c.err);
      }
      Result r = run(exe, dir.path(), {"moon", "QX1AAA", "QX2BBB"}, "2026-12-20T03:00", nullptr, -1,
                     {{"LUNAPLAN_DATA", c.variable}});
      EXPECT_EQ(r.code, 0) << "no frequency, no map needed: " << r.err;
    }
    for (std::vector<std::string> args :
         {std::vector<std::string>{"moon", "QX1AAA", "--freq", "144", "--beam", "0.2"},
          {"forecast", "--trx", "0.5"},
          {"propose", "QX1AAA", "QX2BBB", "--beam", "90"},
          {"moon", "QX1AAA", "--trx", "50"}}) {
      Result r = run(exe, dir.path(), args);
      EXPECT_EQ(r.code, 2) << args.back();
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

// Under a file-size limit (ulimit -f) a write past it is an ordinary write failure: one line,
// exit code 1, no file and no temporary file left, instead of the end by SIGXFSZ.
TEST(Subcommands, AFileSizeLimitIsAWriteFailure) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    const auto before = snapshot(dir.path());
    Result r =
        run(exe, dir.path(), {"calendar", "-o", "book.ics"}, "2026-12-20T03:00", nullptr, 200);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, std::string(exe == kExecutables[0] ? "lunaplan" : "lunaplan87") +
                         ": cannot write book.ics: File too large\n");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

}  // namespace
}  // namespace lunaplan

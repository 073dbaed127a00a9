/*
 * Exercises the way from a typed command line to a subcommand's exit code and text.
 * parseCommandLine turns the words into a CommandLine or throws a CommandError; runSubcommand
 * takes the same words with a CommandEnv holding the data directory, the current time and the
 * station lookup, and returns code, out and err. Smaller pieces on that way, namely dating a
 * schedule, listing the next ones and vetting an output file, are also called directly. The time
 * is fixed in each test that needs one, so results do not depend on the day of the run, and files
 * live in temporary directories.
 */
#include "commands/subcommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "book/schedfile.h"
#include "commands/arguments.h"
#include "commands/errors.h"
#include "commands/next.h"
#include "commands/outputfile.h"
#include "commands/sources.h"
#include "dates/utctext.h"
#include "moon/numeric.h"
#include "plan/booktimes.h"
#include "support/faults.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

// A schedule in the book has month, day and time but no year, so scheduleTime has to choose one.
// It takes the year that puts the date closest to today, before or after, and returns no value
// when the fields do not form a real date and time.
TEST(ScheduleTime, YearNearestToTodayAndOnlyRealDatesAndTimes) {
  const UtcTime today{2026, 12, 20, 3, 0};
  struct Case {
    const char *mo, *day, *time;
    const char* want;  // "" when left out
  };
  // The two June rows sit on either side of the half-year: from 20 December 2026, 19 June is 181
  // days ahead but 184 days back, so 2027 wins, while 21 June at 12:00 is about 183 days ahead and
  // under 182 back, so 2026 wins. In the time field the last two digits are the minutes, so "610"
  // is 06:10 and "  45" is 00:45. Blanks are accepted in front of digits but not after them, as "2
  // " shows.
  const Case cases[] = {
      {"12", "27", "2130", "2026-12-27 21:30"},
      {"1", "2", "0615", "2027-01-02 06:15"},    // next January
      {"12", "1", "0000", "2026-12-01 00:00"},   // midnight is a time
      {"6", "19", "610", "2027-06-19 06:10"},    // nearer next June than last
      {"6", "21", "1200", "2026-06-21 12:00"},   // nearer last June
      {" 3", " 9", "  45", "2027-03-09 00:45"},  // blanks before digits, as the book reads them
      {"2", "29", "1200", ""},                   // 2027 has no 29 February
      {"4", "31", "1200", ""},
      {"13", "1", "1200", ""},
      {"0", "1", "1200", ""},
      {"12", "0", "1200", ""},
      {"12", "27", "2400", ""},
      {"12", "27", "1260", ""},
      {"12", "27", "", ""},
      {"", "", "", ""},
      {"12", "27", "12a0", ""},
      {"12", "27", "-100", ""},
      {"12", "2 ", "1200", ""},
  };
  for (const Case& c : cases) {
    Schedule s;
    s.set(kMo, c.mo);
    s.set(kDay, c.day);
    s.set(kTime, c.time);
    std::optional<UtcTime> t = scheduleTime(s, today);
    // A missing result becomes the empty string, so accepted and refused rows go through one
    // comparison.
    std::string got = t ? isoDate(*t) + " " + clockTime(*t) : "";
    EXPECT_EQ(got, c.want) << c.mo << "/" << c.day << " " << c.time;
  }
  // In a leap year the 29th of February is a date.
  Schedule leap;
  leap.set(kMo, "2");
  leap.set(kDay, "29");
  leap.set(kTime, "1200");
  // Seen from December 2027 the nearest February is that of 2028, 71 days ahead, which has a 29th.
  // The assertion comes first because the next line dereferences the result.
  ASSERT_TRUE(scheduleTime(leap, UtcTime{2027, 12, 20, 0, 0}));
  EXPECT_EQ(scheduleTime(leap, UtcTime{2027, 12, 20, 0, 0})->year, 2028);
}

TEST(CommandLine, OptionsAndDefaults) {
  CommandLine n = parseCommandLine({"next"});
  EXPECT_EQ(n.command, Subcommand::kNext);
  EXPECT_EQ(n.days, 7);
  EXPECT_FALSE(n.tsv);
  // Options may stand between the two calls, and a value may follow after "=" or as the next word.
  // The word after --min is taken as its value even though "-0.5" starts with a dash.
  CommandLine w = parseCommandLine(
      {"windows", "qx1aaa", "--days=30", "QX2BBB", "--min", "-0.5", "--step", "1", "--tsv"});
  // The calls keep the letter case in which they were typed; the parser does not fold them to
  // capitals.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"qx1aaa", "QX2BBB"}));
  EXPECT_EQ(w.days, 30);
  EXPECT_EQ(w.minElevation, -0.5);
  EXPECT_EQ(w.stepMinutes, 1);
  EXPECT_TRUE(w.tsv);
  // The defaults depend on the subcommand: windows looks 3 days ahead where next looks 7.
  CommandLine dw = parseCommandLine({"windows", "A", "B"});
  EXPECT_EQ(dw.days, 3);
  EXPECT_EQ(dw.minElevation, 0);
  EXPECT_EQ(dw.stepMinutes, 5);
  EXPECT_FALSE(dw.minElevationA || dw.minElevationB);
  EXPECT_EQ(dw.maxElevationA, 90);
  EXPECT_EQ(dw.maxElevationB, 90);
  // Each station's own limits; a station's minimum stands beside --min, whatever the order.
  CommandLine lw = parseCommandLine({"windows", "A", "B", "--min-a", "5", "--min", "2", "--max-a",
                                     "40.5", "--max-b=60", "--min-b=-0.5"});
  EXPECT_EQ(lw.minElevation, 2);
  EXPECT_EQ(lw.minElevationA, 5);
  EXPECT_EQ(lw.minElevationB, -0.5);
  EXPECT_EQ(lw.maxElevationA, 40.5);
  EXPECT_EQ(lw.maxElevationB, 60);
  EXPECT_EQ(parseCommandLine({"calendar", "-o", "book.ics"}).output, "book.ics");
  EXPECT_EQ(parseCommandLine({"calendar", "--output=x.ics"}).output, "x.ics");
  // After "--" a word starting with a dash is a call and no longer an option.
  EXPECT_EQ(parseCommandLine({"windows", "--", "-A", "B"}).calls[0], "-A");
  // Help is accepted without the two calls that windows otherwise insists on.
  EXPECT_TRUE(parseCommandLine({"windows", "--help"}).help);
  EXPECT_EQ(parseCommandLine({"next", "qx1aaa"}).calls, std::vector<std::string>{"qx1aaa"});
  CommandLine c = parseCommandLine(
      {"calendar", "--from", "2028-02-29", "--days", "366", "--alarm=0", "--name", "EME 2 m"});
  ASSERT_TRUE(c.from.has_value());
  // Both sides are turned into minutes, which also shows that --from means 00:00 UTC of that day.
  // 2028 is a leap year, so its 29 February is valid here, while the same day of 2026 is refused
  // in the next test.
  EXPECT_EQ(toUtcMinute(*c.from), toUtcMinute(UtcTime{2028, 2, 29, 0, 0}));
  EXPECT_EQ(c.days, 366);
  EXPECT_EQ(c.alarmMinutes, 0);
  EXPECT_EQ(c.calendarName, "EME 2 m");
  CommandLine plain = parseCommandLine({"calendar"});
  EXPECT_EQ(plain.days, 0) << "the whole book";
  EXPECT_FALSE(plain.from || plain.alarmMinutes);
}

TEST(CommandLine, WrongCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that must occur somewhere in the message, so a row can check just the part it is
    // about.
    const char* message;
  };
  // Many rows stand one step outside a limit: 183 days for next, 367 for calendar and windows,
  // 10081 minutes for --alarm, a name of 101 characters. The fourteen-digit day count must give
  // the ordinary range message and not wrap round to a small number. Of the two names that are not
  // UTF-8, one ends in a lone byte e9 and the other is an overlong encoding. The last --max-b row
  // shows that --min serves as the second station's minimum when --min-b is not given.
  const Case cases[] = {
      {{"nxt"}, "unknown subcommand \"nxt\""},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--help", "next"}, "--help takes no further arguments"},
      {{"next", "--min", "3"}, "unknown option --min for next"},
      {{"next", "A", "B"}, "unexpected argument \"B\" for next"},
      {{"calendar", "--from", "2026-02-29"}, "--from needs a date YYYY-MM-DD from 1901 to 2099"},
      {{"calendar", "--from", "2026-1-05"}, "not \"2026-1-05\""},
      {{"calendar", "--from", "2100-01-01"}, "not \"2100-01-01\""},
      {{"calendar", "--days", "367"}, "--days needs a whole number from 1 to 366"},
      {{"calendar", "--alarm", "-5"}, "--alarm needs a whole number from 0 to 10080"},
      {{"calendar", "--alarm", "10081"}, "not \"10081\""},
      {{"calendar", "--name", ""}, "--name needs a name of 1 to 100 printable characters"},
      {{"calendar", "--name", "a\tb"}, "--name needs a name"},
      {{"calendar", "--name", std::string(101, 'x')}, "--name needs a name"},
      {{"calendar", "--name", "EME caf\xe9"}, "--name needs a name in UTF-8"},
      {{"calendar", "--name", "\xc0\xaf"}, "--name needs a name in UTF-8"},
      {{"next", "--days"}, "--days needs a value"},
      {{"next", "--days", "0"}, "--days needs a whole number from 1 to 182, not \"0\""},
      {{"next", "--days", "183"}, "from 1 to 182"},
      {{"next", "--days", "+5"}, "not \"+5\""},
      {{"next", "--days", "5x"}, "not \"5x\""},
      {{"next", "--days", ""}, "not \"\""},
      {{"next", "--days", "99999999999999"}, "from 1 to 182"},
      {{"next", "--days=3", "--days=4"}, "--days given twice"},
      {{"next", "--tsv=yes"}, "--tsv takes no value"},
      {{"windows", "A"}, "windows needs two calls"},
      {{"windows", "A", "B", "C"}, "unexpected argument \"C\" for windows"},
      {{"windows", "A", "B", "--min", "91"}, "--min needs a number of degrees from -90 to 90"},
      {{"windows", "A", "B", "--min", "1e1"}, "not \"1e1\""},
      {{"windows", "A", "B", "--min", "5."}, "not \"5.\""},
      {{"windows", "A", "B", "--min", "nan"}, "not \"nan\""},
      {{"windows", "A", "B", "--step", "0"}, "--step needs a whole number from 1 to 60"},
      {{"windows", "A", "B", "--days", "367"}, "from 1 to 366"},
      {{"windows", "A", "B", "--min-a", "-91"}, "--min-a needs a number of degrees from -90 to 90"},
      {{"windows", "A", "B", "--max-b", "x"}, "--max-b needs a number of degrees"},
      {{"windows", "A", "B", "--max-a"}, "--max-a needs a value"},
      {{"windows", "A", "B", "--min-b", "1", "--min-b", "2"}, "--min-b given twice"},
      {{"windows", "A", "B", "--min-a", "30", "--max-a", "20"},
       "--max-a 20 is below the minimum elevation 30 of the first call"},
      {{"windows", "A", "B", "--min", "30", "--max-b", "20"},
       "--max-b 20 is below the minimum elevation 30 of the second call"},
      {{"next", "--max-a", "3"}, "unknown option --max-a for next"},
      {{"calendar", "-o"}, "-o needs a value"},
      {{"calendar", "-o", ""}, "-o needs a file name"},
      {{"calendar", "-o", "a.ics", "--output", "b.ics"}, "-o given twice"},
      {{"calendar", "book.ics"}, "unexpected argument \"book.ics\" for calendar"},
  };
  for (const Case& c : cases) {
    try {
      parseCommandLine(c.args);
      // Reached only if the parser did not throw, since otherwise a wrongly accepted command line
      // would pass unnoticed.
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const CommandError& e) {
      // Exit code 2 marks a wrong command line, as opposed to the 1 that a failure while running
      // gives further down.
      EXPECT_EQ(e.code, 2);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << " / " << c.message;
    }
  }
}

TEST(Next, AsksForTheStationsOnceForTheWholeBook) {
  std::vector<Schedule> book;
  // With the listing starting on 20 December and covering 7 days, the first three schedules fall
  // inside it. The last, on 1 December, is 19 days past, so its two calls must not be looked up.
  for (const char* line : {"QX1AAA,QX2BBB,12,20,1200,144,,,,", "QX3CCC,QX1AAA,12,21,1300,432,,,,",
                           "QX2BBB,QX4DDD,12,22,1400,144,,,,", "QX5EEE,QX6FFF,12,1,1400,144,,,,"}) {
    book.push_back(parseScheduleLine(line));
  }
  int lookups = 0;
  std::set<std::string> asked;
  // Stands in for the station file: it counts the lookups and keeps the set asked for last. As the
  // count must be 1, that set is everything nextListing asked for. The empty answer is enough
  // because no elevation is checked here.
  StationLookup counting = [&](const std::set<std::string>& calls) {
    ++lookups;
    asked = calls;
    return StationPositions{};
  };
  std::string out =
      nextListing(book, toUtcMinute(*parseUtcTime("2026-12-20T00:00")), 7, counting, true);
  EXPECT_EQ(lookups, 1);
  // Only the calls of the schedules listed.
  EXPECT_EQ(asked, (std::set<std::string>{"QX1AAA", "QX2BBB", "QX3CCC", "QX4DDD"}));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
}

TEST(OutputFile, TheProgramsOwnFilesAreRefusedHoweverReached) {
  test::TempDir dir;
  dir.write("SCHED.LPD", "QX1AAA,QX2BBB,12,27,2130,144,,,,\r\n");
  dir.write("eme.pch", "heading\r\n");
  std::filesystem::create_directory(dir.path() / "out");
  const auto& root = dir.path();
  std::filesystem::create_symlink(root / "SCHED.LPD", root / "out" / "link.ics");
  // The target is relative to the link's own directory, so this points to INDEX.LPD in the data
  // directory, which does not exist. Writing through the link would create it, so the check has to
  // follow a link even when nothing is at its end.
  std::filesystem::create_symlink("../INDEX.LPD", root / "out" / "dangling.ics");
  std::filesystem::create_symlink("dangling.ics", root / "out" / "chain.ics");
  // A hard link has a harmless name and no target to follow; it can be recognised only by being
  // the same file as eme.pch.
  std::filesystem::create_hard_link(root / "eme.pch", root / "out" / "hard.ics");
  std::filesystem::create_directory_symlink(root, root / "out" / "up");
  DataDir data(root);
  // Names are matched without regard to case, and a name can be refused although no such file
  // exists, as with eme.bak. An .LPD name is refused even outside the data directory, as the last
  // entry shows.
  for (std::string refused :
       {"SCHED.LPD", "sched.lpd", "Index.Lpd", "chron.LPD", "EME.PCH", "eme.bak", "W1ABC.lpd",
        "out/../SCHED.LPD", "out/link.ics", "out/dangling.ics", "out/chain.ics", "out/hard.ics",
        "out/up/eme.pch", "/elsewhere/QX1AAA.LPD"}) {
    std::filesystem::path p = refused[0] == '/' ? std::filesystem::path(refused) : root / refused;
    EXPECT_THROW(checkOutputFile(p, data), CommandError) << refused;
  }
  // What counts is the end of the name: SCHED.LPD.ics is an .ics file, and LPD without a dot has
  // no extension at all.
  for (std::string allowed : {"book.ics", "out/new.ics", "SCHED.LPD.ics", "EME.PCH.txt", "LPD"}) {
    EXPECT_NO_THROW(checkOutputFile(root / allowed, data)) << allowed;
  }
}

}  // namespace
}  // namespace lunaplan

namespace lunaplan {
namespace {

// A station file that is there but cannot be read is an error naming it, never a missing
// file: otherwise every elevation would show as unknown and the run would look fine.
TEST(Subcommands, AnUnreadableStationFileIsAnError) {
  struct Case {
    const char* what;
    std::function<void(test::TempDir&, DataDir&)> make;
    std::string error;
  };
  const Case cases[] = {
      {"a FIFO",
       [](test::TempDir& t, DataDir&) {
         // Opening a FIFO for reading normally blocks until a writer appears, so a test that hangs
         // here points to the file type no longer being checked in time. A failed ASSERT leaves
         // just this lambda, not the whole test.
         ASSERT_EQ(::mkfifo((t.path() / "EME.PCH").c_str(), 0644), 0);
       },
       "I/O error 5 opening EME.PCH: Not a regular file"},
      {"an open that fails",
       [](test::TempDir& t, DataDir& d) {
         // The file is present, so the error can come only from the injected open failure and not
         // from a missing file.
         t.write("EME.PCH", "h1\r\nh2\r\nh3\r\n\x1a");
         test::FaultInjector::reset();
         test::FaultInjector::failFile("EME.PCH", test::Call::kOpen, EIO);
         d.setSysCalls(test::FaultInjector::table());
       },
       "I/O error 100 opening EME.PCH: Input/output error"},
  };
  for (const Case& c : cases) {
    // Each of the two cases runs with all three subcommands, six runs in all, each in a fresh
    // directory, because every one of them needs the stations and must report the failure alike.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"next"}, std::vector<std::string>{"calendar"},
          std::vector<std::string>{"windows", "QX1AAA", "QX2BBB"}}) {
      SCOPED_TRACE(std::string(c.what) + ", " + args[0]);
      test::TempDir t;
      DataDir dir(t.path());
      t.write("SCHED.LPD", "QX1AAA,QX2BBB,12,21,1200,144,,,,\r\n");
      // Comes before commandStations and the run, so that the bad file or the replaced system
      // calls are in place by the time the stations are read.
      c.make(t, dir);
      CommandEnv env;
      // The environment holds a plain pointer, so the DataDir has to outlive every run that uses
      // it.
      env.dir = &dir;
      // Puts the schedule of 21 December 12:00 UTC 36 hours ahead, within the 7 days next lists by
      // default.
      env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
      env.stations = commandStations(dir);
      CommandResult r = runSubcommand(args, env);
      EXPECT_EQ(r.code, 1);
      // Nothing may reach the output before the error, so a failed run cannot be mistaken for a
      // short listing.
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "lunaplan: " + c.error + "\n");
    }
  }
  // Missing, it only leaves the elevations unknown.
  test::TempDir t;
  DataDir dir(t.path());
  t.write("SCHED.LPD", "QX1AAA,QX2BBB,12,21,1200,144,,,,\r\n");
  CommandEnv env;
  env.dir = &dir;
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T00:00"));
  env.stations = commandStations(dir);
  EXPECT_EQ(runSubcommand({"next"}, env).code, 0);
}

}  // namespace
}  // namespace lunaplan

namespace lunaplan {
namespace {

// One schedule length for every subcommand (--len, default 60 minutes): how long next lists a
// schedule as running, how long a calendar event lasts, and how long a schedule of the book
// keeps a proposal's slot taken.
TEST(Subcommands, OneScheduleLengthForEverySubcommand) {
  test::TempDir t;
  DataDir dir(t.path());
  t.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,12,20,0215,144,,,45 min ago,",
                             "QX1AAA,QX3CCC,12,20,0125,432,,,95 min ago,"});
  CommandEnv env;
  env.dir = &dir;
  // At 03:00 the two schedules began 45 and 95 minutes ago. A length of 30 minutes covers neither,
  // the default 60 covers the first, and 100 covers both.
  env.now = toUtcMinute(*parseUtcTime("2026-12-20T03:00"));
  env.stations = commandStations(dir);
  // Runs next with the given options and reduces its table to one character per schedule, in the
  // order 02:15, 01:25. The arguments are taken by value because the lambda adds to them.
  auto running = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "next");
    args.push_back("--tsv");
    CommandResult r = runSubcommand(args, env);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string marks;
    for (const char* at : {"T02:15Z\t", "T01:25Z\t"}) {
      std::size_t p = r.out.find(at);
      // The searched text ends with the tab after the start time, so the character right behind it
      // is the first of the next column, the running mark.
      marks += p == std::string::npos ? '-' : r.out[p + std::strlen(at)];
    }
    return marks;  // per schedule: '1' running, '-' not listed
  };
  EXPECT_EQ(running({}), "1-");
  EXPECT_EQ(running({"--len", "30"}), "--");
  EXPECT_EQ(running({"--len=100"}), "11");
  EXPECT_NE(runSubcommand({"next", "--json"}, env).out.find("\"running\": true"),
            std::string::npos);

  // Returns the DTEND of the event that starts at 02:15, or an empty string if there is none
  // directly after that DTSTART.
  auto eventEnd = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "calendar");
    CommandResult r = runSubcommand(args, env);
    EXPECT_EQ(r.code, 0) << r.err;
    std::size_t p = r.out.find("DTSTART:20261220T021500Z\r\nDTEND:");
    // The searched text is 32 characters long, counting "\r\n" as two, and a UTC stamp such as
    // 20261220T031500Z has 16. Both numbers must change along with the text above.
    return p == std::string::npos ? "" : r.out.substr(p + 32, 16);
  };
  EXPECT_EQ(eventEnd({}), "20261220T031500Z");
  // 02:15 plus 90 minutes is 03:45, so the event's end follows --len just as the running mark
  // does.
  EXPECT_EQ(eventEnd({"--len", "90"}), "20261220T034500Z");
  // For propose only the parsed default is checked here; the command itself is not run.
  EXPECT_EQ(parseCommandLine({"propose", "A", "B"}).lengthMinutes, 60);
}

}  // namespace
}  // namespace lunaplan

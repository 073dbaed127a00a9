#include "commands/subcommands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "book/schedfile.h"
#include "commands/arguments.h"
#include "commands/errors.h"
#include "commands/forecast.h"
#include "commands/help.h"
#include "commands/icalendar.h"
#include "commands/listingjson.h"
#include "commands/moon.h"
#include "commands/next.h"
#include "commands/outputfile.h"
#include "commands/propose.h"
#include "commands/sources.h"
#include "commands/track.h"
#include "commands/trackmoon.h"
#include "commands/windows.h"
#include "dates/moondates.h"
#include "dates/utctext.h"
#include "moon/numeric.h"
#include "plan/booktimes.h"

namespace lunaplan {

namespace {

// The time the book was last changed, the DTSTAMP of its events: the same book gives the
// same calendar.
UtcTime bookStamp(const DataDir& dir, UtcMinute now) {
  struct stat st {};
  if (::stat(dir.resolve(kScheduleFile).c_str(), &st) != 0) return fromUtcMinute(now);
  return fromUtcMinute(utcMinuteOf(st.st_mtime));
}

template <class P>
std::string calendarCommand(const CommandLine& cl, const CommandEnv& env) {
  bool toFile = !cl.output.empty() && cl.output != "-";
  if (toFile) checkOutputFile(cl.output, *env.dir);
  std::vector<Schedule> book = readBook(*env.dir);
  CalendarOptions options;
  if (!cl.calendarName.empty()) options.name = cl.calendarName;
  options.alarmMinutes = cl.alarmMinutes;
  if (cl.from || cl.days > 0) {
    // The period starts on the day given, or today, at 00:00 UTC.
    UtcTime first = cl.from ? *cl.from : fromUtcMinute(env.now);
    first.hour = first.minute = 0;
    options.from = toUtcMinute(first);
    if (cl.days > 0) options.until = *options.from + UtcMinute{cl.days} * kMinutesPerDay;
  }
  std::string ics = bookCalendar<P>(book, fromUtcMinute(env.now), bookStamp(*env.dir, env.now),
                                    env.stations, options);
  if (!toFile) return ics;
  if (!env.writeFile) throw dataError("cannot write " + cl.output);
  try {
    env.writeFile(cl.output, ics);
  } catch (const IoError& e) {
    throw dataError("cannot write " + cl.output + ": " + e.detail);
  }
  return "";
}

// The days looked at from now must lie within the dates the Moon is computed for.
void checkPeriod(UtcMinute now, int days) {
  if (!withinMoonDates(now)) {
    throw usageError("now (" + isoDate(fromUtcMinute(now)) +
                     ") is outside the dates the Moon is computed for (" + moonDatesText() + ")");
  }
  if (!withinMoonDates(now + static_cast<UtcMinute>(days) * kMinutesPerDay - 1)) {
    throw usageError("--days " + std::to_string(days) + " runs past " + isoDate(kLastMoonDate) +
                     ", the last date the Moon is computed for");
  }
}

template <class P>
std::string run(const CommandLine& cl, const CommandEnv& env) {
  if (cl.command != Subcommand::kCalendar) checkPeriod(env.now, cl.days);
  switch (cl.command) {
    case Subcommand::kNext: {
      std::string call = cl.calls.empty() ? "" : callArgument(cl.calls[0]);
      if (cl.json) return nextJson(readBook(*env.dir), env.now, cl.days, env.stations, call);
      return nextListing<P>(readBook(*env.dir), env.now, cl.days, env.stations, cl.tsv, call);
    }
    case Subcommand::kWindows: {
      WindowSearch search;
      search.from = env.now;
      search.days = cl.days;
      search.stepMinutes = cl.stepMinutes;
      search.limitsA = {cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA};
      search.limitsB = {cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB};
      if (cl.json) {
        return windowsJson(callArgument(cl.calls[0]), callArgument(cl.calls[1]), search,
                           env.stations);
      }
      return windowsListing<P>(callArgument(cl.calls[0]), callArgument(cl.calls[1]), search,
                               env.stations, cl.tsv);
    }
    case Subcommand::kCalendar:
      return calendarCommand<P>(cl, env);
    case Subcommand::kMoon: {
      MoonRequest r;
      for (const std::string& call : cl.calls) r.calls.push_back(callArgument(call));
      r.at = cl.at.empty() ? env.now : toUtcMinute(*parseUtcTime(cl.at));
      r.freqMhz = cl.freqMhz;
      r.json = cl.json;
      return moonReport(r, env.stations);
    }
    case Subcommand::kForecast: {
      ForecastRequest r;
      for (const std::string& call : cl.calls) r.calls.push_back(callArgument(call));
      r.now = env.now;
      r.days = cl.days;
      r.json = cl.json;
      return forecastReport(r, env.stations);
    }
    case Subcommand::kPropose:
      return proposeCommand(cl, env);
  }
  return "";
}

}  // namespace

std::string usageText(const char* program) {
  std::string p = program;
  return "Usage: " + p + "              the schedule book, full screen\n" +  //
         "       " + p + " next [CALL] [--days N] [--tsv]\n" +               //
         "       " + p + " windows CALL1 CALL2 [--days N] [--min EL] [--step MIN] [--tsv]\n" +
         "                 [--min-a EL] [--min-b EL] [--max-a EL] [--max-b EL]\n" + "       " + p +
         " calendar [-o FILE] [--from YYYY-MM-DD] [--days N] [--alarm MIN]\n" + "       " + p +
         "          [--name TEXT]\n" +  //
         "       " + p + " track CALL [CALL2] [--rotator HOST[:PORT]] [--rig HOST[:PORT]]\n" +
         "             [--freq MHZ] [--doppler full|echo|off] [--step DEG] [--min-el EL]\n"
         "             [--park AZ,EL] [--move-at SS] [--once] [--duration MIN]\n" +
         "       " + p + " moon CALL1 [CALL2] [--at YYYY-MM-DDTHH:MM] [--freq MHZ] [--json]\n" +
         "       " + p + " forecast [CALL1 CALL2] [--days N] [--json]\n" +  //
         "       " + p + " propose CALL1 CALL2 [--days N] [--len MIN] [--every MIN] [--min EL]\n" +
         "                 [--min-a EL] [--min-b EL] [--max-a EL] [--max-b EL] [--freq MHZ]\n" +
         "                 [--count K] [--json] [--add K]\n" +  //
         "       " + p + " --help | --version\n" +
         "\n"
         "A schedule book for earth-moon-earth contacts. Run it in the directory that holds\n"
         "your SCHED.LPD, INDEX.LPD and EME.PCH; the full-screen book needs a terminal of\n"
         "80 x 25 or more. Press F1 inside it for the keys, Alt-X to leave it.\n"
         "\n"
         "Subcommands (they read SCHED.LPD and EME.PCH and never write the program's files,\n"
         "except propose --add, which adds one schedule to SCHED.LPD):\n"
         "  next      the schedules due from now (UTC) over the next N days (default 7, at\n"
         "            most 182), in date order, with both stations' Moon elevations (\"-\"\n"
         "            when EME.PCH does not know the station) and those still running; with\n"
         "            CALL only that station's; --tsv for scripts\n"
         "  windows   the times over the next N days (default 3, at most 366) in which the\n"
         "            Moon stands at EL degrees (default 0) or higher at both stations of\n"
         "            EME.PCH; --min-a and --min-b set one station's own minimum, --max-a and\n"
         "            --max-b its maximum (default 90). Sampled at least every MIN minutes\n"
         "            (default 5, 1 to 60: the shortest window sure to be found), each edge\n"
         "            exact to the minute, with the highest common elevation; --tsv adds\n"
         "            both stations' azimuths at start and end\n"
         "  calendar  the book as an iCalendar file on standard output or into FILE: one\n"
         "            30-minute event per dated schedule at its UTC time\n"
         "  track     the rotator on the Moon through rotctld and the radio on its Doppler\n"
         "            shift through rigctld, for CALL of EME.PCH (and CALL2); one line per\n"
         "            update\n"
         "  moon      the Moon data now (or at --at, UTC) for one or two stations: azimuth,\n"
         "            elevation, distance, range rate, Doppler at --freq MHz, polarisation,\n"
         "            path loss and the Moon's distance from the Sun and the galactic centre\n"
         "  forecast  the coming N days (default 30, at most 366), one line a UTC day: the\n"
         "            Moon's declination, distance, path loss and Sun distance at 00:00 UTC,\n"
         "            and for two stations their minutes of common window and its height\n"
         "  propose   free slots for a schedule of two stations in the times both see the\n"
         "            Moon, clear of both stations' schedules in the book, with the Moon's\n"
         "            data; --add K adds proposal K to the book\n"
         "--json (next, windows, moon, forecast, propose) writes JSON for scripts.\n"
         "\n"
         "The subcommands compute the Moon precisely (ERFA, to about 0.01 degree); F2 in the\n"
         "book keeps its classic arithmetic in whole degrees.\n"
         "\n"
         "\"" +
         p +
         " SUBCOMMAND --help\" says what a subcommand prints and takes.\n"
         "\n"
         "Schedules carry no year: a date is taken in the year that puts it nearest to today.\n"
         "Without SCHED.LPD, next, calendar and propose stop with an error. Exit codes: 0 done,\n"
         "1 a file could not be read or written, a call is unknown or a proposal cannot be\n"
         "added, 2 a wrong command line.\n";
}

template <class P>
CommandResult runSubcommand(const std::vector<std::string>& args, const CommandEnv& env) {
  CommandResult result;
  try {
    CommandLine cl = parseCommandLine(args);
    if (cl.help) {
      result.out = subcommandHelp(cl.name, env.program);
      if (result.out.empty()) result.out = usageText(env.program);
    } else {
      result.out = run<P>(cl, env);
    }
  } catch (const CommandError& e) {
    result.code = e.code;
    result.out.clear();
    result.err = std::string(env.program) + ": " + plainLine(e.what());
    if (e.code == kUsageExit) result.err += " (see " + std::string(env.program) + " --help)";
    result.err += "\n";
  } catch (const IoError& e) {
    result.code = kDataExit;
    result.out.clear();
    result.err = std::string(env.program) + ": " + plainLine(e.report()) + "\n";
  }
  return result;
}

template <class P>
int runCommandLine(int argc, char** argv, const char* program) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandEnv env;
  env.program = program;
  DataDir dir(std::filesystem::current_path());
  env.dir = &dir;
  env.now = utcMinuteOf(std::time(nullptr));
  CommandResult result;
  if (const char* fixed = std::getenv(kNowVariable)) {
    std::optional<UtcTime> t = parseUtcTime(fixed);
    if (!t) {
      std::fprintf(stderr, "%s: %s is not a UTC time of the form YYYY-MM-DDTHH:MM\n", program,
                   kNowVariable);
      return kUsageExit;
    }
    env.now = toUtcMinute(*t);
    if (!withinMoonDates(env.now)) {
      std::fprintf(stderr, "%s: %s %s is outside the dates the Moon is computed for (%s)\n",
                   program, kNowVariable, plainLine(fixed).c_str(), moonDatesText().c_str());
      return kUsageExit;
    }
  } else if (!withinMoonDates(env.now)) {
    std::fprintf(stderr, "%s: today's date is outside the dates the Moon is computed for (%s)\n",
                 program, moonDatesText().c_str());
    return kDataExit;
  }
  env.stations = commandStations(dir);
  if (!args.empty() && args[0] == "track") {
    TrackEnv track;
    track.program = program;
    track.stations = env.stations;
    track.moon = preciseMoon();
    if (std::getenv(kNowVariable)) track.fixedStart = env.now * 60;
    return runTrackCommand(args, track);
  }
  env.writeFile = commandOutput(dir);
  result = runSubcommand<P>(args, env);
  if (!result.out.empty()) {
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                   std::strerror(errno));
      return kDataExit;
    }
  }
  std::fputs(result.err.c_str(), stderr);
  return result.code;
}

template CommandResult runSubcommand<moon::DoublePolicy>(const std::vector<std::string>&,
                                                         const CommandEnv&);
template CommandResult runSubcommand<moon::CoprocessorPolicy>(const std::vector<std::string>&,
                                                              const CommandEnv&);
template int runCommandLine<moon::DoublePolicy>(int, char**, const char*);
template int runCommandLine<moon::CoprocessorPolicy>(int, char**, const char*);

}  // namespace lunaplan

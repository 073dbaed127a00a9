/*
 * Runs one subcommand from its arguments to its exit code. runCommandLine builds the environment
 * (data directory, now, lookups, writer, pens) and hands it to runSubcommand, which parses the
 * arguments, lets run pick the listing and collects the text for both outputs; nothing is printed
 * before that returns. Errors travel as CommandError or IoError and become one line and an exit
 * code in runSubcommand. The command track leaves this path early, and stations is handled beside
 * run.
 */
#include "commands/subcommands.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "book/schedfile.h"
#include "commands/arguments.h"
#include "commands/chart.h"
#include "commands/commandsky.h"
#include "commands/errors.h"
#include "commands/forecast.h"
#include "commands/help.h"
#include "commands/horizons.h"
#include "commands/icalendar.h"
#include "commands/listingjson.h"
#include "commands/moon.h"
#include "commands/next.h"
#include "commands/outputfile.h"
#include "commands/propose.h"
#include "commands/sources.h"
#include "commands/stationerrors.h"
#include "commands/stations.h"
#include "commands/track.h"
#include "commands/trackmoon.h"
#include "commands/usage.h"
#include "commands/windows.h"
#include "dates/moondates.h"
#include "dates/utctext.h"
#include "plan/booktimes.h"

namespace lunaplan {

namespace {

// The time the book was last changed, the DTSTAMP of its events: the same book gives the
// same calendar.
UtcTime bookStamp(const DataDir& dir, UtcMinute now) {
  // Where the schedule file cannot be looked up, now stands in for its time of change, so the
  // calendar still gets a stamp.
  struct stat st {};
  if (::stat(dir.resolve(kScheduleFile).c_str(), &st) != 0) return fromUtcMinute(now);
  return fromUtcMinute(utcMinuteOf(st.st_mtime));
}

// Builds the iCalendar text and either returns it for standard output or writes it to the file
// named by the output option.
std::string calendarCommand(const CommandLine& cl, const CommandEnv& env) {
  // Both no output name and "-" mean standard output.
  bool toFile = !cl.output.empty() && cl.output != "-";
  // The output path is checked before the book is read, so a path that is refused ends the command
  // before a calendar is built.
  if (toFile) checkOutputFile(cl.output, *env.dir);
  std::vector<Schedule> book = commandBook(env);
  CalendarOptions options;
  if (!cl.calendarName.empty()) options.name = cl.calendarName;
  options.alarmMinutes = cl.alarmMinutes;
  options.eventMinutes = cl.lengthMinutes;
  if (cl.from || cl.days > 0) {
    // The period starts on the day given, or today, at 00:00 UTC.
    UtcTime first = cl.from ? *cl.from : fromUtcMinute(env.now);
    first.hour = first.minute = 0;
    // With now at 14:30 on 10 May and 2 days, the period runs from 10 May 00:00 up to 12 May
    // 00:00. With a start day but no days, until stays unset and only the start bounds the period.
    options.from = toUtcMinute(first);
    if (cl.days > 0) options.until = *options.from + UtcMinute{cl.days} * kMinutesPerDay;
  }
  std::string ics =
      bookCalendar(book, fromUtcMinute(env.now), bookStamp(*env.dir, env.now), env.stations,
                   options, cl.noHorizon ? HorizonLookup() : env.horizons);
  if (!toFile) return ics;
  // The empty return after this keeps standard output silent when the calendar went to a file.
  writeOutputFile(env, cl.output, ics);
  return "";
}

// The days looked at from now (none for moon, which looks at one minute) must lie within the
// dates the Moon is computed for.
void checkPeriod(UtcMinute now, int days) {
  if (!withinMoonDates(now)) {
    throw usageError("now (" + isoDate(fromUtcMinute(now)) +
                     ") is outside the dates the Moon is computed for (" + moonDatesText() + ")");
  }
  // The last minute of the period is tested, not the one after it: one day from 00:00 ends at
  // 23:59 of the same day, so a period that ends with the last computed date is still accepted.
  if (days > 0 && !withinMoonDates(now + static_cast<UtcMinute>(days) * kMinutesPerDay - 1)) {
    throw usageError("--days " + std::to_string(days) + " runs past " + isoDate(kLastMoonDate) +
                     ", the last date the Moon is computed for");
  }
}

// Turns a parsed command line into the text of its subcommand. It indexes cl.calls and reads
// cl.freq without checking them where a subcommand cannot do without them, so the parser must have
// made sure of them. A failure leaves as an exception; note is filled by the chart alone.
std::string run(const CommandLine& cl, const CommandEnv& env, std::string& note) {
  // The calendar is left out because its period may start on a day of its own rather than now.
  if (cl.command != Subcommand::kCalendar) checkPeriod(env.now, cl.days);
  switch (cl.command) {
    case Subcommand::kNext: {
      std::string call = cl.calls.empty() ? "" : callArgument(cl.calls[0]);
      // An empty lookup stands for flat horizons, which is how the wish for no horizon masks is
      // carried out.
      const HorizonLookup horizons = cl.noHorizon ? HorizonLookup() : env.horizons;
      if (cl.json) {
        return nextJson(commandBook(env), env.now, cl.days, env.stations, call, cl.lengthMinutes,
                        horizons);
      }
      return nextListing(commandBook(env), env.now, cl.days, env.stations, cl.tsv, call,
                         cl.lengthMinutes, horizons);
    }
    case Subcommand::kWindows: {
      const std::string a = callArgument(cl.calls[0]), b = callArgument(cl.calls[1]);
      const Horizons horizons(env.horizons, {a, b}, cl.noHorizon);
      WindowSearch search;
      search.from = env.now;
      search.days = cl.days;
      search.stepMinutes = cl.stepMinutes;
      // A station's own minimum elevation wins over the one for both: with 10 for both and 5 for
      // the first station, the first is searched from 5 and the second from 10. The maximum has no
      // such shared value.
      search.limitsA = {cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA,
                        horizons.required(a)};
      search.limitsB = {cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB,
                        horizons.required(b)};
      if (cl.json) return windowsJson(a, b, search, env.stations);
      return windowsListing(a, b, search, env.stations, cl.tsv);
    }
    case Subcommand::kCalendar:
      return calendarCommand(cl, env);
    case Subcommand::kMoon: {
      MoonRequest r;
      for (const std::string& call : cl.calls) r.calls.push_back(callArgument(call));
      const Horizons horizons(env.horizons, {r.calls.begin(), r.calls.end()}, cl.noHorizon);
      // The masks are added in the order of r.calls, so that an index means the same station in
      // both lists.
      for (const std::string& call : r.calls) r.horizons.push_back(horizons.required(call));
      r.at = cl.at ? toUtcMinute(*cl.at) : env.now;
      r.json = cl.json;
      const std::vector<StationPosition> where = moonStations(r, env.stations);
      // Without a frequency the report needs no sky figures, so the sky map is loaded only past
      // this line.
      if (!cl.freq) return moonReport(r, where);
      r.freqMhz = cl.freq->mhz;
      const sky::SkyMap map = requiredSkyMap(env);
      const std::optional<sky::SkyConditions> sky = commandSky(map, cl.freq->mhz, cl);
      // The pointer leads into the local optional, which lives until moonReport has returned its
      // text; null tells the report that there are no conditions.
      return moonReport(r, where, sky ? &*sky : nullptr);
    }
    case Subcommand::kForecast: {
      ForecastRequest r;
      for (const std::string& call : cl.calls) r.calls.push_back(callArgument(call));
      // Masks are looked up only for a pair. With any other number of calls both horizons keep
      // their defaults.
      if (r.calls.size() == 2) {
        const Horizons horizons(env.horizons, {r.calls[0], r.calls[1]}, cl.noHorizon);
        r.horizonA = horizons.required(r.calls[0]);
        r.horizonB = horizons.required(r.calls[1]);
      }
      r.now = env.now;
      r.days = cl.days;
      r.json = cl.json;
      const auto pair = forecastPair(r, env.stations);
      const sky::SkyMap map = requiredSkyMap(env);
      return forecastReport(r, pair,
                            requiredSky(map, cl.freq->mhz, cl, "the forecast's degradation"));
    }
    case Subcommand::kPropose:
      return proposeCommand(cl, env);
    case Subcommand::kChart:
      return chartCommand(cl, env, note);
    case Subcommand::kTrack:
      // track drives devices until it is stopped: runCommandLine runs it on its own.
      throw std::logic_error("track is not run through runSubcommand");
    case Subcommand::kStations:
      throw std::logic_error("stations is run through stationsCommand");
  }
  return "";
}

// Whether the user's locale writes UTF-8. Only the character set is taken from the
// environment: the numbers stay in the C locale's form.
bool localeIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // The name is copied because a later setlocale call may overwrite the text the returned pointer
  // leads to.
  const std::string saved = current ? current : "C";
  bool utf8 = false;
  // When the environment names a locale the system does not have, setlocale returns null and
  // changes nothing, and the answer stays false.
  if (std::setlocale(LC_CTYPE, "")) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
  }
  // The earlier character set is put back, so the question leaves no trace in the rest of the
  // process.
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

// NO_COLOR set to anything but the empty text turns colour off (no-color.org).
bool colourWanted() {
  const char* no = std::getenv("NO_COLOR");
  // Both conditions must hold: output to a pipe or a file stays plain even where NO_COLOR is not
  // set.
  return ::isatty(STDOUT_FILENO) == 1 && !(no && *no);
}

}  // namespace

void writeOutputFile(const CommandEnv& env, const std::string& path, const std::string& contents) {
  // An environment without a writer gets the same kind of error as a failed write; calling an
  // empty std::function would throw bad_function_call, which runSubcommand does not catch.
  if (!env.writeFile) throw dataError("cannot write " + path);
  try {
    env.writeFile(path, contents);
  } catch (const IoError& e) {
    throw dataError("cannot write " + path + ": " + e.detail);
  }
}

// The usage lines, the summaries and the lists of subcommands taking --tsv and --json come from
// the subcommand tables, so only the prose here has to be kept in step by hand when a subcommand
// changes.
std::string usageText(const char* program) {
  const std::string p = program;
  std::string usage = "Usage: " + p + "              the schedule book, full screen\n";
  for (const SubcommandRow& sub : subcommandRows()) usage += usageLines(sub, p, "       ");
  return usage + "       " + p + " --help | --version\n\n" +
         wrappedText(
             "A schedule book for earth-moon-earth contacts. Run it in the directory "
             "that holds your SCHED.LPD, INDEX.LPD and EME.PCH; the full-screen book "
             "needs a terminal of 80 x 25 or more. Press F1 inside it for the keys, "
             "Alt-X to leave it.\n\n"
             "Subcommands (they read SCHED.LPD, EME.PCH and the stations' horizon masks "
             "in EME.HOR and never write the program's files, except propose --add, which "
             "adds one schedule to SCHED.LPD, and stations --import, which adds stations "
             "to EME.PCH):") +
         subcommandSummaries() +
         wrappedText(
             "--tsv (" + subcommandsTaking("--tsv") + ") writes tab-separated values, --json (" +
             subcommandsTaking("--json") +
             ") JSON, for scripts.\n\n"
             "The subcommands compute the Moon precisely (ERFA, to about 0.01 degree); F2 "
             "in the book keeps its classic arithmetic in whole degrees.\n\n\"" +
             p +
             " SUBCOMMAND --help\" says what a subcommand prints and takes.\n\n"
             "Schedules carry no year: a date is taken in the year that puts it nearest "
             "to today. Without SCHED.LPD, next, calendar and propose stop with an error. "
             "Exit codes: 0 done, 1 a file could not be read or written, a call is "
             "unknown or not usable or a proposal cannot be added, 2 a wrong command line.");
}

// Works on a copy of the environment, because notes, stations and horizons are replaced for the
// run. The copy's notes point at a local vector, so nothing may keep that pointer after the
// return. Exceptions other than CommandError and IoError, such as the logic errors in run, pass
// through to the caller.
CommandResult runSubcommand(const std::vector<std::string>& args, const CommandEnv& env) {
  CommandResult result;
  std::vector<std::string> notes;
  CommandEnv own = env;
  own.notes = &notes;
  try {
    CommandLine cl = parseCommandLine(args);
    if (cl.help) {
      result.out = subcommandHelp(cl.name, env.program);
      // A name without a help text of its own, or none at all, falls back to the general usage.
      if (result.out.empty()) result.out = usageText(env.program);
    } else if (cl.command == Subcommand::kStations) {
      // This command gets the caller's environment, not the copy, so neither the notes nor the
      // watched lookups below apply to it.
      result = stationsCommand(cl, env);
    } else {
      // A listing shows a station whose record is no location without elevations, and says
      // why on standard error; the other subcommands refuse such a station.
      UnusableStations unusable;
      HorizonProblems masks;
      // The lookups are wrapped before the run and the reports are taken after it, since only then
      // is it known which stations and masks the run came across.
      own.stations = unusable.watch(env.stations);
      own.horizons = masks.watch(env.horizons);
      std::string note;
      result.out = run(cl, own, note);
      result.err = unusable.report(env.program) + masks.report(env.program);
      // The chart's note joins the others last and gets the same program prefix, one line each.
      if (!note.empty()) notes.push_back(note);
      for (const std::string& line : notes) {
        result.err += std::string(env.program) + ": " + plainLine(line) + "\n";
      }
    }
  } catch (const CommandError& e) {
    result.code = e.code;
    // A failed run prints no partial output. The error text is assigned, not appended, so notes
    // gathered before the failure are dropped with it.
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

int runCommandLine(int argc, char** argv, const char* program, const TerminalPens& pens) {
  // The first argument is the program's own name and is skipped; argc must be at least 1 for this
  // range to be valid.
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandEnv env;
  env.program = program;
  DataDir dir(std::filesystem::current_path());
  env.dir = &dir;
  env.now = utcMinuteOf(std::time(nullptr));
  CommandResult result;
  // A wrong value in the variable counts as a usage error, whereas a clock outside the Moon's
  // dates, further down, is a data error: the exit codes differ.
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
  env.horizons = commandHorizons(dir);
  // This branch comes before the writer, the character set and the pens are set up, because track
  // takes an environment of its own and prints for itself instead of returning a result.
  if (!args.empty() && args[0] == "track") {
    TrackEnv track;
    track.program = program;
    track.stations = env.stations;
    track.horizons = env.horizons;
    track.moon = preciseMoon();
    // Minutes become seconds here. The start is fixed only when the variable is set; otherwise it
    // stays at its default.
    if (std::getenv(kNowVariable)) track.fixedStart = env.now * 60;
    return runTrackCommand(args, track);
  }
  env.writeFile = commandOutput(dir);
  // Only the chart draws glyphs of the locale's character set: reading the locale would cost
  // every other subcommand a tenth of a millisecond at its start.
  if (!args.empty() && args[0] == "chart") env.utf8 = localeIsUtf8();
  // The pens are handed on only when colour is wanted, so an empty function in the environment
  // means plain text.
  if (pens && colourWanted()) env.colours = pens;
  result = runSubcommand(args, env);
  if (!result.out.empty()) {
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    // The flush brings out errors that buffering would hide, such as a full disk. In that case the
    // exit code is the data error's, whatever the run returned, and its notes are not printed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                   std::strerror(errno));
      return kDataExit;
    }
  }
  // On success this carries the notes, on failure the error line; the text is empty when there is
  // nothing to say.
  std::fputs(result.err.c_str(), stderr);
  return result.code;
}

}  // namespace lunaplan

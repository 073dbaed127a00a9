#include "commands/help.h"

namespace lunaplan {

namespace {

struct HelpEntry {
  const char* subcommand;
  const char* text;  // "PROGRAM" stands for the program's name
};

const HelpEntry kHelp[] = {
    {"next",
     "Usage: PROGRAM next [CALL] [--days N] [--tsv]\n"
     "\n"
     "The schedules of SCHED.LPD due from now (UTC) over the next N days, in date\n"
     "and time order, one line each; with CALL only that station's schedules (as\n"
     "Stat A or Stat B). A schedule that started less than its 30 minutes ago is\n"
     "listed too, marked \"running\". Schedules carry no year: a date is taken in the\n"
     "year that puts it nearest to today. A schedule without a month, day or time,\n"
     "or with one that is not a real date or time, is left out.\n"
     "\n"
     "Columns:\n"
     "  Date, UTC       the schedule's date (with its year) and time in UTC\n"
     "  Stat A, Stat B  the two stations\n"
     "  Freq            the frequency as the book holds it (MHz)\n"
     "  Pa, Pb          the pass marks of the two stations\n"
     "  El A, El B      the Moon's elevation in degrees at each station at that\n"
     "                  time, as F2 computes it; \"-\" when EME.PCH does not hold the\n"
     "                  station\n"
     "  Notes           the schedule's notes\n"
     "\n"
     "Options:\n"
     "  --days N   the days to look ahead, 1 to 182 (default 7)\n"
     "  --tsv      tab-separated values with a header line, for scripts: start (ISO\n"
     "             8601 UTC, 2026-12-27T21:30Z), running (1 or 0), stat_a, stat_b,\n"
     "             freq, pa, pb, el_a, el_b, notes\n"
     "\n"
     "Without SCHED.LPD nothing is listed and the exit code is 1.\n"
     "\n"
     "Example:\n"
     "  PROGRAM next QX1AAA --days 14\n"
     "\n"},
    {"windows",
     "Usage: PROGRAM windows CALL1 CALL2 [--days N] [--min EL] [--step MIN] [--tsv]\n"
     "\n"
     "The times over the next N days (UTC) in which the Moon stands at EL degrees or\n"
     "higher at both stations, from their locations in EME.PCH. The Moon is computed\n"
     "every MIN minutes and every minute around a change, so each edge is exact to\n"
     "the minute; a dip shorter than the step can go unseen. A window open at the\n"
     "start or the end of the period is cut there. Calls are taken in capitals.\n"
     "\n"
     "Columns:\n"
     "  Start (UTC)  the first minute at which the Moon is high enough at both\n"
     "               stations\n"
     "  End          the first minute at which it no longer is\n"
     "  Length       hours and minutes from start to end\n"
     "  Highest      the highest elevation both stations share in the window, in\n"
     "               whole degrees\n"
     "\n"
     "Options:\n"
     "  --days N     the days to look ahead, 1 to 366 (default 3)\n"
     "  --min EL     the lowest elevation in degrees, -90 to 90 (default 0); it may\n"
     "               be negative and have up to six decimals (-0.5, 10.25)\n"
     "  --step MIN   the minutes between computations, 1 to 60 (default 5)\n"
     "  --tsv        tab-separated values with a header line, for scripts: start and\n"
     "               end in ISO 8601 UTC (2026-12-27T21:30Z), minutes, highest\n"
     "\n"
     "A call that EME.PCH does not hold with a usable location, or a missing\n"
     "EME.PCH, is an error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM windows QX1AAA QX2BBB --days 7 --min 10\n"
     "\n"},
    {"calendar",
     "Usage: PROGRAM calendar [-o FILE] [--from YYYY-MM-DD] [--days N] [--alarm MIN]\n"
     "                        [--name TEXT]\n"
     "\n"
     "The book as an iCalendar file (RFC 5545) for calendar programs, on standard\n"
     "output or into FILE. One event per dated schedule at its UTC time, 30 minutes\n"
     "long: the summary \"EME CALL1 - CALL2 FREQ MHz\", the description with the\n"
     "notes, the pass marks and both stations' Moon elevations. An event keeps its\n"
     "UID when the schedule is passed, renoted, turned around or moved to another\n"
     "band, so a new import updates it. The same book gives the same file.\n"
     "\n"
     "Options:\n"
     "  -o FILE, --output FILE\n"
     "                     write the calendar into FILE, in one step (\"-\" is\n"
     "                     standard output). FILE may not be one of the program's\n"
     "                     own files: SCHED.LPD, INDEX.LPD, CHRON.LPD, EME.PCH,\n"
     "                     EME.BAK or any *.LPD, in any letter case, nor a link or\n"
     "                     another name for one of them\n"
     "  --from YYYY-MM-DD  only the events from that day on (00:00 UTC), 1901 to\n"
     "                     2099\n"
     "  --days N           only the events of N days, 1 to 366, from --from or from\n"
     "                     today\n"
     "  --alarm MIN        a reminder MIN minutes before each event, 0 to 10080 (a\n"
     "                     week)\n"
     "  --name TEXT        the calendar's name, up to 100 characters (default \"EME\n"
     "                     schedules\")\n"
     "\n"
     "Without options the calendar holds the whole book. Without SCHED.LPD nothing\n"
     "is written and the exit code is 1.\n"
     "\n"
     "Example:\n"
     "  PROGRAM calendar --days 30 --alarm 15 -o eme.ics\n"
     "\n"},
};

}  // namespace

std::string subcommandHelp(const std::string& subcommand, const char* program) {
  for (const HelpEntry& entry : kHelp) {
    if (subcommand != entry.subcommand) continue;
    std::string text = entry.text;
    const std::string placeholder = "PROGRAM";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at)) {
      text.replace(at, placeholder.size(), program);
      at += std::char_traits<char>::length(program);
    }
    return text;
  }
  return "";
}

}  // namespace lunaplan

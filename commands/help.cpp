#include "commands/help.h"

#include "commands/optiontable.h"
#include "commands/usage.h"

namespace lunaplan {

namespace {

// The help of a subcommand around its usage lines and its options, which come from the
// option table: what it prints, then (after the options) what it refuses and an example.
struct HelpEntry {
  const char* subcommand;
  const char* intro;  // "PROGRAM" stands for the program's name
  const char* after;
};

const HelpEntry kHelp[] = {
    {"next",
     "The schedules of SCHED.LPD due from now (UTC) over the next N days, in date\n"
     "and time order, one line each; with CALL only that station's schedules (as\n"
     "Stat A or Stat B). A schedule lasts MIN minutes (--len): one that started less\n"
     "than that ago is listed too, marked \"running\". Schedules carry no year: a\n"
     "date is taken in the year that puts it nearest to today. A schedule without a\n"
     "month, day or time, or with one that is not a real date or time, is left out.\n"
     "\n"
     "Columns:\n"
     "  Date, UTC       the schedule's date (with its year) and time in UTC\n"
     "  Stat A, Stat B  the two stations\n"
     "  Freq            the frequency as the book holds it (MHz, or a band name:\n"
     "                  2.3G 3.4G 5.7G 10G 24G 47G 76G stand for 2304, 3400, 5760,\n"
     "                  10368, 24048, 47088 and 76032 MHz)\n"
     "  Pa, Pb          the pass marks of the two stations\n"
     "  El A, El B      the Moon's elevation in degrees at each station at that\n"
     "                  time, from the precise Moon, with one decimal; \"-\" when\n"
     "                  EME.PCH does not hold the station, or holds no usable\n"
     "                  location for it (standard error says which record and why)\n"
     "  Moon            \"A down\", \"B down\" or \"both down\" where the Moon is below\n"
     "                  the horizon at that time: the schedule cannot work\n"
     "  Notes           the schedule's notes\n",
     "--tsv and --json cannot be given together. Without SCHED.LPD nothing is listed\n"
     "and the exit code is 1.\n"
     "\n"
     "Example:\n"
     "  PROGRAM next QX1AAA --days 14\n"},
    {"windows",
     "The times over the next N days (UTC) in which the Moon stands within the\n"
     "elevation limits at both stations, from their locations in EME.PCH, computed\n"
     "precisely (ERFA, to about 0.01 degree). The Moon is sampled at least every\n"
     "MIN minutes and each edge is then found exactly to the minute, so the step\n"
     "sets only the shortest window (or gap between two) that is sure to be found.\n"
     "A window open at the start or the end of the period is cut there. Calls are\n"
     "taken in capitals.\n"
     "\n"
     "Columns:\n"
     "  Start (UTC)  the first minute at which the Moon is within the limits at both\n"
     "               stations\n"
     "  End          the first minute at which it no longer is\n"
     "  Length       hours and minutes from start to end\n"
     "  Highest      the highest elevation both stations share in the window (the\n"
     "               lower of the two), degrees with one decimal\n",
     "--tsv and --json cannot be given together. A call that EME.PCH does not hold\n"
     "with a usable location, or a missing EME.PCH, is an error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM windows QX1AAA QX2BBB --days 7 --min 10 --max-b 60\n"},
    {"calendar",
     "The book as an iCalendar file (RFC 5545) for calendar programs, on standard\n"
     "output or into FILE. One event per dated schedule at its UTC time, MIN minutes\n"
     "long (--len): the summary \"EME CALL1 - CALL2 FREQ MHz\", the description with the\n"
     "notes, the pass marks and both stations' Moon elevations (one decimal), and\n"
     "\"Moon down at CALL\" where the Moon is below the horizon at a station. An\n"
     "event keeps its UID when the schedule is passed, renoted, turned around or\n"
     "moved to another band, so a new import updates it. The same book gives the\n"
     "same file.\n",
     "Without options the calendar holds the whole book. Without SCHED.LPD nothing\n"
     "is written and the exit code is 1.\n"
     "\n"
     "Example:\n"
     "  PROGRAM calendar --days 30 --alarm 15 -o eme.ics\n"},
    {"moon",
     "The Moon data at one minute, now or at --at (UTC), for one or two stations of\n"
     "EME.PCH, computed precisely (ERFA). Calls are taken in capitals.\n"
     "\n"
     "Rows:\n"
     "  Latitude, Longitude  each station's location\n"
     "  Azimuth, Elevation   the Moon at each station, degrees (azimuth from north\n"
     "                       through east)\n"
     "  Distance             from the station to the Moon, km\n"
     "  Range rate           how fast that distance changes, m/s (positive: the Moon\n"
     "                       moves away)\n"
     "  Self echo            with --freq: the Doppler shift of the station's own\n"
     "                       echo, Hz\n"
     "  Polarisation         the spatial polarisation: the Moon's parallactic angle\n"
     "                       at the station in the astronomers' convention (Meeus\n"
     "                       14.1: from the celestial pole towards the zenith,\n"
     "                       positive west of the meridian), folded into -90 to 90\n"
     "                       for a linear polarisation, degrees\n"
     "  Sky temperature      with --freq: the sky behind the Moon through the beam,\n"
     "                       K: the Global Sky Model of the sky map with the 2.7 K\n"
     "                       cosmic background\n"
     "  Echo path loss       with --freq: the loss of the radar equation for the\n"
     "                       station's own echo, 10 log10((4 pi)^3 dA^2 dB^2 /\n"
     "                       (lambda^2 0.065 pi R^2)) with dA = dB, dB (271.2 dB at\n"
     "                       1296 MHz over 384,400 km)\n"
     "  Echo degradation     with --freq: how much weaker the own echo stands above\n"
     "                       the noise than in the best case, dB: 10 log10((Tsky +\n"
     "                       Tr) / (Tref + Tr)) plus the distance term, Tref the\n"
     "                       coldest sky of the Moon's path through the same beam,\n"
     "                       Tr the receiver (--trx)\n"
     "  Echo spread          with --freq: the Doppler spread of the own echo from\n"
     "                       limb to limb by the libration, Hz\n"
     "  Echo delay           the time the own echo takes, s\n"
     "A station whose Moon is below the horizon is marked \"CALL: Moon below the\n"
     "horizon\" (in JSON \"up\": false); its figures are those of a Moon it cannot see.\n"
     "For two stations:\n"
     "  Doppler A to B, B to A\n"
     "                       with --freq: the shift of a signal on the path, Hz\n"
     "  Pol. offset          the polarisation angle of A less that of B, folded the\n"
     "                       same way into -90 to 90\n"
     "  Mismatch loss        its loss for linear polarisation, dB (at most 25)\n"
     "  Path loss            with --freq: the loss of the radar equation over both\n"
     "                       distances, dB\n"
     "  Degradation          with --freq: the degradation of the path, dB, under the\n"
     "                       mean of both stations' skies\n"
     "  Spread               with --freq: the spread of the path, Hz\n"
     "  Delay                the time from A to B by way of the Moon, s\n"
     "For the Moon: its right ascension (in hours and minutes; in degrees in JSON) and\n"
     "declination, its distance from the Earth's centre, the distance term in dB\n"
     "(40 log10(d / 356,400 km): the loss over the Moon at a close perigee, negative\n"
     "when it is closer still), and its distance from the Sun and from the galactic\n"
     "centre in degrees, marked when a station sees it within two beam widths (10\n"
     "degrees without --freq): its noise is in the beam.\n",
     "--beam and --trx need --freq. With --freq the sky map is needed (see the\n"
     "README): a missing or damaged map is an error (exit code 1) that names it; a\n"
     "frequency outside its 10 to 94000 MHz has no sky temperature. A call that\n"
     "EME.PCH does not hold with a usable location, or a missing EME.PCH, is an\n"
     "error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM moon QX1AAA QX2BBB --freq 1296 --at 2026-12-27T21:30\n"},
    {"forecast",
     "The coming N days, one line a UTC day from today, with the Moon at 00:00 UTC of\n"
     "the day seen from the Earth's centre and its sky at MHZ; with two calls of\n"
     "EME.PCH also their common window in that day (the Moon at 0 degrees or higher\n"
     "at both) and how good their path is in it.\n"
     "\n"
     "Columns:\n"
     "  Date, Day      the UTC day and its weekday\n"
     "  Dec            the Moon's declination, degrees\n"
     "  Distance km    without two calls: its distance from the Earth's centre\n"
     "  Loss           the distance term, dB: 40 log10(d / 356,400 km), the loss over\n"
     "                 the Moon at a close perigee (negative when it is closer still)\n"
     "  Tsky           the sky temperature behind the Moon through the beam, K\n"
     "  Dgrd           the degradation, dB: 10 log10((Tsky + Tr) / (Tref + Tr)) plus\n"
     "                 the distance term, Tref the coldest sky of the Moon's path\n"
     "                 through the same beam, Tr the receiver (--trx): how much\n"
     "                 worse than the best case an echo is\n"
     "  Sun            the Moon's distance from the Sun, degrees\n"
     "  Window         with two calls: hours and minutes of common window in the day\n"
     "  Highest        with two calls: the highest common elevation then (\"-\" for\n"
     "                 none)\n"
     "  Best, at       with two calls: the lowest degradation of the path from one\n"
     "                 station to the other in the day's windows (under the mean of\n"
     "                 both skies), and its minute (UTC): sampled every 10 minutes,\n"
     "                 then to the minute around the best\n"
     "  (last)         \"weekend\" on Saturday and Sunday, \"Sun noise\" when the Sun\n"
     "                 stands within two beam widths of the Moon, \"best\" on the\n"
     "                 three days of the lowest degradation (Best with two calls,\n"
     "                 else Dgrd) that have no Sun noise, in a listing of more\n"
     "                 than three days\n",
     "One call alone is refused. The sky map is needed (see the README): a missing\n"
     "or damaged map is an error (exit code 1) that names it, and MHZ must lie in\n"
     "its 10 to 94000 (exit code 2). A call that EME.PCH does not hold with a usable\n"
     "location is an error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM forecast QX1AAA QX2BBB --days 14 --freq 432\n"},
    {"propose",
     "Free times for a schedule of CALL1 and CALL2 (both located in EME.PCH): slots\n"
     "of MIN minutes (--len) that start on a grid of the UTC day (--every), over the\n"
     "next N days, wholly inside a time in which both stations see the Moon within\n"
     "their limits (--min, --min-a, --min-b, --max-a, --max-b), and overlapping no\n"
     "schedule of either call in SCHED.LPD, each taken to last MIN minutes from its\n"
     "time (with any station, as Stat A or Stat B; a date is taken in the year that\n"
     "puts it nearest to today). At most K slots (--count), in time order, or with\n"
     "--best the K best.\n"
     "\n"
     "Columns (the text fits 80 columns; --json gives more decimals):\n"
     "  #            the proposal's number, for --add\n"
     "  Start, End   the slot in UTC (\"+1\": the end falls on the next day)\n"
     "  Lowest       the lowest common elevation over the slot (the lower of the two\n"
     "               stations' elevations at its lowest), degrees\n"
     "  Az A, Az B   the Moon's azimuth at each station at the start, degrees from\n"
     "               north\n"
     "  Loss         the distance term of the path at the slot's middle, dB:\n"
     "               20 log10(dA / 356,400 km) + 20 log10(dB / 356,400 km), the loss\n"
     "               over the Moon at a close perigee (negative when it is closer)\n"
     "  Dgrd         the degradation of the path at the slot's middle at MHZ (144\n"
     "               without --freq), dB: 10 log10((Tsky + Tr) / (Tref + Tr)) plus\n"
     "               Loss, Tsky the mean of both stations' sky temperatures behind\n"
     "               the Moon (K), Tref the coldest sky of the Moon's path through\n"
     "               the same beam, Tr the receiver (--trx); \"-\" for a frequency\n"
     "               outside the sky map's 10 to 94000 MHz\n"
     "  Sun          the Moon's distance from the Sun at the start, degrees\n"
     "  Doppler      with --freq: the shift in Hz of a signal from CALL1 heard at\n"
     "               CALL2 at the start, at MHZ megahertz\n",
     "The degradation needs the sky map (see the README): without it the listing\n"
     "and --best stop with an error that names it (exit code 1); --add K without\n"
     "--best needs no map.\n"
     "\n"
     "--add K appends proposal K (of --best's listing with --best) to SCHED.LPD,\n"
     "after checking that the slot is still free: Stat A CALL1, Stat B CALL2, its\n"
     "date and time, the frequency (the book's field holds 4 characters: 1296.1 is\n"
     "written 1296, 10368 as its band's name 10G), no pass marks, the note\n"
     "\"proposed\"; it prints the line added. It is refused while the full-screen\n"
     "book is open in this directory, when the book's 630 schedules are all used,\n"
     "and when a schedule of either call has taken the slot meanwhile.\n"
     "\n"
     "Exit codes: 0 done, 1 a file could not be read or written, a call is unknown or\n"
     "the proposal cannot be added (nothing is written then), 2 a wrong command line.\n"
     "\n"
     "Examples:\n"
     "  PROGRAM propose QX1AAA QX2BBB --days 2 --min 10 --freq 144 --count 2\n"
     "  PROGRAM propose QX1AAA QX2BBB --days 30 --best --count 5 --freq 432\n"},
    {"track",
     "Keeps the antenna on the Moon through rotctld and the radio on its Doppler\n"
     "shift through rigctld for the station CALL of EME.PCH (and its partner\n"
     "CALL2). The rotator moves when the Moon has moved more than DEG, only at\n"
     "second SS of each minute with --move-at; below EL it holds, or goes to the\n"
     "park position. With --rig and --freq the radio is tuned each minute (at second\n"
     "SS with --move-at), transmitting on VFO B in split; the first line says which\n"
     "Doppler mode runs and what CALL2 must do:\n"
     "  full  (the default with CALL2) this station corrects the whole path: it\n"
     "        receives CALL2 and CALL2 hears it on MHZ while CALL2 does not correct\n"
     "        at all (off); if both ran full, each would be off by the whole path\n"
     "  moon  each station corrects its own leg, rx at MHZ plus its one-way shift\n"
     "        and tx at MHZ less it, so both are on MHZ at the Moon: both stations\n"
     "        run moon and hear each other on MHZ\n"
     "  echo  (the default without CALL2) rx on the own echoes, tx on MHZ\n"
     "  off   rx and tx on MHZ, set once\n"
     "One line is printed for each update that set something. --once makes one\n"
     "update (exit 0 done, 1 a daemon failed); otherwise it runs until Ctrl-C or\n"
     "SIGTERM (exit 0) or for MIN minutes (exit 1 when not one command was done). A\n"
     "daemon gets 3 s for each whole answer.\n",
     "--rig needs --freq and --freq needs --rig; --doppler full needs CALL2; --once\n"
     "and --duration exclude each other. A call that EME.PCH does not hold with a\n"
     "usable location is an error (exit code 1), and so is a missing Hamlib library.\n"
     "\n"
     "Example:\n"
     "  PROGRAM track QX1AAA QX2BBB --rotator localhost --rig localhost --freq 1296\n"},
    {"chart",
     "A picture of the period for CALL1 and CALL2 of EME.PCH, from now (or --from,\n"
     "UTC) over N hours: both stations' Moon elevation against time (the precise\n"
     "Moon), their limits dotted where given (--min, --min-a, --min-b, --max-a,\n"
     "--max-b, as for windows), the common windows and the schedules of either call\n"
     "in SCHED.LPD (each lasting MIN minutes, --len; a date is taken in the year that\n"
     "puts it nearest to today). Without SCHED.LPD the chart has no schedules.\n"
     "\n"
     "The text (at most 80 columns and 24 lines) runs in time left to right with UTC\n"
     "hour labels, in elevation from -10 to 90 degrees bottom to top. In a UTF-8\n"
     "locale CALL1's curve is drawn in braille dots and CALL2's in blocks, with a\n"
     "cross where they meet; in any other locale they are the letters A and B. Under\n"
     "the time axis a bar marks the common windows, and the row below it each start\n"
     "of a schedule: a filled triangle (^ outside UTF-8) for the two with each\n"
     "other, an open one (+) for either with another station. Coloured on a terminal\n"
     "unless NO_COLOR is set.\n"
     "\n"
     "The SVG (--svg, 1200 x 600, scales to any size) adds the windows' times,\n"
     "moonrise and moonset at each station, the schedules as labelled bars, the\n"
     "stretches in which the Sun stands close to the Moon (hatched) and, with\n"
     "--freq, the path's degradation against a second axis (the distance term when\n"
     "the sky map is missing, said on standard error).\n",
     "A call that EME.PCH does not hold with a usable location, or a missing\n"
     "EME.PCH, is an error (exit code 1); so is an SVG file that cannot be written.\n"
     "A period outside 1900-03-01 to 2100-02-28, or an SVG file that is one of the\n"
     "program's own, is refused (exit code 2).\n"
     "\n"
     "Examples:\n"
     "  PROGRAM chart QX1AAA QX2BBB --min 10\n"
     "  PROGRAM chart QX1AAA QX2BBB --from 2026-12-27T18:00 --freq 144 --svg a.svg\n"},
};

std::string withProgram(std::string text, const char* program) {
  const std::string placeholder = "PROGRAM";
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), program);
    at += std::char_traits<char>::length(program);
  }
  return text;
}

}  // namespace

std::string subcommandHelp(const std::string& subcommand, const char* program) {
  const SubcommandRow* sub = findSubcommand(subcommand);
  if (!sub) return "";
  for (const HelpEntry& entry : kHelp) {
    if (subcommand != entry.subcommand) continue;
    return usageLines(*sub, program, "Usage: ") + "\n" + withProgram(entry.intro, program) + "\n" +
           optionsHelp(sub->command) + "\n" + withProgram(entry.after, program) + "\n";
  }
  return "";
}

}  // namespace lunaplan

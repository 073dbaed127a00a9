/*
 * Puts together the help text of one subcommand. The usage lines and the options are generated
 * from the subcommand's table row, while the prose around them is kept here in a constant table
 * keyed by name. subcommandHelp finds the row first, then the prose of the same name, and joins
 * the parts, with withProgram filling in the program's name on the way. A subcommand needs both a
 * row and a prose entry to have help; a name that lacks either gives an empty string. The text is
 * returned, not printed, and no state is kept between calls.
 */
#include "commands/help.h"

#include "commands/optiontable.h"
#include "commands/usage.h"

namespace lunaplan {

namespace {

// The help of a subcommand around its usage lines and its options, which come from the
// option table: what it prints, then (after the options) what it refuses and an example.
struct HelpEntry {
  // The key of the entry. It has to be spelled exactly as the name that findSubcommand accepts,
  // since subcommandHelp looks up the same string in both places; an entry under another spelling
  // would never be shown.
  const char* subcommand;
  // Shown between the usage lines and the options. Nothing here wraps it, so its line breaks and
  // column indents are set by hand in the literal. It ends with a line end of its own, and
  // subcommandHelp adds a second, which makes the blank line before the options.
  const char* intro;  // "PROGRAM" stands for the program's name
  // Shown after the options, and treated like the intro: the program's name is filled in and one
  // more line end is added. The examples stand here, so this is where the placeholder is mostly
  // needed, and a longer program name makes those lines longer, as they are not wrapped again.
  const char* after;
};

// Each entry is three strings: name, intro, after. Neighbouring literals are joined by the
// compiler with nothing between them, so every line needs its own \n, and the comma after the
// intro is what separates it from the last text. Without that comma the two would become one
// string and the last member a null pointer, from which withProgram's std::string must not be
// built. The order of the entries does not matter as long as the names differ. The prose describes
// options and output by hand, so a change to a subcommand's behaviour has to be carried over here.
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
     "                  the horizon at that time, or behind the station's horizon\n"
     "                  mask in EME.HOR: the schedule cannot work\n"
     "  Notes           the schedule's notes\n",
     "--tsv and --json cannot be given together. Without SCHED.LPD nothing is listed\n"
     "and the exit code is 1.\n"
     "\n"
     "Example:\n"
     "  PROGRAM next QX1AAA --days 14\n"},
    {"windows",
     "The times over the next N days (UTC) in which the Moon stands within the\n"
     "elevation limits at both stations, from their locations in EME.PCH, computed\n"
     "precisely (ERFA, to about 0.01 degree). Where EME.HOR holds a station's\n"
     "horizon mask, its lowest elevation at the Moon's azimuth is the larger of the\n"
     "mask there and its minimum. The Moon is sampled at least every\n"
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
     "\"Moon down at CALL\" where the Moon is below the horizon at a station, or behind\n"
     "its horizon mask in EME.HOR. An event keeps its UID when the schedule is\n"
     "passed, renoted, turned around or moved to another band, so a new import\n"
     "updates it. The same book gives the same file.\n",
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
     "  Horizon mask         where EME.HOR holds a station's mask: its elevation at\n"
     "                       the Moon's azimuth (\"none\" for a station without)\n"
     "A station whose Moon is below the horizon is marked \"CALL: Moon below the\n"
     "horizon\" (in JSON \"up\": false), or with a mask \"CALL: Moon behind the horizon\n"
     "mask\"; its figures are those of a Moon it cannot see.\n"
     "For two stations:\n"
     "  Doppler A to B, B to A\n"
     "                       with --freq: the shift of a signal on the path, Hz\n"
     "  Pol. offset          the polarisation angle of A less that of B, folded the\n"
     "                       same way into -90 to 90\n"
     "  Mismatch loss        its loss for linear polarisation, dB (at most 25)\n"
     "For the Moon: its right ascension (in hours and minutes; in degrees in JSON) and\n"
     "declination, its distance from the Earth's centre, the path loss against\n"
     "perigee in dB, and its distance from the Sun and from the galactic centre in\n"
     "degrees (under 10: their noise is in the beam).\n",
     "A call that EME.PCH does not hold with a usable location, or a missing\n"
     "EME.PCH, is an error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM moon QX1AAA QX2BBB --freq 1296 --at 2026-12-27T21:30\n"},
    {"forecast",
     "The coming N days, one line a UTC day from today, with the Moon at 00:00 UTC of\n"
     "the day; with two calls of EME.PCH also their common window in that day (the\n"
     "Moon at 0 degrees or higher at both, and above each one's horizon mask in\n"
     "EME.HOR).\n"
     "\n"
     "Columns:\n"
     "  Date, Day      the UTC day and its weekday\n"
     "  Dec            the Moon's declination, degrees\n"
     "  Distance km    its distance from the Earth's centre\n"
     "  Loss dB        the path loss against the Moon at perigee\n"
     "  Sun            the Moon's distance from the Sun, degrees\n"
     "  Window         with two calls: hours and minutes of common window in the day\n"
     "  Highest        with two calls: the highest common elevation then (\"-\" for\n"
     "                 none)\n"
     "  (last)         \"weekend\" on Saturday and Sunday, \"Sun noise\" when the Sun\n"
     "                 stands within 10 degrees of the Moon\n",
     "One call alone is refused. A call that EME.PCH does not hold with a usable\n"
     "location is an error (exit code 1).\n"
     "\n"
     "Example:\n"
     "  PROGRAM forecast QX1AAA QX2BBB --days 14\n"},
    {"propose",
     "Free times for a schedule of CALL1 and CALL2 (both located in EME.PCH): slots\n"
     "of MIN minutes (--len) that start on a grid of the UTC day (--every), over the\n"
     "next N days, wholly inside a time in which both stations see the Moon within\n"
     "their limits (--min, --min-a, --min-b, --max-a, --max-b, and the stations'\n"
     "horizon masks in EME.HOR), and overlapping no schedule of either call in\n"
     "SCHED.LPD, each taken to last MIN minutes from its time (with any station, as\n"
     "Stat A or Stat B; a date is taken in the year that puts it nearest to today).\n"
     "At most K slots (--count), in time order.\n"
     "\n"
     "Columns (the text fits 80 columns; --json gives more decimals):\n"
     "  #            the proposal's number, for --add\n"
     "  Start, End   the slot in UTC\n"
     "  Lowest       the lowest common elevation over the slot (the lower of the two\n"
     "               stations' elevations at its lowest), degrees\n"
     "  Az A, Az B   the Moon's azimuth at each station at the start, degrees from\n"
     "               north\n"
     "  Loss         the path loss at the start relative to the Moon at perigee, dB\n"
     "  Sun          the Moon's distance from the Sun at the start, degrees (under\n"
     "               10: the Sun's noise is in the beam)\n"
     "  Doppler      with --freq: the shift in Hz of a signal from CALL1 heard at\n"
     "               CALL2 at the start, at MHZ megahertz\n",
     "--add K appends proposal K to SCHED.LPD, after checking that the slot is still\n"
     "free: Stat A CALL1, Stat B CALL2, its date and time, the frequency (the book's\n"
     "field holds 4 characters: 1296.1 is written 1296, 10368 as its band's name 10G),\n"
     "no pass marks, the note \"proposed\"; it prints the line added. It is refused\n"
     "while the full-screen book is open in this directory, when the book's 630\n"
     "schedules are all used, and when a schedule of either call has taken the slot\n"
     "meanwhile.\n"
     "\n"
     "Exit codes: 0 done, 1 a file could not be read or written, a call is unknown or\n"
     "the proposal cannot be added (nothing is written then), 2 a wrong command line.\n"
     "\n"
     "Example:\n"
     "  PROGRAM propose QX1AAA QX2BBB --days 2 --min 10 --freq 144 --count 2\n"},
    {"track",
     "Keeps the antenna on the Moon through rotctld and the radio on its Doppler\n"
     "shift through rigctld for the station CALL of EME.PCH (and its partner\n"
     "CALL2). The rotator moves when the Moon has moved more than DEG, only at\n"
     "second SS of each minute with --move-at; below EL, or behind CALL's horizon\n"
     "mask in EME.HOR, it holds, or goes to the park position. With --rig and --freq\n"
     "the radio is tuned each minute (at second SS with --move-at), transmitting on\n"
     "VFO B in split; the first line says which Doppler mode runs and what CALL2\n"
     "must do:\n"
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
    {"stations",
     "The stations of EME.PCH as the subcommands use them, one line a call in the\n"
     "order of the file (with calls only those, in the order given): the location of\n"
     "the call's first usable record, the personals F3 shows, and its horizon in\n"
     "EME.HOR. Calls are taken in capitals.\n"
     "\n"
     "Columns:\n"
     "  Call                 the station's call\n"
     "  Latitude, Longitude  its location; \"not usable\" when no record of the call is\n"
     "                       a location (standard error says why)\n"
     "  Locator              the Maidenhead locator of six characters of the location\n"
     "  Horizon              \"mask\" when EME.HOR holds the station's horizon mask,\n"
     "                       \"flat\" when it holds none, \"bad\" when its record is\n"
     "                       malformed (standard error says where and why)\n"
     "  Name, Other          the personals\n"
     "\n"
     "--import FILE reads a call list, one station a line: the call, a comma, its\n"
     "locator of 4 or 6 characters, and any further fields (QX7ABC,JO62KJ,EME,,,,);\n"
     "lines starting with // are comments. It appends to EME.PCH one record for each\n"
     "call EME.PCH does not hold yet (calls compared exactly, in capitals), located at\n"
     "the centre of its locator's square, and prints how many were added, already\n"
     "present and refused; each line that is not a call and a valid locator is named\n"
     "by its number on standard error and never stored. A missing EME.PCH is created\n"
     "with its heading.\n",
     "--tsv and --json cannot be given together; --import takes neither, nor calls.\n"
     "--import is refused while the full-screen book is open in this directory, and\n"
     "nothing is written then. A call asked for that EME.PCH does not hold is said on\n"
     "standard error and makes the exit code 1; the other calls are listed.\n"
     "\n"
     "Examples:\n"
     "  PROGRAM stations QX1AAA QX2BBB\n"
     "  PROGRAM stations --import calls.txt --dry-run\n"},
};

// Replaces each "PROGRAM" in the text by the program's name, from left to right. The text is taken
// by value, so the constant literals of kHelp are copied and only the copy is edited. With
// "lunaplan" as the name, "  PROGRAM next" becomes "  lunaplan next"; a text without the
// placeholder comes back as it was. The match is by exact capitals and does not look at word
// limits, so help prose cannot use that word in capitals for anything else. The name has to be a
// valid C string, not null.
std::string withProgram(std::string text, const char* program) {
  // Kept in one place so that the search and the length cut out below, 7 characters, cannot drift
  // apart.
  const std::string placeholder = "PROGRAM";
  // Both searches ask for the next match at or after a position, and npos ends the loop. The step
  // expression runs after the body has moved the position past the inserted name. When a
  // placeholder ends the text, that position equals the text's length, which find accepts and
  // answers with npos.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at)) {
    // The length given is that of the placeholder, not of the name, so a name of another length
    // moves the rest of the text. Positions beyond this one would be out of date afterwards, which
    // is why the next match is searched for only after the replacement.
    text.replace(at, placeholder.size(), program);
    // Steps over the name just inserted, by its own length: a match at 2 replaced by the 8 letters
    // of "lunaplan" goes on at 10. Without this step a program called "PROGRAM2" would be found
    // again inside its own replacement, at the same position, and the loop would never end while
    // the text grew by one character each time.
    at += std::char_traits<char>::length(program);
  }
  return text;
}

}  // namespace

// Returns the whole help as one string, in the order usage, intro, options, closing text. An empty
// string means that there is no help under this name, so a caller can test for that before
// printing; no error is thrown here for an unknown name.
std::string subcommandHelp(const std::string& subcommand, const char* program) {
  const SubcommandRow* sub = findSubcommand(subcommand);
  // This has to come before the row is used, as sub is dereferenced for the usage lines and for
  // the options. It also means that a prose entry alone is not enough: a name without a row gets
  // no help.
  if (!sub) return "";
  for (const HelpEntry& entry : kHelp) {
    // One side is a std::string, so this compares the characters and not the addresses of the two
    // names. Capitals count: "Next" does not match the entry "next". The first entry that matches
    // is returned, so a second one of the same name would never be reached.
    if (subcommand != entry.subcommand) continue;
    // usageLines is given the program's name directly, so only the prose from kHelp goes through
    // withProgram. The generated options are added as they are: a "PROGRAM" in an option's text
    // would not be replaced here. The options are chosen by the row's command value and not by its
    // name, which ties them to the same row as the usage lines.
    return usageLines(*sub, program, "Usage: ") + "\n" + withProgram(entry.intro, program) + "\n" +
           optionsHelp(sub->command) + "\n" + withProgram(entry.after, program) + "\n";
  }
  // Reached when the subcommand has a row but no entry in kHelp. The result is the same empty
  // string as for an unknown name, so a new subcommand has to be given its prose above as well, or
  // a caller cannot tell it from a mistyped one.
  return "";
}

}  // namespace lunaplan

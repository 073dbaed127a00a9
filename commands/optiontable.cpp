/*
 * Holds the command line's subcommands and options as two tables, and the code that looks rows up,
 * stores an option's value and writes its help. Each option row joins a name, a rule for its
 * value, the CommandLine field it fills and the subcommands that take it. A given option is found
 * with findOption() and handed to storeOption(), which reads the text by the rule's kind and
 * assigns the result to the field. The help is made from the same rule, so most limits are written
 * once. The tables are built on first use and stay unchanged, so pointers to their rows remain
 * valid.
 */
#include "commands/optiontable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "commands/optionvalues.h"
#include "plan/booktimes.h"
#include "plan/chart.h"
#include "sky/skytemperature.h"

namespace lunaplan {

namespace {

using S = Subcommand;
using CL = CommandLine;

// The rows are filled by position: the name, the enumerator, the calls as the usage shows them,
// the fewest and the most calls, the message for too few, the flag the comment on next speaks of,
// and the help. The numbers in the help, such as "at most 182", are plain words and do not follow
// the constants that set the limits.
const SubcommandRow kSubcommandRows[] = {
    // next's call is looked for in the book, where a station need not have a location.
    {"next", S::kNext, "[CALL]", 0, 1, "", false,
     "the schedules due from now (UTC) over the next N days (default 7, at most 182), in date "
     "order, with both stations' Moon elevations (\"-\" when EME.PCH does not know the "
     "station) and those still running; with CALL only that station's"},
    {"windows", S::kWindows, "CALL1 CALL2", 2, 2, "windows needs two calls", true,
     "the times over the next N days (default 3, at most 366) in which the Moon stands at EL "
     "degrees (default 0) or higher at both stations of EME.PCH; --min-a and --min-b set one "
     "station's own minimum, --max-a and --max-b its maximum (default 90). Sampled at least "
     "every MIN minutes (default 5, 1 to 60: the shortest window sure to be found), each edge "
     "exact to the minute, with the highest common elevation"},
    {"calendar", S::kCalendar, "", 0, 0, "", false,
     "the book as an iCalendar file on standard output or into FILE: one event per dated "
     "schedule at its UTC time, as long as a schedule lasts (--len, default 60 minutes, for "
     "next and propose too)"},
    {"moon", S::kMoon, "CALL1 [CALL2]", 1, 2, "moon needs a call", true,
     "the Moon data now (or at --at, UTC) for one or two stations: azimuth, elevation, "
     "distance, range rate, Doppler at --freq MHz, polarisation, the sky temperature, path "
     "loss, degradation, spread and delay, and the Moon's distance from the Sun and the "
     "galactic centre"},
    {"forecast", S::kForecast, "[CALL1 CALL2]", 0, 2, "", true,
     "the coming N days (default 30, at most 366), one line a UTC day: the Moon's declination, "
     "distance term, sky temperature, degradation and Sun distance at 00:00 UTC, for two "
     "stations their minutes of common window, its height and the path's lowest degradation; "
     "the three best days marked"},
    {"propose", S::kPropose, "CALL1 CALL2", 2, 2, "propose needs two calls", true,
     "free slots for a schedule of two stations in the times both see the Moon, clear of both "
     "stations' schedules in the book, with the Moon's data and the path's degradation; --best "
     "the best of them; --add K adds proposal K to the book"},
    {"track", S::kTrack, "CALL [CALL2]", 1, 2, "track needs the own call", true,
     "the rotator on the Moon through rotctld and the radio on its Doppler shift through "
     "rigctld, for CALL of EME.PCH (and CALL2); one line per update"},
    {"chart", S::kChart, "CALL1 CALL2", 2, 2, "chart needs two calls", true,
     "a picture of the period from now (or --from) over N hours (default 24): both stations' "
     "Moon elevation, the common windows and the book's schedules, as text for a terminal, or "
     "as an SVG image with --svg"},
    {"stations", S::kStations, "[CALL...]", 0, kStationsMaxCalls, "", true,
     "the stations of EME.PCH (with calls only those): call, location, Maidenhead locator, "
     "personals and whether EME.HOR holds a horizon mask; --import FILE adds the stations of a "
     "call list (lines CALL,LOCATOR) to EME.PCH"},
};

// The default of --len: one length of a schedule for every subcommand.
constexpr const char* kScheduleLength = "60";
// The default is a text, which cannot be made from the constant, so the build stops when the two
// part ways.
static_assert(kScheduleMinutes == 60, "--len's default is the length of a schedule");
// Guards the "24" written in the row of --hours in the same way.
static_assert(kChartDefaultHours == 24, "--hours's default is a day");

// The long format texts stand apart from the rows to keep the table readable. They belong to
// flags, which have no limits and no default, so optionHelpText() returns them as they are. A
// change to the columns or keys a subcommand writes has to be made here by hand.
const char* const kTsvNext =
    "tab-separated values with a header line, for scripts: start (ISO 8601 UTC, "
    "2026-12-27T21:30Z), running (1 or 0), stat_a, stat_b, freq, pa, pb, el_a, el_b, notes, "
    "moon_up (1 when the Moon is up at both stations, 0 when it is below the horizon at one, - "
    "otherwise)";
const char* const kTsvWindows =
    "tab-separated values with a header line, for scripts: start and end in ISO 8601 UTC "
    "(2026-12-27T21:30Z), minutes, highest, and both stations' azimuths in degrees from north "
    "through east at start and end: az_a_start, az_b_start, az_a_end, az_b_end";
const char* const kJsonNext =
    "an array of objects, one a schedule, with the keys utc, stat_a, stat_b, freq, pa, pb, "
    "notes, el_a, el_b, az_a, az_b (null for a station EME.PCH does not hold), "
    "doppler_a_to_b_hz (Hz; null unless the frequency is a number of MHz or a band name and "
    "both stations are known), distance_loss_db (the distance term from the Earth's centre, dB "
    "over 356,400 km), running (true or false) and moon_up (true, false or null, as in --tsv)";
// "The same keys" points back to the text of --tsv, so the --tsv row of windows has to come before
// its --json row.
const char* const kJsonWindows =
    "an array of objects, one a window, with the same keys: start, end, minutes, highest, "
    "az_a_start, az_b_start, az_a_end, az_b_end";
const char* const kJsonMoon =
    "one object with the keys utc, freq_mhz, stations (call, lat, lon_east, az, el, up, "
    "distance_km, range_rate_m_s, self_doppler_hz, polarisation_deg, sky_temp_k, path_loss_db, "
    "degradation_db, spread_hz, echo_delay_s: of the own echo), pair (null for one call; "
    "doppler_a_to_b_hz, doppler_b_to_a_hz, polarisation_offset_deg, mismatch_loss_db, "
    "path_loss_db, degradation_db, spread_hz, delay_s) and moon (ra, dec, distance_km, "
    "distance_loss_db, sun_separation_deg, galactic_centre_separation_deg); the figures of the "
    "frequency are null without --freq, the sky's also outside the sky map's frequencies";
const char* const kJsonForecast =
    "an array of objects, one a day, with the keys date (YYYY-MM-DD), dec, distance_km, "
    "distance_loss_db, sky_temp_k, degradation_db, sun_separation_deg, window_minutes, "
    "highest, best_degradation_db and best_at (ISO 8601 UTC; the last four null without two "
    "calls, highest and the best ones also on a day without a window)";
const char* const kTsvStations =
    "tab-separated values with a header line, for scripts: call, lat, lon_east (degrees, north "
    "and east positive; empty for a station whose location is not usable), locator, name, "
    "other and horizon (1 or 0)";
const char* const kJsonStations =
    "an array of objects, one a station, with the keys call, lat, lon_east (null for a station "
    "whose location is not usable), locator, personals (the name and the other text) and "
    "horizon (true or false)";
const char* const kJsonPropose =
    "an array of objects with the keys start, end (ISO 8601 UTC), lowest, az_a, az_b, "
    "distance_loss_db, degradation_db, sky_temp_k (null outside the sky map's frequencies), "
    "sun_separation_deg and doppler_hz (null without --freq)";

// The options in the order the usage lines and the help show them.
std::vector<OptionRow> makeOptionRows() {
  // One name may have several rows, each for other subcommands: --step is minutes for windows and
  // degrees for track, and fills a different field in each. A subcommand should appear in only one
  // row of a name, because findOption() stops at the first. The rule's value type must fit the
  // field: whole() needs an int or an optional int, degrees() a double or an optional one. A
  // mismatch compiles, and shows only when the option is used.
  return {
      option("-o", "FILE", file(), &CL::output)
          .takenBy({S::kCalendar})
          .withAlias("--output")
          .withHelp("write the calendar into FILE, in one step (\"-\" is standard output). FILE "
                    "may not be one of the program's own files: SCHED.LPD, INDEX.LPD, "
                    "CHRON.LPD, EME.PCH, EME.BAK or any *.LPD, in any letter case, nor a link "
                    "or another name for one of them; a device or a pipe is written straight "
                    "through"),
      option("--from", "YYYY-MM-DD", date(), &CL::from)
          .takenBy({S::kCalendar})
          .withHelp("only the events from that day on (00:00 UTC)"),
      option("--from", "YYYY-MM-DDTHH:MM", minute(), &CL::from)
          .takenBy({S::kChart})
          .withHelp("the period's first minute (UTC), a real date and time (default now)"),
      option("--hours", "N", whole(1, kChartMaxHours), &CL::hours)
          .takenBy({S::kChart})
          .withDefault("24")
          .withHelp("the hours of the period (168: a week), {limits}"),
      option("--at", "YYYY-MM-DDTHH:MM", minute(), &CL::at)
          .takenBy({S::kMoon})
          .withHelp("the minute (UTC), a real date and time (default now)"),
      option("--rotator", "HOST[:PORT]", address(tracking::kRotatorPort), &CL::rotator)
          .takenBy({S::kTrack})
          .withHelp("the rotator's rotctld; port 4533 when none is given"),
      option("--rig", "HOST[:PORT]", address(tracking::kRigPort), &CL::rig)
          .takenBy({S::kTrack})
          .withHelp("the radio's rigctld; port 4532 when none is given"),
      option("--days", "N", whole(1, kNextMaxDays), &CL::days)
          .takenBy({S::kNext, S::kPropose})
          .withDefault("7")
          .withHelp("the days to look ahead"),
      option("--days", "N", whole(1, kWindowsMaxDays), &CL::days)
          .takenBy({S::kWindows})
          .withDefault("3")
          .withHelp("the days to look ahead"),
      option("--days", "N", whole(1, kCalendarMaxDays), &CL::days)
          .takenBy({S::kCalendar})
          .withHelp("only the events of N days, {limits}, from --from or from today"),
      option("--days", "N", whole(1, kForecastMaxDays), &CL::days)
          .takenBy({S::kForecast})
          .withDefault("30")
          .withHelp("the days"),
      option("--len", "MIN", whole(1, kMinutesPerDay), &CL::lengthMinutes)
          .takenBy({S::kNext})
          .withDefault(kScheduleLength)
          .withHelp(
              "the minutes a schedule lasts, {limits}: one that started less than MIN minutes ago "
              "is listed, marked running"),
      option("--len", "MIN", whole(1, kMinutesPerDay), &CL::lengthMinutes)
          .takenBy({S::kCalendar})
          .withDefault(kScheduleLength)
          .withHelp("the minutes a schedule lasts, {limits}: the length of each event"),
      option("--len", "MIN", whole(1, kMinutesPerDay), &CL::lengthMinutes)
          .takenBy({S::kPropose})
          .withDefault(kScheduleLength)
          .withHelp(
              "the minutes a schedule lasts, {limits}: the length of each slot, and the time each "
              "schedule of the book keeps a slot taken"),
      option("--len", "MIN", whole(1, kMinutesPerDay), &CL::lengthMinutes)
          .takenBy({S::kChart})
          .withDefault(kScheduleLength)
          .withHelp("the minutes a schedule lasts, {limits}: the length of its bar in the SVG"),
      option("--every", "MIN", whole(1, kMinutesPerDay), &CL::everyMinutes)
          .takenBy({S::kPropose})
          .withDefault("30")
          .withHelp("slots start at the minutes of the UTC day that MIN divides (30: on the "
                    "hour and the half hour)"),
      option("--min", "EL", degrees(-90, 90), &CL::minElevation)
          .takenBy({S::kWindows, S::kPropose, S::kChart})
          .withDefault("0")
          .withHelp("the lowest elevation at both stations in degrees, {limits}; it may be "
                    "negative and have up to six decimals (-0.5, 10.25). A station's horizon "
                    "mask in EME.HOR counts where it stands higher"),
      option("--min-a", "EL", degrees(-90, 90), &CL::minElevationA)
          .takenBy({S::kWindows, S::kPropose, S::kChart})
          .withHelp("the first station's own lowest elevation (a dish that cannot look "
                    "lower), {limits}, in place of --min"),
      option("--min-b", "EL", degrees(-90, 90), &CL::minElevationB)
          .takenBy({S::kWindows, S::kPropose, S::kChart})
          .withHelp("the second station's own lowest elevation, {limits}, in place of --min"),
      option("--max-a", "EL", degrees(-90, 90), &CL::maxElevationA)
          .takenBy({S::kWindows, S::kPropose, S::kChart})
          .withDefault("90")
          .withHelp("the first station's highest elevation (a dish that cannot look higher), "
                    "{limits}; one below that station's lowest is refused"),
      option("--max-b", "EL", degrees(-90, 90), &CL::maxElevationB)
          .takenBy({S::kWindows, S::kPropose, S::kChart})
          .withDefault("90")
          .withHelp("the second station's highest elevation, {limits}"),
      option("--step", "MIN", whole(1, 60), &CL::stepMinutes)
          .takenBy({S::kWindows})
          .withDefault("5")
          .withHelp("the minutes between samples: the shortest window, or gap between two, "
                    "that is sure to be found"),
      option("--freq", "MHZ", frequency(), &CL::freq)
          .takenBy({S::kMoon})
          .withHelp("the frequency for the Doppler shifts and the figures of the path, "
                    "{limits}; without it no Doppler in Hz, sky temperature, path loss or "
                    "spread"),
      option("--freq", "MHZ", frequency(), &CL::freq)
          .takenBy({S::kForecast})
          .withDefault("144")
          .withHelp("the frequency of the sky temperature and the degradation, {limits}; the "
                    "sky map has 10 to 94000"),
      option("--freq", "MHZ", frequency(), &CL::freq)
          .takenBy({S::kPropose})
          .withHelp("the frequency of the schedule, {limits}: the Doppler column, the "
                    "degradation (at 144 MHz without it) and the book's field with --add"),
      option("--freq", "MHZ", frequency(), &CL::freq)
          .takenBy({S::kChart})
          .withHelp("the frequency of the path, {limits}: the SVG shows the degradation there "
                    "(the distance term without the sky map) on a second axis, and the Sun's "
                    "noise from two beam widths"),
      option("--svg", "FILE", file(), &CL::svg)
          .takenBy({S::kChart})
          .withHelp("the chart as an SVG image into FILE, in one step (\"-\" is standard "
                    "output), in place of the text; FILE may not be one of the program's own "
                    "files, as for calendar -o"),
      option("--freq", "MHZ", frequency(), &CL::freq)
          .takenBy({S::kTrack})
          .withHelp("the frequency the radio is tuned around (with --rig)"),
      option("--beam", "DEG", degrees(sky::kNarrowestBeamDeg, sky::kWidestBeamDeg), &CL::beamDeg)
          .takenBy({S::kMoon, S::kForecast, S::kPropose, S::kChart})
          .withHelp("the antenna's beam width between its half-power points, degrees, {limits}: "
                    "the sky temperature is taken through it, and the Sun and the galactic "
                    "centre are warned of within two of it. Without it by the frequency: up to "
                    "70 MHz 30, up to 150 MHz 15, up to 250 MHz 10, up to 500 MHz 6, up to 1500 "
                    "MHz 3, up to 3500 MHz 1.5, above 1"),
      option("--trx", "K", kelvin(kLowestReceiverK, kHighestReceiverK), &CL::receiverK)
          .takenBy({S::kMoon, S::kForecast, S::kPropose, S::kChart})
          .withHelp("the receiver's noise temperature in K, {limits} (default 80): the "
                    "degradation counts it beside the sky's"),
      option("--doppler", "", choice({"full", "moon", "echo", "off"}), &CL::doppler)
          .takenBy({S::kTrack})
          .withHelp("how the radio follows the Doppler shift (the modes are above)"),
      option("--step", "DEG", degrees(0, 90), &CL::stepDeg)
          .takenBy({S::kTrack})
          .withDefault("0.5")
          .withHelp("the rotator moves when the Moon has moved more than DEG degrees on the "
                    "sky"),
      option("--min-el", "EL", degrees(-90, 90), &CL::minElevationDeg)
          .takenBy({S::kTrack})
          .withDefault("0")
          .withHelp("below EL the rotator holds where it is, or goes to the park position"),
      option("--park", "AZ,EL", pointing(), &CL::park)
          .takenBy({S::kTrack})
          .withHelp("where the rotator goes once while the Moon is below EL"),
      option("--move-at", "SS", whole(0, 59), &CL::moveAtSecond)
          .takenBy({S::kTrack})
          .withHelp("commands go out only at second SS of each minute"),
      option("--once", "", flag(), &CL::once)
          .takenBy({S::kTrack})
          .withHelp("one update, then the end"),
      option("--duration", "MIN", whole(1, kMaxTrackMinutes), &CL::durationMinutes)
          .takenBy({S::kTrack})
          .withHelp("the minutes to run, {limits} (a week); without it until Ctrl-C or "
                    "SIGTERM"),
      option("--alarm", "MIN", whole(0, kAlarmMaxMinutes), &CL::alarmMinutes)
          .takenBy({S::kCalendar})
          .withHelp("a reminder MIN minutes before each event, {limits} (a week)"),
      option("--name", "TEXT", text("name", kCalendarNameMax), &CL::calendarName)
          .takenBy({S::kCalendar})
          .withDefault("EME schedules")
          .withHelp("the calendar's name"),
      option("--count", "K", whole(1, kProposeMaxCount), &CL::count)
          .takenBy({S::kPropose})
          .withDefault("10")
          .withHelp("the most proposals shown"),
      option("--best", "", flag(), &CL::best)
          .takenBy({S::kPropose})
          .withHelp("the K best slots instead of the first K: in the order of their degradation "
                    "(as shown, to 0.01 dB), then of their lowest elevation (the higher first), "
                    "each one overlapping no better one"),
      option("--tsv", "", flag(), &CL::tsv).takenBy({S::kNext}).withHelp(kTsvNext),
      option("--tsv", "", flag(), &CL::tsv).takenBy({S::kWindows}).withHelp(kTsvWindows),
      option("--json", "", flag(), &CL::json)
          .takenBy({S::kNext})
          .sharingBracketWith("--tsv")
          .withHelp(kJsonNext),
      option("--json", "", flag(), &CL::json)
          .takenBy({S::kWindows})
          .sharingBracketWith("--tsv")
          .withHelp(kJsonWindows),
      option("--json", "", flag(), &CL::json).takenBy({S::kMoon}).withHelp(kJsonMoon),
      option("--json", "", flag(), &CL::json).takenBy({S::kForecast}).withHelp(kJsonForecast),
      option("--json", "", flag(), &CL::json).takenBy({S::kPropose}).withHelp(kJsonPropose),
      option("--tsv", "", flag(), &CL::tsv).takenBy({S::kStations}).withHelp(kTsvStations),
      option("--json", "", flag(), &CL::json)
          .takenBy({S::kStations})
          .sharingBracketWith("--tsv")
          .withHelp(kJsonStations),
      option("--import", "FILE", file(), &CL::importFile)
          .takenBy({S::kStations})
          .withHelp("add the stations of the call list FILE to EME.PCH (below)"),
      option("--dry-run", "", flag(), &CL::dryRun)
          .takenBy({S::kStations})
          .withHelp("with --import: count what would be added, and write nothing"),
      option("--no-horizon", "", flag(), &CL::noHorizon)
          .takenBy({S::kWindows, S::kPropose, S::kForecast, S::kMoon, S::kChart})
          .withHelp("ignore EME.HOR: each station's horizon is its lowest elevation alone"),
      option("--no-horizon", "", flag(), &CL::noHorizon)
          .takenBy({S::kNext, S::kCalendar})
          .withHelp("ignore EME.HOR: the Moon counts as down below 0 degrees alone"),
      option("--no-horizon", "", flag(), &CL::noHorizon)
          .takenBy({S::kTrack})
          .withHelp("ignore EME.HOR: the rotator holds below --min-el alone"),
      option("--add", "K", whole(1, kProposeMaxCount), &CL::addNumber)
          .takenBy({S::kPropose})
          .withHelp("add proposal K, one of those --count asks for, to SCHED.LPD (below)"),
  };
}

using Value = std::variant<bool, int, double, std::string, UtcTime, Frequency,
                           tracking::DaemonAddress, tracking::Pointing>;

// Reads the text by the rule's kind. The type the reader returns decides which alternative of
// Value is filled, and assign() later demands that very type of the field, so changing a reader's
// return type also means changing the fields of its options.
Value readValue(const std::string& option, const ValueRule& rule, const std::string& text) {
  switch (rule.kind) {
    case ValueKind::kFlag:
      // A flag has no value of its own; the text is not looked at.
      return true;
    case ValueKind::kWhole:
      // The rule keeps its bounds as doubles for every kind. An int fits in a double exactly, so
      // casting back loses nothing.
      return wholeValue(option, text, static_cast<int>(rule.lo), static_cast<int>(rule.hi));
    case ValueKind::kDegrees:
      return degreesValue(option, text, rule.lo, rule.hi);
    case ValueKind::kKelvin:
      return kelvinValue(option, text, rule.lo, rule.hi);
    case ValueKind::kFrequency:
      // The rule's bounds are not passed on, so changing them in frequency() does not change what
      // is accepted here.
      return frequencyValue(option, text);
    case ValueKind::kDate:
      // The years in the rule serve the help only; dateValue() is not given them.
      return dateValue(option, text);
    case ValueKind::kMinute:
      return minuteValue(option, text);
    case ValueKind::kText:
      // The upper bound is a length here, not a value.
      return textValue(option, text, rule.what, static_cast<std::size_t>(rule.hi));
    case ValueKind::kFile:
      return fileValue(option, text);
    case ValueKind::kChoice:
      return choiceValue(option, text, rule.choices);
    case ValueKind::kAddress:
      // An address has no range, so the lower bound carries the port to use when the text names
      // none.
      return addressValue(option, text, static_cast<int>(rule.lo));
    case ValueKind::kPointing:
      return pointingValue(option, text);
  }
  // The switch has no default label, so that a compiler can warn of a kind without a case. This
  // line is reached only by a value that is none of the enumerators above.
  throw std::logic_error("an option rule without a kind");
}

// Tells optional fields from plain ones at compile time. Looking for a value_type would not be
// enough, as std::string has one too.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// value into the field, when the field holds the value's type or an optional one of it.
template <class Member, class V>
void assign(Member& member, V&& value, const char* option) {
  using M = std::decay_t<Member>;
  using T = std::decay_t<V>;
  // Types must be equal, with no conversion: an int for a double field is refused, and so is a
  // bool for an int field. storeOption() instantiates this function for every pairing of field and
  // value type, so the pairs that do not fit must still compile, and can only throw when run.
  if constexpr (std::is_same_v<M, T>) {
    member = std::forward<V>(value);
  } else if constexpr (IsOptional<M>::value) {
    // Nested rather than joined to the test above with &&, because M::value_type would then be
    // looked up for an int or a double as well, which does not compile.
    if constexpr (std::is_same_v<typename M::value_type, T>) {
      member = std::forward<V>(value);
    } else {
      // A logic_error, as the cause is a wrong row in the table and not what the user typed.
      throw std::logic_error(std::string("the value of ") + option + " does not fit its field");
    }
  } else {
    throw std::logic_error(std::string("the value of ") + option + " does not fit its field");
  }
}

// Starts with a space, so that callers can append it directly, and is empty for a row without a
// default. The default is only shown: storeOption() does not apply it, so changing the text in a
// row does not change the value a field starts with.
std::string defaultText(const OptionRow& row) {
  if (!row.defaultValue) return "";
  // A text default is quoted because it may hold spaces: (default "EME schedules").
  if (row.value.kind == ValueKind::kText)
    return " (default \"" + std::string(row.defaultValue) + "\")";
  return " (default " + std::string(row.defaultValue) + ")";
}

}  // namespace

// Makes a row with its required parts; the calls chained to it fill in the rest. Until takenBy()
// is called no subcommand takes the row, so neither findOption() nor subcommandOptions() returns
// it.
OptionRow option(const char* name, const char* valueName, ValueRule value, OptionField field) {
  return OptionRow{name, valueName, std::move(value), field, {}};
}

// Replaces the list, so all the subcommands of a row go into one call. Like the other setters it
// returns the row itself, which lets the calls be chained in any order.
OptionRow& OptionRow::takenBy(std::initializer_list<Subcommand> commands) {
  subcommands = commands;
  return *this;
}

// Only the pointer is kept, so the text must live as long as the table; the rows use literals and
// a constant.
OptionRow& OptionRow::withDefault(const char* text) {
  defaultValue = text;
  return *this;
}

// The words may hold {limits} once, where the limits and the default are to stand; a second mark
// would be left in the help as it is.
OptionRow& OptionRow::withHelp(const char* words) {
  help = words;
  return *this;
}

// findOption() accepts either name, but storeOption() passes on the main one: a bad value after
// --output is reported under -o.
OptionRow& OptionRow::withAlias(const char* other) {
  alias = other;
  return *this;
}

// Only the name is kept and it is not checked against the table, so it must be spelled as in the
// other option's row.
OptionRow& OptionRow::sharingBracketWith(const char* other) {
  alternativeTo = other;
  return *this;
}

// Relies on a ValueRule made without arguments being of the kind kFlag.
ValueRule flag() {
  return ValueRule{};
}
// The cast is spelled out because braces do not allow an int variable to narrow to a double.
ValueRule whole(int lo, int hi) {
  return ValueRule{ValueKind::kWhole, static_cast<double>(lo), static_cast<double>(hi), {}, ""};
}
ValueRule degrees(double lo, double hi) {
  return ValueRule{ValueKind::kDegrees, lo, hi, {}, ""};
}
ValueRule kelvin(double lo, double hi) {
  return ValueRule{ValueKind::kKelvin, lo, hi, {}, ""};
}
// limitsText() describes this kind in fixed words, so the maximum given here does not reach the
// help.
ValueRule frequency() {
  return ValueRule{ValueKind::kFrequency, 0, kMaxFreqMhz, {}, ""};
}
// limitsText() prints these two years as the limits, "1901 to 2099".
ValueRule date() {
  return ValueRule{ValueKind::kDate, 1901, 2099, {}, ""};
}
ValueRule minute() {
  return ValueRule{ValueKind::kMinute, 0, 0, {}, ""};
}
// maxBytes limits the length in bytes, so a letter that takes two bytes in UTF-8 counts twice. The
// lower bound of 1 is not handed to textValue().
ValueRule text(const char* what, std::size_t maxBytes) {
  return ValueRule{ValueKind::kText, 1, static_cast<double>(maxBytes), {}, what};
}
ValueRule file() {
  return ValueRule{ValueKind::kFile, 0, 0, {}, ""};
}
// The order of the words is the order in which valueLabel() shows them.
ValueRule choice(std::initializer_list<std::string> words) {
  return ValueRule{ValueKind::kChoice, 0, 0, words, ""};
}
// The port goes into the lower bound, where readValue() takes it from. The help does not print it,
// so the rows of --rotator and --rig name their ports in words.
ValueRule address(int defaultPort) {
  return ValueRule{ValueKind::kAddress, static_cast<double>(defaultPort), 0, {}, ""};
}
ValueRule pointing() {
  return ValueRule{ValueKind::kPointing, 0, 0, {}, ""};
}

// Built at the first call, which C++ makes thread-safe for a local static, and not changed
// afterwards. The row pointers given out by the functions below depend on that: a vector that grew
// would move its rows.
const std::vector<OptionRow>& optionRows() {
  static const std::vector<OptionRow> rows = makeOptionRows();
  return rows;
}

const std::vector<SubcommandRow>& subcommandRows() {
  static const std::vector<SubcommandRow> rows(std::begin(kSubcommandRows),
                                               std::end(kSubcommandRows));
  return rows;
}

// The name must match in full and in letter case. Returns null for an unknown name, so callers
// have to test the result.
const SubcommandRow* findSubcommand(const std::string& name) {
  for (const SubcommandRow& s : subcommandRows()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// Searches only the rows of this subcommand, which is how --days gets the limits of windows or of
// forecast. Null means that the subcommand does not take the option, even if another one does.
const OptionRow* findOption(Subcommand command, const std::string& name) {
  for (const OptionRow* row : subcommandOptions(command)) {
    if (name == row->name || (row->alias && name == row->alias)) return row;
  }
  return nullptr;
}

// Keeps the order of the table, so moving a row there moves it in whatever is printed from this
// list. The pointers refer to the shared table and are not to be freed.
std::vector<const OptionRow*> subcommandOptions(Subcommand command) {
  std::vector<const OptionRow*> out;
  for (const OptionRow& row : optionRows()) {
    if (std::find(row.subcommands.begin(), row.subcommands.end(), command) !=
        row.subcommands.end()) {
      out.push_back(&row);
    }
  }
  return out;
}

void storeOption(CommandLine& cl, const OptionRow& row, const std::string& text) {
  // The whole value is read before the field is touched, so cl stays as it was if the reader
  // throws. An option given twice simply overwrites the first value.
  Value value = readValue(row.name, row.value, text);
  // Two choices are open at run time, the field's type and the value's. The outer visit settles
  // the first and the inner one the second, so assign() sees two concrete types. The value is
  // moved from and must not be used after this.
  std::visit(
      [&](auto field) {
        std::visit([&](auto&& v) { assign(cl.*field, std::move(v), row.name); }, std::move(value));
      },
      row.field);
}

// The limits in words, for the help. Kinds without limits to show, such as flags, files, choices
// and addresses, give an empty text, which optionHelpText() takes as a sign to leave out the
// comma.
std::string limitsText(const OptionRow& row) {
  const ValueRule& v = row.value;
  // Starts as an empty string, because the default branch leaves it unwritten.
  char buf[96] = "";
  switch (v.kind) {
    case ValueKind::kWhole:
    case ValueKind::kDegrees:
    case ValueKind::kKelvin:
    case ValueKind::kDate:
      // %g drops needless zeros, so bounds of 1 and 60 print as "1 to 60" and not "1.000000 to
      // 60.000000". It keeps six significant digits: a bound of a million or more would appear
      // with an exponent.
      std::snprintf(buf, sizeof buf, "%g to %g", v.lo, v.hi);
      break;
    case ValueKind::kFrequency:
      // Fixed words, which have to be changed together with kMaxFreqMhz and with what
      // frequencyValue() accepts.
      return "above 0 and up to 300000, with up to six decimals";
    case ValueKind::kText:
      // Without the cast, to_string() would print the double with six decimals.
      return "up to " + std::to_string(static_cast<long>(v.hi)) + " characters";
    case ValueKind::kPointing:
      return "azimuth 0 to 360, elevation 0 to 180";
    default:
      break;
  }
  return buf;
}

std::string valueLabel(const OptionRow& row) {
  // Only a choice without a name of its own gets a label made from its words. A flag has an empty
  // name as well, and keeps it.
  if (*row.valueName || row.value.kind != ValueKind::kChoice) return row.valueName;
  std::string out;
  // The bar goes before each word but the first: --doppler gives "full|moon|echo|off".
  for (const std::string& c : row.value.choices) out += (out.empty() ? "" : "|") + c;
  return out;
}

std::string optionHelpText(const OptionRow& row) {
  std::string help = row.help;
  std::string limits = limitsText(row);
  // The default always follows the limits directly, wherever the pair ends up in the sentence.
  std::string both = limits + defaultText(row);
  const std::string mark = "{limits}";
  std::size_t at = help.find(mark);
  // For --min the mark becomes "-90 to 90 (default 0)" and the sentence goes on behind it. If a
  // row has the mark but its kind has no limits, only the default takes its place.
  if (at != std::string::npos) return help.replace(at, mark.size(), both);
  // Without the mark the limits close the sentence: the help of --days for windows ends in its
  // range and "(default 3)".
  if (!limits.empty()) return help + ", " + both;
  // No limits and no mark: the help of --at comes out unchanged, as it has no default either.
  return help + defaultText(row);
}

}  // namespace lunaplan

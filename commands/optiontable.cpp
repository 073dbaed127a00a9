#include "commands/optiontable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "commands/optionvalues.h"

namespace lunaplan {

namespace {

using S = Subcommand;
using CL = CommandLine;

const SubcommandRow kSubcommandRows[] = {
    // next's call is looked for in the book, where a station need not have a location.
    {"next", S::kNext, "[CALL]", 0, 1, "", false},
    {"windows", S::kWindows, "CALL1 CALL2", 2, 2, "windows needs two calls", true},
    {"calendar", S::kCalendar, "", 0, 0, "", false},
    {"moon", S::kMoon, "CALL1 [CALL2]", 1, 2, "moon needs a call", true},
    {"forecast", S::kForecast, "[CALL1 CALL2]", 0, 2, "", true},
    {"propose", S::kPropose, "CALL1 CALL2", 2, 2, "propose needs two calls", true},
    {"track", S::kTrack, "CALL [CALL2]", 1, 2, "track needs the own call", true},
};

const char* const kTsvNext =
    "tab-separated values with a header line, for scripts: start (ISO 8601 UTC, "
    "2026-12-27T21:30Z), running (1 or 0), stat_a, stat_b, freq, pa, pb, el_a, el_b, notes";
const char* const kTsvWindows =
    "tab-separated values with a header line, for scripts: start and end in ISO 8601 UTC "
    "(2026-12-27T21:30Z), minutes, highest, and both stations' azimuths in degrees from north "
    "through east at start and end: az_a_start, az_b_start, az_a_end, az_b_end";
const char* const kJsonNext =
    "an array of objects, one a schedule, with the keys utc, stat_a, stat_b, freq, pa, pb, "
    "notes, el_a, el_b, az_a, az_b (null for a station EME.PCH does not hold), "
    "doppler_a_to_b_hz (Hz; null unless the frequency is a number of MHz and both stations are "
    "known), path_loss_db (against perigee) and running (true or false)";
const char* const kJsonWindows =
    "an array of objects, one a window, with the same keys: start, end, minutes, highest, "
    "az_a_start, az_b_start, az_a_end, az_b_end";
const char* const kJsonMoon =
    "one object with the keys utc, freq_mhz, stations (call, lat, lon_east, az, el, "
    "distance_km, range_rate_m_s, self_doppler_hz, polarisation_deg), pair (null for one call; "
    "doppler_a_to_b_hz, doppler_b_to_a_hz, polarisation_offset_deg, mismatch_loss_db) and moon "
    "(ra, dec, distance_km, path_loss_db, sun_separation_deg, galactic_centre_separation_deg)";
const char* const kJsonForecast =
    "an array of objects, one a day, with the keys date (YYYY-MM-DD), dec, distance_km, "
    "path_loss_db, sun_separation_deg, window_minutes and highest (both null without two "
    "calls)";
const char* const kJsonPropose =
    "an array of objects with the keys start, end (ISO 8601 UTC), lowest, az_a, az_b, "
    "path_loss_db, sun_separation_deg and doppler_hz (null without --freq)";

// The options in the order the usage lines and the help show them.
std::vector<OptionRow> makeOptionRows() {
  return {
      {"-o",
       "FILE",
       file(),
       &CL::output,
       {S::kCalendar},
       nullptr,
       "write the calendar into FILE, in one step (\"-\" is standard output). FILE may not be "
       "one of the program's own files: SCHED.LPD, INDEX.LPD, CHRON.LPD, EME.PCH, EME.BAK or "
       "any *.LPD, in any letter case, nor a link or another name for one of them",
       "--output"},
      {"--from",
       "YYYY-MM-DD",
       date(),
       &CL::from,
       {S::kCalendar},
       nullptr,
       "only the events from that day on (00:00 UTC)"},
      {"--at",
       "YYYY-MM-DDTHH:MM",
       minute(),
       &CL::at,
       {S::kMoon},
       nullptr,
       "the minute (UTC), a real date and time (default now)"},
      {"--rotator",
       "HOST[:PORT]",
       address(tracking::kRotatorPort),
       &CL::rotator,
       {S::kTrack},
       nullptr,
       "the rotator's rotctld; port 4533 when none is given"},
      {"--rig",
       "HOST[:PORT]",
       address(tracking::kRigPort),
       &CL::rig,
       {S::kTrack},
       nullptr,
       "the radio's rigctld; port 4532 when none is given"},
      {"--days",
       "N",
       whole(1, kNextMaxDays),
       &CL::days,
       {S::kNext, S::kPropose},
       "7",
       "the days to look ahead"},
      {"--days",
       "N",
       whole(1, kWindowsMaxDays),
       &CL::days,
       {S::kWindows},
       "3",
       "the days to look ahead"},
      {"--days",
       "N",
       whole(1, kCalendarMaxDays),
       &CL::days,
       {S::kCalendar},
       nullptr,
       "only the events of N days, {limits}, from --from or from today"},
      {"--days", "N", whole(1, kForecastMaxDays), &CL::days, {S::kForecast}, "30", "the days"},
      {"--len",
       "MIN",
       whole(1, kMinutesPerDay),
       &CL::lengthMinutes,
       {S::kPropose},
       "60",
       "the minutes of a slot, and of each schedule of the book"},
      {"--every",
       "MIN",
       whole(1, kMinutesPerDay),
       &CL::everyMinutes,
       {S::kPropose},
       "30",
       "slots start at the minutes of the UTC day that MIN divides (30: on the hour and the "
       "half hour)"},
      {"--min",
       "EL",
       degrees(-90, 90),
       &CL::minElevation,
       {S::kWindows, S::kPropose},
       "0",
       "the lowest elevation at both stations in degrees, {limits}; it may be negative and "
       "have up to six decimals (-0.5, 10.25)"},
      {"--min-a",
       "EL",
       degrees(-90, 90),
       &CL::minElevationA,
       {S::kWindows, S::kPropose},
       nullptr,
       "the first station's own lowest elevation (a horizon that stands higher), {limits}, in "
       "place of --min"},
      {"--min-b",
       "EL",
       degrees(-90, 90),
       &CL::minElevationB,
       {S::kWindows, S::kPropose},
       nullptr,
       "the second station's own lowest elevation, in place of --min"},
      {"--max-a",
       "EL",
       degrees(-90, 90),
       &CL::maxElevationA,
       {S::kWindows, S::kPropose},
       "90",
       "the first station's highest elevation (a dish that cannot look higher), {limits}; one "
       "below that station's lowest is refused"},
      {"--max-b",
       "EL",
       degrees(-90, 90),
       &CL::maxElevationB,
       {S::kWindows, S::kPropose},
       "90",
       "the second station's highest elevation, {limits}"},
      {"--step",
       "MIN",
       whole(1, 60),
       &CL::stepMinutes,
       {S::kWindows},
       "5",
       "the minutes between samples: the shortest window, or gap between two, that is sure to "
       "be found"},
      {"--freq",
       "MHZ",
       frequency(),
       &CL::freq,
       {S::kMoon},
       nullptr,
       "the frequency for the Doppler shifts, {limits}; without it no Doppler in Hz"},
      {"--freq",
       "MHZ",
       frequency(),
       &CL::freq,
       {S::kPropose},
       nullptr,
       "the frequency of the schedule: the Doppler column, and the book's field with --add"},
      {"--freq",
       "MHZ",
       frequency(),
       &CL::freq,
       {S::kTrack},
       nullptr,
       "the frequency the radio is tuned around (with --rig)"},
      {"--doppler",
       "",
       choice({"full", "echo", "off"}),
       &CL::doppler,
       {S::kTrack},
       nullptr,
       "full (the default with CALL2): receive so that CALL hears CALL2 on MHZ and transmit so "
       "that CALL2 hears MHZ; echo (the default without): receive where the own echoes come "
       "back and transmit on MHZ; off: MHZ alone"},
      {"--step",
       "DEG",
       degrees(0, 90),
       &CL::stepDeg,
       {S::kTrack},
       "0.5",
       "the rotator moves when the Moon has moved more than DEG degrees on the sky"},
      {"--min-el",
       "EL",
       degrees(-90, 90),
       &CL::minElevationDeg,
       {S::kTrack},
       "0",
       "below EL the rotator holds where it is, or goes to the park position"},
      {"--park",
       "AZ,EL",
       pointing(),
       &CL::park,
       {S::kTrack},
       nullptr,
       "where the rotator goes once while the Moon is below EL"},
      {"--move-at",
       "SS",
       whole(0, 59),
       &CL::moveAtSecond,
       {S::kTrack},
       nullptr,
       "commands go out only at second SS of each minute"},
      {"--once",
       "",
       flag(),
       &CL::once,
       {S::kTrack},
       nullptr,
       "one update, then the end (exit 0 done, 1 a daemon failed)"},
      {"--duration",
       "MIN",
       whole(1, kMaxTrackMinutes),
       &CL::durationMinutes,
       {S::kTrack},
       nullptr,
       "the minutes to run, {limits} (a week); without it until Ctrl-C or SIGTERM"},
      {"--alarm",
       "MIN",
       whole(0, kAlarmMaxMinutes),
       &CL::alarmMinutes,
       {S::kCalendar},
       nullptr,
       "a reminder MIN minutes before each event, {limits} (a week)"},
      {"--name",
       "TEXT",
       text("name", kCalendarNameMax),
       &CL::calendarName,
       {S::kCalendar},
       "EME schedules",
       "the calendar's name"},
      {"--count",
       "K",
       whole(1, kProposeMaxCount),
       &CL::count,
       {S::kPropose},
       "10",
       "the most proposals shown"},
      {"--tsv", "", flag(), &CL::tsv, {S::kNext}, nullptr, kTsvNext},
      {"--tsv", "", flag(), &CL::tsv, {S::kWindows}, nullptr, kTsvWindows},
      {"--json", "", flag(), &CL::json, {S::kNext}, nullptr, kJsonNext, nullptr, "--tsv"},
      {"--json", "", flag(), &CL::json, {S::kWindows}, nullptr, kJsonWindows, nullptr, "--tsv"},
      {"--json", "", flag(), &CL::json, {S::kMoon}, nullptr, kJsonMoon},
      {"--json", "", flag(), &CL::json, {S::kForecast}, nullptr, kJsonForecast},
      {"--json", "", flag(), &CL::json, {S::kPropose}, nullptr, kJsonPropose},
      {"--add",
       "K",
       whole(1, kProposeMaxCount),
       &CL::addNumber,
       {S::kPropose},
       nullptr,
       "add proposal K, one of those --count asks for, to SCHED.LPD (below)"},
  };
}

using Value = std::variant<bool, int, double, std::string, UtcTime, Frequency,
                           tracking::DaemonAddress, tracking::Pointing>;

Value readValue(const std::string& option, const ValueRule& rule, const std::string& text) {
  switch (rule.kind) {
    case ValueKind::kFlag:
      return true;
    case ValueKind::kWhole:
      return wholeValue(option, text, static_cast<int>(rule.lo), static_cast<int>(rule.hi));
    case ValueKind::kDegrees:
      return degreesValue(option, text, rule.lo, rule.hi);
    case ValueKind::kFrequency:
      return frequencyValue(option, text);
    case ValueKind::kDate:
      return dateValue(option, text);
    case ValueKind::kMinute:
      return minuteValue(option, text);
    case ValueKind::kText:
      return textValue(option, text, rule.what, static_cast<std::size_t>(rule.hi));
    case ValueKind::kFile:
      return fileValue(option, text);
    case ValueKind::kChoice:
      return choiceValue(option, text, rule.choices);
    case ValueKind::kAddress:
      return addressValue(option, text, static_cast<int>(rule.lo));
    case ValueKind::kPointing:
      return pointingValue(option, text);
  }
  throw std::logic_error("an option rule without a kind");
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// value into the field, when the field holds the value's type or an optional one of it.
template <class Member, class V>
void assign(Member& member, V&& value, const char* option) {
  using M = std::decay_t<Member>;
  using T = std::decay_t<V>;
  if constexpr (std::is_same_v<M, T>) {
    member = std::forward<V>(value);
  } else if constexpr (IsOptional<M>::value) {
    if constexpr (std::is_same_v<typename M::value_type, T>) {
      member = std::forward<V>(value);
    } else {
      throw std::logic_error(std::string("the value of ") + option + " does not fit its field");
    }
  } else {
    throw std::logic_error(std::string("the value of ") + option + " does not fit its field");
  }
}

std::string defaultText(const OptionRow& row) {
  if (!row.defaultValue) return "";
  if (row.value.kind == ValueKind::kText)
    return " (default \"" + std::string(row.defaultValue) + "\")";
  return " (default " + std::string(row.defaultValue) + ")";
}

}  // namespace

ValueRule flag() {
  return ValueRule{};
}
ValueRule whole(int lo, int hi) {
  return ValueRule{ValueKind::kWhole, static_cast<double>(lo), static_cast<double>(hi), {}, ""};
}
ValueRule degrees(double lo, double hi) {
  return ValueRule{ValueKind::kDegrees, lo, hi, {}, ""};
}
ValueRule frequency() {
  return ValueRule{ValueKind::kFrequency, 0, kMaxFreqMhz, {}, ""};
}
ValueRule date() {
  return ValueRule{ValueKind::kDate, 1901, 2099, {}, ""};
}
ValueRule minute() {
  return ValueRule{ValueKind::kMinute, 0, 0, {}, ""};
}
ValueRule text(const char* what, std::size_t maxBytes) {
  return ValueRule{ValueKind::kText, 1, static_cast<double>(maxBytes), {}, what};
}
ValueRule file() {
  return ValueRule{ValueKind::kFile, 0, 0, {}, ""};
}
ValueRule choice(std::initializer_list<std::string> words) {
  return ValueRule{ValueKind::kChoice, 0, 0, words, ""};
}
ValueRule address(int defaultPort) {
  return ValueRule{ValueKind::kAddress, static_cast<double>(defaultPort), 0, {}, ""};
}
ValueRule pointing() {
  return ValueRule{ValueKind::kPointing, 0, 0, {}, ""};
}

const std::vector<OptionRow>& optionRows() {
  static const std::vector<OptionRow> rows = makeOptionRows();
  return rows;
}

const std::vector<SubcommandRow>& subcommandRows() {
  static const std::vector<SubcommandRow> rows(std::begin(kSubcommandRows),
                                               std::end(kSubcommandRows));
  return rows;
}

const SubcommandRow* findSubcommand(const std::string& name) {
  for (const SubcommandRow& s : subcommandRows()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

const OptionRow* findOption(Subcommand command, const std::string& name) {
  for (const OptionRow* row : subcommandOptions(command)) {
    if (name == row->name || (row->alias && name == row->alias)) return row;
  }
  return nullptr;
}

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
  Value value = readValue(row.name, row.value, text);
  std::visit(
      [&](auto field) {
        std::visit([&](auto&& v) { assign(cl.*field, std::move(v), row.name); }, std::move(value));
      },
      row.field);
}

std::string limitsText(const OptionRow& row) {
  const ValueRule& v = row.value;
  char buf[96] = "";
  switch (v.kind) {
    case ValueKind::kWhole:
    case ValueKind::kDegrees:
    case ValueKind::kDate:
      std::snprintf(buf, sizeof buf, "%g to %g", v.lo, v.hi);
      break;
    case ValueKind::kFrequency:
      return "above 0 and up to 300000, with up to six decimals";
    case ValueKind::kText:
      return "up to " + std::to_string(static_cast<long>(v.hi)) + " characters";
    case ValueKind::kPointing:
      return "azimuth 0 to 360, elevation 0 to 180";
    default:
      break;
  }
  return buf;
}

std::string valueLabel(const OptionRow& row) {
  if (*row.valueName || row.value.kind != ValueKind::kChoice) return row.valueName;
  std::string out;
  for (const std::string& c : row.value.choices) out += (out.empty() ? "" : "|") + c;
  return out;
}

std::string optionHelpText(const OptionRow& row) {
  std::string help = row.help;
  std::string limits = limitsText(row);
  std::string both = limits + defaultText(row);
  const std::string mark = "{limits}";
  std::size_t at = help.find(mark);
  if (at != std::string::npos) return help.replace(at, mark.size(), both);
  if (!limits.empty()) return help + ", " + both;
  return help + defaultText(row);
}

}  // namespace lunaplan

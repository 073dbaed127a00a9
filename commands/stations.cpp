/*
 * Lists the stations of the data directory as text, tab-separated values or JSON, or adds the
 * stations of a list file to it. A listing chooses stations, fetches their horizon masks and
 * passes rows to one of three formatters, gathering notes on the way. An import takes the lock,
 * reads, plans and appends, in that order. Trouble with a single station or line goes to the error
 * text beside the output, while a listing without EME.PCH or an import file that cannot be read
 * ends in a data error.
 */
#include "commands/stations.h"

#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "commands/arguments.h"
#include "commands/booklock.h"
#include "commands/columns.h"
#include "commands/errors.h"
#include "commands/json.h"
#include "numbers/fixedtext.h"
#include "stations/locator.h"
#include "stations/stationimport.h"
#include "stations/stationlist.h"

namespace lunaplan {

namespace {

// A row of the listing: the station and what EME.HOR says of it.
struct Row {
  // Not owned: points into the station list that listing holds, which must outlive the rows.
  const ListedStation* station;
  // True only for a mask that can be used. A station without a mask has false and no problem text,
  // one with a bad mask has false and the reason.
  bool horizon = false;
  std::string horizonProblem = {};
};

std::string hemisphere(double value, char positive, char negative) {
  // The sign becomes the letter: -12.5 with N and S gives "12.50 S". Zero takes the positive
  // letter.
  return fixedText(std::fabs(value), 2) + " " + (value < 0 ? negative : positive);
}

std::optional<double> latitudeOf(const ListedStation& s) {
  return s.where ? std::optional<double>(s.where->latitude) : std::nullopt;
}

std::optional<double> eastLongitudeOf(const ListedStation& s) {
  if (!s.where) return std::nullopt;
  // Turns west positive into east positive. Zero is set apart because its negation is -0.0, which
  // could be printed with a minus sign.
  return s.where->westLongitude == 0 ? 0.0 : -s.where->westLongitude;
}

std::string locatorOf(const ListedStation& s) {
  // Both values exist whenever the location does, so the one test covers the two dereferences.
  return s.where ? maidenheadLocator(*latitudeOf(s), *eastLongitudeOf(s)) : "";
}

std::string textListing(const std::vector<Row>& rows) {
  Columns table;
  table.header = {"Call", "Latitude", "Longitude", "Locator", "Horizon", "Name", "Other"};
  table.rightAligned = {false, true, true};
  for (const Row& r : rows) {
    const ListedStation& s = *r.station;
    // Text readers see three states: "mask" for a usable one, "flat" for none, "bad" for one with
    // a problem.
    const std::string mask = r.horizon ? "mask" : r.horizonProblem.empty() ? "flat" : "bad";
    if (s.where) {
      table.rows.push_back({s.call, hemisphere(s.where->latitude, 'N', 'S'),
                            hemisphere(s.where->westLongitude, 'W', 'E'), locatorOf(s), mask,
                            s.personals.name, s.personals.other});
    } else {
      // The row keeps all seven cells, so that the mask, name and other text stay under their
      // headers.
      table.rows.push_back(
          {s.call, "not usable", "", "", mask, s.personals.name, s.personals.other});
    }
  }
  return table.aligned();
}

std::string tsvListing(const std::vector<Row>& rows) {
  Columns table;
  table.header = {"call", "lat", "lon_east", "locator", "name", "other", "horizon"};
  for (const Row& r : rows) {
    const ListedStation& s = *r.station;
    // A missing coordinate becomes an empty field, which keeps the later columns in place.
    auto number = [](const std::optional<double>& v) { return v ? fixedText(*v, 4) : ""; };
    // A bad mask gives 0 just as a missing one does; the reason stands only in the error text.
    table.rows.push_back({s.call, number(latitudeOf(s)), number(eastLongitudeOf(s)), locatorOf(s),
                          s.personals.name, s.personals.other, r.horizon ? "1" : "0"});
  }
  return table.tabSeparated();
}

std::string jsonListing(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) {
    const ListedStation& s = *r.station;
    // The array is put together by hand and added raw, so each string has to go through jsonString
    // here.
    const std::string personals =
        "[" + jsonString(s.personals.name) + ", " + jsonString(s.personals.other) + "]";
    JsonObject o;
    o.text("call", s.call)
        .number("lat", latitudeOf(s), 4)
        .number("lon_east", eastLongitudeOf(s), 4);
    // Without a location the member is null; locatorOf would give an empty string.
    if (s.where) {
      o.text("locator", locatorOf(s));
    } else {
      o.null("locator");
    }
    o.raw("personals", personals).raw("horizon", r.horizon ? "true" : "false");
    out.push_back(o.str());
  }
  return jsonArray(out);
}

CommandResult listing(const CommandLine& cl, const CommandEnv& env) {
  const StationList list = listStations(*env.dir);
  if (!list.found) throw dataError("no EME.PCH in this directory");
  CommandResult result;
  std::vector<const ListedStation*> chosen;
  if (cl.calls.empty()) {
    for (const ListedStation& s : list.stations) chosen.push_back(&s);
  } else {
    std::unordered_map<std::string, const ListedStation*> byCall;
    // Should a call occur twice, emplace keeps the first station.
    for (const ListedStation& s : list.stations) byCall.emplace(s.call, &s);
    // The order of the command line is kept, and a call given twice is listed twice.
    for (const std::string& given : cl.calls) {
      const std::string call = callArgument(given);
      const auto found = byCall.find(call);
      if (found != byCall.end()) {
        chosen.push_back(found->second);
      } else {
        // An unknown call does not stop the listing: the other stations are still shown, and the
        // exit code tells of the failure.
        result.code = kDataExit;
        result.err +=
            std::string(env.program) + ": unknown call " + plainLine(call) + ": not in EME.PCH\n";
      }
    }
  }
  // The masks of the chosen calls are fetched in one go, not station by station. Without a horizon
  // lookup no row gets a mask.
  std::set<std::string> calls;
  for (const ListedStation* s : chosen) calls.insert(s->call);
  const HorizonFile horizons = env.horizons ? env.horizons(calls) : HorizonFile{};
  std::vector<Row> rows;
  std::string notes;
  for (const ListedStation* s : chosen) {
    Row r{s};
    const auto h = horizons.stations.find(s->call);
    if (h != horizons.stations.end()) {
      r.horizon = h->second.problem.empty();
      r.horizonProblem = h->second.problem;
    }
    if (!s->where) {
      notes += std::string(env.program) + ": " + plainLine(s->call) +
               " not usable: " + plainLine(s->problem) + "\n";
    }
    if (!r.horizonProblem.empty()) {
      notes += std::string(env.program) + ": the horizon mask of " + plainLine(s->call) +
               " cannot be used: " + plainLine(r.horizonProblem) + "\n";
    }
    rows.push_back(r);
  }
  result.out = cl.json ? jsonListing(rows) : cl.tsv ? tsvListing(rows) : textListing(rows);
  // Puts the notes on listed stations ahead of the lines on unknown calls, though those were found
  // first.
  result.err = notes + result.err;
  return result;
}

CommandResult import(const CommandLine& cl, const CommandEnv& env) {
  // For messages only; the file is opened by the name as it was given.
  const std::string shown = plainLine(cl.importFile);
  DirLock lock;
  // Taken before EME.PCH is read, so that the check for calls already present and the append fall
  // under one lock. A dry run writes nothing and takes none.
  if (!cl.dryRun) lockBook(lock, *env.dir, "nothing added");
  TextReader list;
  std::string error;
  const int code = TextReader::openFile(cl.importFile, list, error, env.dir->sys());
  if (code != iocode::kOk) throw dataError("cannot read " + shown + ": " + error);
  // Unlike in listing, a missing EME.PCH is not refused here: the import then starts with no calls
  // held.
  const StationList held = listStations(*env.dir);
  std::unordered_set<std::string> calls;
  calls.reserve(2 * held.stations.size());
  for (const ListedStation& s : held.stations) calls.insert(s.call);
  StationImport plan;
  // The list is still being read while the plan is made, so a read error can come after a
  // successful open. Nothing has been written by then.
  try {
    plan = planStationImport(list, std::move(calls));
  } catch (const IoError& e) {
    throw dataError("cannot read " + shown + ": " + e.detail + "; nothing added");
  }
  // With no new station the append is left out, and EME.PCH is not touched.
  if (!cl.dryRun && !plan.added.empty()) {
    try {
      appendStations(*env.dir, plan.added);
    } catch (const FileChanged& e) {
      throw dataError(e.file + " was changed by another program while it was read; nothing added");
    }
  }
  CommandResult result;
  // Refused lines are told after the append. They neither undo the stations added nor change the
  // exit code.
  for (const StationImport::Refusal& r : plan.refused) {
    result.err += std::string(env.program) + ": " + shown + " line " + std::to_string(r.line) +
                  ": " + plainLine(r.problem) + "\n";
  }
  auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // For example "list.txt: 1 station added to EME.PCH, 3 already present, 2 lines refused".
  result.out = shown + ": " + count(plan.added.size(), "station", "stations") +
               (cl.dryRun ? " to add to EME.PCH, " : " added to EME.PCH, ") +
               std::to_string(plan.present) + " already present, " +
               count(plan.refused.size(), "line", "lines") + " refused" +
               (cl.dryRun ? " (dry run: nothing written)" : "") + "\n";
  return result;
}

}  // namespace

CommandResult stationsCommand(const CommandLine& cl, const CommandEnv& env) {
  // Both branches dereference the directory without a test of their own, so a null one is turned
  // away here.
  if (!env.dir) throw dataError("no data directory");
  return cl.importFile.empty() ? listing(cl, env) : import(cl, env);
}

}  // namespace lunaplan

#include "commands/windows.h"

#include <cstdio>

#include "commands/columns.h"
#include "commands/errors.h"
#include "moon/numeric.h"

namespace lunaplan {

namespace {

std::string minutesText(UtcMinute minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return buf;
}

std::string degreesText(double degrees) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", degrees);
  return buf;
}

const StationPosition& positionOf(const std::optional<StationPosition>& at,
                                  const std::string& call) {
  if (!at) throw dataError("unknown call " + call + ": no location in EME.PCH");
  return *at;
}

}  // namespace

template <class P>
std::string windowsListing(const std::string& call1, const std::string& call2,
                           const WindowSearch& search, const StationLookup& stations, bool tsv) {
  StationPositions known;
  if (stations) known = stations({call1, call2});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  StationPair where = known.pair ? known.pair(call1, call2) : StationPair{};
  const StationPosition& a = positionOf(where.a, call1);
  const StationPosition& b = positionOf(where.b, call2);
  std::vector<MoonWindow> windows = findMoonWindows<P>(a, b, search);

  Columns table;
  if (tsv) {
    table.header = {"start", "end", "minutes", "highest"};
  } else {
    table.header = {"Start (UTC)", "End", "Length", "Highest"};
    table.rightAligned = {false, false, true, true};
  }
  for (const MoonWindow& w : windows) {
    UtcTime s = fromUtcMinute(w.start), e = fromUtcMinute(w.end);
    if (tsv) {
      table.rows.push_back({isoDate(s) + "T" + clockTime(s) + "Z",
                            isoDate(e) + "T" + clockTime(e) + "Z", std::to_string(w.end - w.start),
                            std::to_string(w.highest)});
    } else {
      table.rows.push_back({isoDate(s) + " " + clockTime(s), isoDate(e) + " " + clockTime(e),
                            minutesText(w.end - w.start), std::to_string(w.highest)});
    }
  }
  if (tsv) return table.tabSeparated();
  if (windows.empty()) {
    return "The Moon is not at " + degreesText(search.minElevation) + " degrees or above at both " +
           call1 + " and " + call2 + " in the next " + std::to_string(search.days) +
           (search.days == 1 ? " day" : " days") + ".\n";
  }
  return table.aligned();
}

template std::string windowsListing<moon::DoublePolicy>(const std::string&, const std::string&,
                                                        const WindowSearch&, const StationLookup&,
                                                        bool);
template std::string windowsListing<moon::CoprocessorPolicy>(const std::string&, const std::string&,
                                                             const WindowSearch&,
                                                             const StationLookup&, bool);

}  // namespace lunaplan

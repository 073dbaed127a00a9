/*
 * Finds the periods when both stations have the Moon within their limits and lists them. The two
 * locations come from the lookup, and a missing file or station ends the listing with an error
 * before the search. Each window that findMoonWindows returns then becomes a table row. One layout
 * gives scripts full fields with azimuths, the other is a shorter table for reading, replaced by a
 * sentence when there is no window.
 */
#include "commands/windows.h"

#include <cstdio>

#include "commands/columns.h"
#include "commands/elevations.h"
#include "commands/errors.h"
#include "commands/stationerrors.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"

namespace lunaplan {

namespace {

// 125 minutes become "2:05"; hours are not carried into days.
std::string minutesText(UtcMinute minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return buf;
}

std::string degreesText(double degrees) {
  char buf[32];
  // %g drops needless zeros, so 5.0 is written as 5 while 7.5 stays 7.5.
  std::snprintf(buf, sizeof buf, "%g", degrees);
  return buf;
}

// "at 5 degrees or above", "at 5 to 40 degrees", "clear of the horizon mask and at 0 degrees
// or above"
std::string limitsText(const sky::ElevationLimits& l) {
  const std::string mask = l.horizon.empty() ? "" : "clear of the horizon mask and ";
  // The zenith is at 90 degrees, so a maximum there or higher is no limit and goes unmentioned.
  if (l.maxElevationDeg >= 90) {
    return mask + "at " + degreesText(l.minElevationDeg) + " degrees or above";
  }
  return mask + "at " + degreesText(l.minElevationDeg) + " to " + degreesText(l.maxElevationDeg) +
         " degrees";
}

}  // namespace

std::string windowsListing(const std::string& call1, const std::string& call2,
                           const WindowSearch& search, const StationLookup& stations, bool tsv) {
  StationPositions known;
  if (stations) known = stations({call1, call2});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  // An empty pair function yields a default StationPair, which is left to requireStation to judge.
  StationPair where = known.pair ? known.pair(call1, call2) : StationPair{};
  const StationPosition& a = requireStation(where.a, where.problemA, call1);
  const StationPosition& b = requireStation(where.b, where.problemB, call2);
  std::vector<MoonWindow> windows = findMoonWindows(a, b, search);

  Columns table;
  if (tsv) {
    table.header = {"start",      "end",        "minutes",  "highest",
                    "az_a_start", "az_b_start", "az_a_end", "az_b_end"};
  } else {
    table.header = {"Start (UTC)", "End", "Length", "Highest"};
    table.rightAligned = {false, false, true, true};
  }
  for (const MoonWindow& w : windows) {
    UtcTime s = fromUtcMinute(w.start), e = fromUtcMinute(w.end);
    if (tsv) {
      table.rows.push_back({isoMinute(s), isoMinute(e), std::to_string(w.end - w.start),
                            fixedText(w.highest, 1), fixedText(w.azimuthAStart, 1),
                            fixedText(w.azimuthBStart, 1), fixedText(w.azimuthAEnd, 1),
                            fixedText(w.azimuthBEnd, 1)});
    } else {
      table.rows.push_back({isoDate(s) + " " + clockTime(s), isoDate(e) + " " + clockTime(e),
                            minutesText(w.end - w.start), fixedText(w.highest, 1)});
    }
  }
  // Returns before the test for no windows: a script gets the table, even without rows, and never
  // the sentence.
  if (tsv) return table.tabSeparated();
  if (windows.empty()) {
    std::string days = " in the next " + std::to_string(search.days) +
                       (search.days == 1 ? " day" : " days") + ".\n";
    std::string a = limitsText(search.limitsA), b = limitsText(search.limitsB);
    // The texts are compared, not the limits: maxima of 90 and 95 read alike, and so do two
    // different masks.
    if (a == b) return "The Moon is not " + a + " at both " + call1 + " and " + call2 + days;
    return "The Moon is not " + a + " at " + call1 + " and " + b + " at " + call2 +
           " at the same time" + days;
  }
  return table.aligned();
}

}  // namespace lunaplan

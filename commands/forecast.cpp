#include "commands/forecast.h"

#include <cstdio>
#include <optional>

#include "commands/columns.h"
#include "commands/errors.h"
#include "commands/json.h"
#include "commands/stationerrors.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"
#include "plan/forecastdays.h"
#include "sky/moondata.h"

namespace lunaplan {

namespace {

// By ISO weekday less 1.
const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::optional<std::pair<StationPosition, StationPosition>> pairOf(const ForecastRequest& r,
                                                                  const StationLookup& lookup) {
  if (r.calls.size() < 2) return std::nullopt;
  StationPositions known;
  if (lookup) known = lookup({r.calls[0], r.calls[1]});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  StationPair where = known.pair ? known.pair(r.calls[0], r.calls[1]) : StationPair{};
  return std::make_pair(requireStation(where.a, where.problemA, r.calls[0]),
                        requireStation(where.b, where.problemB, r.calls[1]));
}

std::string minutesText(int minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

}  // namespace

std::string forecastReport(const ForecastRequest& r, const StationLookup& stations) {
  const std::vector<ForecastDay> days =
      forecastDays(r.now, r.days, pairOf(r, stations), r.horizonA, r.horizonB);
  const bool pair = r.calls.size() == 2;
  if (r.json) {
    std::vector<std::string> out;
    for (const ForecastDay& d : days) {
      JsonObject o;
      o.text("date", isoDate(fromUtcMinute(d.start)))
          .number("dec", d.moon.decDeg, 3)
          .number("distance_km", d.moon.distanceKm, 1)
          .number("path_loss_db", d.moon.pathLossDb, 2)
          .number("sun_separation_deg", d.moon.sunSeparationDeg, 2);
      if (pair) {
        o.whole("window_minutes", d.windowMinutes).number("highest", d.highest, 1);
      } else {
        o.null("window_minutes").null("highest");
      }
      out.push_back(o.str());
    }
    return jsonArray(out);
  }
  Columns table;
  table.header = {"Date", "Day", "Dec", "Distance km", "Loss dB", "Sun"};
  table.rightAligned = {false, false, true, true, true, true};
  if (pair) {
    table.header.insert(table.header.end(), {"Window", "Highest"});
    table.rightAligned.insert(table.rightAligned.end(), {true, true});
  }
  table.header.push_back("");
  for (const ForecastDay& d : days) {
    const int wd = isoWeekday(d.start) - 1;
    std::vector<std::string> row = {
        isoDate(fromUtcMinute(d.start)),   kWeekdays[wd],
        fixedText(d.moon.decDeg, 1, true), fixedText(d.moon.distanceKm, 0),
        fixedText(d.moon.pathLossDb, 2),   fixedText(d.moon.sunSeparationDeg, 1)};
    if (pair) {
      row.push_back(minutesText(d.windowMinutes));
      row.push_back(d.highest ? fixedText(*d.highest, 1) : "-");
    }
    std::string marks;
    if (wd >= 5) marks = "weekend";
    if (d.moon.sunClose()) marks += std::string(marks.empty() ? "" : ", ") + "Sun noise";
    row.push_back(marks);
    table.rows.push_back(row);
  }
  std::string head =
      "The Moon at 00:00 UTC of each day: the loss against perigee, the Sun's\n"
      "distance from the Moon in degrees";
  if (pair) head += "; the common window of " + r.calls[0] + " and " + r.calls[1] + " in the day";
  return head + ".\n" + table.aligned();
}

}  // namespace lunaplan

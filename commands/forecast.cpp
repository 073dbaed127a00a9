/*
 * Builds the forecast of the coming days as a text table or a JSON array. forecastPair first turns
 * the request's calls into two located stations, or none; forecastReport takes that pair with the
 * sky conditions, has the days computed once, and hands the same list to one of the two writers.
 * The pair has to come from the same request, because the text writer looks at the calls and the
 * JSON writer at the pair to decide whether the window figures are shown.
 */
#include "commands/forecast.h"

#include <cstdio>
#include <optional>

#include "commands/columns.h"
#include "commands/errors.h"
#include "commands/json.h"
#include "commands/stationerrors.h"
#include "commands/usage.h"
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
  // Without two calls there is no pair and the lookup is not made, so a forecast without calls
  // needs no EME.PCH.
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
  // Hours are not padded and minutes are: 135 gives "2:15", 45 gives "0:45" and a full day of 1440
  // gives "24:00".
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// "144 MHz (beam 15 degrees, receiver 80 K)": what the sky figures are for.
std::string conditionsText(const sky::SkyConditions& sky) {
  return shortText(sky.freqMhz(), 6) + " MHz (beam " + shortText(sky.beamDeg(), 6) +
         " degrees, receiver " + shortText(sky.receiverK(), 6) + " K)";
}

std::string jsonReport(const std::vector<ForecastDay>& days, bool pair) {
  std::vector<std::string> out;
  for (const ForecastDay& d : days) {
    JsonObject o;
    o.text("date", isoDate(fromUtcMinute(d.start)))
        .number("dec", d.moon.decDeg, 3)
        .number("distance_km", d.moon.distanceKm, 1)
        .number("distance_loss_db", d.moon.distanceLossDb, 2)
        .number("sky_temp_k", d.figures.skyTempK, 2)
        .number("degradation_db", d.figures.degradationDb, 2)
        .number("sun_separation_deg", d.moon.sunSeparationDeg, 2);
    if (pair) {
      o.whole("window_minutes", d.windowMinutes).number("highest", d.highest, 1);
    } else {
      // The keys are written as null without a pair, so that every object has the same keys in
      // either case.
      o.null("window_minutes").null("highest");
    }
    o.number("best_degradation_db", d.bestDegradationDb, 2);
    if (d.bestAt) {
      o.text("best_at", isoMinute(*d.bestAt));
    } else {
      o.null("best_at");
    }
    out.push_back(o.str());
  }
  return jsonArray(out);
}

std::string textReport(const ForecastRequest& r, const std::vector<ForecastDay>& days,
                       const sky::SkyConditions& sky) {
  const bool pair = r.calls.size() == 2;
  Columns table;
  // With a pair the window's columns take the distance's place (the distance term stays).
  table.header = {"Date", "Day", "Dec"};
  if (!pair) table.header.push_back("Distance km");
  // The cells of each row below are pushed in this same order and under the same pair condition; a
  // column added here needs its cell there. It comes to 9 columns without a pair and 12 with one,
  // the marks included.
  table.header.insert(table.header.end(), {"Loss", "Tsky", "Dgrd", "Sun"});
  if (pair) table.header.insert(table.header.end(), {"Window", "Highest", "Best", "at"});
  // Sized before the marks' empty heading is added, so the vector holds no entry for that last
  // column. Date and Day are then set back to left.
  table.rightAligned.assign(table.header.size(), true);
  table.rightAligned[0] = table.rightAligned[1] = false;
  table.header.push_back("");
  for (const ForecastDay& d : days) {
    // Makes the ISO weekday, 1 for Monday to 7 for Sunday, an index into kWeekdays: Saturday is 6,
    // so wd is 5 and the name "Sat", and the weekend is wd 5 or 6.
    const int wd = isoWeekday(d.start) - 1;
    std::vector<std::string> row = {isoDate(fromUtcMinute(d.start)), kWeekdays[wd],
                                    fixedText(d.moon.decDeg, 1, true)};
    if (!pair) row.push_back(fixedText(d.moon.distanceKm, 0));
    row.insert(row.end(),
               {fixedText(d.moon.distanceLossDb, 2), fixedText(*d.figures.skyTempK, 0),
                fixedText(*d.figures.degradationDb, 2), fixedText(d.moon.sunSeparationDeg, 0)});
    if (pair) {
      row.push_back(minutesText(d.windowMinutes));
      // The highest elevation, the best degradation and its time are each optional, and "-" keeps
      // the column filled when one is absent.
      row.push_back(d.highest ? fixedText(*d.highest, 1) : "-");
      row.push_back(d.bestDegradationDb ? fixedText(*d.bestDegradationDb, 2) : "-");
      row.push_back(d.bestAt ? clockTime(fromUtcMinute(*d.bestAt)) : "-");
    }
    std::vector<std::string> marks;
    if (wd >= 5) marks.push_back("weekend");
    if (d.sunNoise) marks.push_back("Sun noise");
    if (d.bestDay) marks.push_back("best");
    std::string mark;
    // A Saturday with both other marks reads "weekend, Sun noise, best"; a day with none gets an
    // empty cell, which keeps the row as long as the header.
    for (const std::string& m : marks) mark += (mark.empty() ? "" : ", ") + m;
    row.push_back(mark);
    table.rows.push_back(row);
  }
  std::string head = "The Moon at 00:00 UTC of each day, seen from the Earth's centre, at " +
                     conditionsText(sky) +
                     ": its distance term (Loss, dB), the sky behind it (Tsky, K), the "
                     "degradation (Dgrd, dB) and the Sun's distance from it in degrees";
  if (pair) {
    head += "; the common window of " + r.calls[0] + " and " + r.calls[1] +
            " in the day, and the lowest degradation of their path in it (Best, dB) and when "
            "(UTC)";
  }
  // The full stop is added here because the sentence may or may not have been extended for a pair.
  return wrappedText(head + ".") + table.aligned();
}

}  // namespace

std::optional<std::pair<StationPosition, StationPosition>> forecastPair(
    const ForecastRequest& r, const StationLookup& stations) {
  return pairOf(r, stations);
}

std::string forecastReport(const ForecastRequest& r,
                           const std::optional<std::pair<StationPosition, StationPosition>>& pair,
                           const sky::SkyConditions& sky) {
  const std::vector<ForecastDay> days =
      forecastDays(r.now, r.days, pair, sky, r.horizonA, r.horizonB);
  return r.json ? jsonReport(days, pair.has_value()) : textReport(r, days, sky);
}

}  // namespace lunaplan

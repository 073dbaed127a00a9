/*
 * Carries out the chart subcommand from the parsed command line to the finished text or SVG. Cheap
 * checks of the calls, period and output file come first; then the book and station positions are
 * read, the sky is looked up if an SVG with a frequency is wanted, and one request goes to
 * buildChart. The same chart is then drawn by either textChart or svgChart.
 */
#include "commands/chart.h"

#include <optional>

#include "commands/commandsky.h"
#include "commands/errors.h"
#include "commands/horizons.h"
#include "commands/optionvalues.h"
#include "commands/outputfile.h"
#include "commands/sources.h"
#include "commands/stationerrors.h"
#include "commands/subcommands.h"
#include "commands/svgchart.h"
#include "commands/textchart.h"
#include "dates/moondates.h"
#include "dates/utctext.h"
#include "plan/chart.h"
#include "sky/pathquality.h"

namespace lunaplan {

namespace {

std::string minuteText(UtcMinute m) {
  UtcTime t = fromUtcMinute(m);
  return isoDate(t) + " " + clockTime(t);
}

// The period must lie within the dates the Moon is computed for.
void checkChartPeriod(UtcMinute from, int minutes) {
  // The last minute is from + minutes - 1, since the period includes its first minute: 24 hours
  // from 00:00 end at 23:59.
  if (!withinMoonDates(from) || !withinMoonDates(from + minutes - 1)) {
    throw usageError(
        "the chart's period from " + minuteText(from) + " over " + std::to_string(minutes / 60) +
        " hours lies outside the dates the Moon is computed for (" + moonDatesText() + ")");
  }
}

}  // namespace

std::string chartCommand(const CommandLine& cl, const CommandEnv& env, std::string& note) {
  ChartRequest r;
  r.a.call = callArgument(cl.calls.at(0));
  r.b.call = callArgument(cl.calls.at(1));
  if (r.a.call == r.b.call) throw usageError("chart needs two different calls");
  r.from = cl.from ? toUtcMinute(*cl.from) : env.now;
  r.minutes = cl.hours * 60;
  checkChartPeriod(r.from, r.minutes);
  const Horizons horizons(env.horizons, {r.a.call, r.b.call}, cl.noHorizon);
  // A station's own minimum wins over the common one: with 5 for both and 10 for the first call,
  // the first gets 10 and the second 5.
  r.a.limits = {cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA,
                horizons.required(r.a.call)};
  r.b.limits = {cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB,
                horizons.required(r.b.call)};
  r.scheduleMinutes = cl.lengthMinutes;
  r.today = env.now;
  const bool svg = !cl.svg.empty();
  const bool toFile = svg && cl.svg != "-";
  // Checked before the book is read and the chart computed, so an unsuitable output file is
  // reported before that work.
  if (toFile) checkOutputFile(cl.svg, *env.dir, "the chart");

  std::vector<Schedule> book = commandBook(env, true);
  StationPositions known;
  if (env.stations) known = env.stations({r.a.call, r.b.call});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  StationPair where = known.pair ? known.pair(r.a.call, r.b.call) : StationPair{};
  r.a.position = requireStation(where.a, where.problemA, r.a.call);
  r.b.position = requireStation(where.b, where.problemB, r.b.call);

  // The text has no second axis: the sky map is read for the SVG alone.
  SkyMapLoad map;
  // Declared outside the branches because r.sky points into it and must stay valid until
  // buildChart has run.
  std::optional<sky::SkyConditions> conditions;
  if (cl.freq) {
    r.freqMhz = cl.freq->mhz;
    if (svg) {
      map = environmentSkyMap(env);
      if (map.map) conditions = commandSky(*map.map, cl.freq->mhz, cl);
      // Without conditions r.sky is left unset and the chart is still drawn; the note tells a
      // missing map from a map that does not cover the frequency.
      if (conditions) {
        r.sky = &*conditions;
      } else if (map.map) {
        note = "the sky map holds no sky at " + cl.freq->text +
               " MHz: the chart shows the distance term in place of the degradation";
      } else {
        note = map.error + ": the chart shows the distance term in place of the degradation";
      }
    }
  }

  // The sampling step depends on the period and on the kind of drawing, so it must be set before
  // buildChart.
  r.sampleSeconds = svg ? svgChartSampleSeconds(r.minutes) : textChartSampleSeconds(r.minutes);
  const Chart chart = buildChart(r, book);
  if (!svg) {
    // Held here because textChart gets a pointer to the pens; null means no colours.
    std::optional<ChartPens> pens;
    if (env.colours) pens = env.colours(env.utf8);
    return textChart(chart, TextChartLook{env.utf8, pens ? &*pens : nullptr});
  }
  std::string image = svgChart(chart);
  if (!toFile) return image;
  writeOutputFile(env, cl.svg, image);
  return "";
}

}  // namespace lunaplan

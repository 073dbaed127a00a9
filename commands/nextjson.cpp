/*
 * Turns the schedules that start within the period into a JSON array, one object each with the
 * Moon's figures for both stations. A first pass filters the schedules and gathers their calls, so
 * that the stations are looked up once for all of them. A second pass works out the Moon data at
 * each start and writes the object.
 */
#include "commands/nextjson.h"

#include <set>

#include "commands/booktimes.h"
#include "commands/json.h"
#include "sky/moondata.h"
#include "stations/moondatabox.h"

namespace lunaplan {

namespace {

std::optional<sky::Station> skyStation(const std::optional<StationPosition>& p) {
  if (!p) return std::nullopt;
  // The sign turns because sky::Station counts longitude east: 75 degrees west becomes -75.
  return sky::Station{p->latitude, -p->westLongitude, 0};
}

}  // namespace

std::string nextJson(const std::vector<Schedule>& book, UtcMinute now, int days,
                     const StationLookup& stations) {
  const UtcMinute until = now + static_cast<UtcMinute>(days) * kMinutesPerDay;
  std::vector<DatedSchedule> due;
  std::set<std::string> calls;
  for (DatedSchedule& s : datedSchedules(book, fromUtcMinute(now))) {
    // The end is exclusive, and a schedule that began before now is left out even if it still
    // runs.
    if (s.minute < now || s.minute >= until) continue;
    calls.insert(s.rec.statA());
    calls.insert(s.rec.statB());
    // The calls are copied into the set before this move, which may leave s.rec emptied.
    due.push_back(std::move(s));
  }
  StationPositions known;
  // stations may be an empty function; known.pair then stays empty and is tested before each use
  // below.
  if (!due.empty() && stations) known = stations(calls);
  std::vector<std::string> out;
  for (const DatedSchedule& s : due) {
    const Schedule& r = s.rec;
    StationPair where = known.pair ? known.pair(r.statA(), r.statB()) : StationPair{};
    const std::optional<double> freq = scheduleFrequencyMhz(r.freq());
    sky::MoonData d = sky::moonData(sky::utcFromMinutes(s.minute), freq, skyStation(where.a),
                                    skyStation(where.b));
    auto angle = [](const std::optional<sky::StationMoonData>& m, bool azimuth) {
      // An unknown station gives an empty angle, not 0, which would read as the Moon on the
      // horizon or due north.
      if (!m) return std::optional<double>();
      return std::optional<double>(azimuth ? m->moon.azimuthDeg : m->moon.elevationDeg);
    };
    JsonObject o;
    o.text("utc", isoDate(s.when) + "T" + clockTime(s.when) + "Z")
        .text("stat_a", r.statA())
        .text("stat_b", r.statB())
        .text("freq", r.freq())
        .text("pa", r.pa())
        .text("pb", r.pb())
        .text("notes", r.notes())
        .number("el_a", angle(d.a, false), 1)
        .number("el_b", angle(d.b, false), 1)
        .number("az_a", angle(d.a, true), 1)
        .number("az_b", angle(d.b, true), 1)
        .number("doppler_a_to_b_hz", d.pair ? d.pair->dopplerAToBHz : std::nullopt, 0)
        .number("path_loss_db", d.moon.pathLossDb, 2);
    out.push_back(o.str());
  }
  return jsonArray(out);
}

}  // namespace lunaplan

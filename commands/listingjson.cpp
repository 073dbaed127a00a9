/*
 * Turns schedules and common Moon windows into JSON arrays, one object per result. nextJson
 * selects the due schedules first, gathers their calls, looks up positions and masks once for the
 * whole set, and then computes the Moon for each schedule's start minute. windowsJson needs both
 * positions before it can search, so it stops with an error where nextJson writes null.
 */
#include "commands/listingjson.h"

#include <set>

#include "book/frequency.h"
#include "commands/elevations.h"
#include "commands/errors.h"
#include "commands/horizons.h"
#include "commands/json.h"
#include "commands/stationerrors.h"
#include "dates/utctext.h"
#include "plan/booktimes.h"
#include "sky/moondata.h"
#include "stations/moondatabox.h"

namespace lunaplan {

namespace {

// A missing position stays missing, so the Moon data of that station, and with it its angles, can
// come out as null.
std::optional<sky::Station> stationOf(const std::optional<StationPosition>& p) {
  if (!p) return std::nullopt;
  return skyStation(*p);
}

}  // namespace

std::string nextJson(const std::vector<Schedule>& book, UtcMinute now, int days,
                     const StationLookup& stations, const std::string& call, int lengthMinutes,
                     const HorizonLookup& horizons) {
  const std::vector<DatedSchedule> due = dueSchedules(book, now, days, lengthMinutes, call);
  std::set<std::string> calls;
  for (const DatedSchedule& s : due) {
    calls.insert(s.rec.statA());
    calls.insert(s.rec.statB());
  }
  StationPositions known;
  // The lookup runs once for all calls, and not at all when nothing is due. Without it known.pair
  // may be empty, which is why the loop tests it before calling.
  if (!due.empty() && stations) known = stations(calls);
  const Horizons masks(horizons, due.empty() ? std::set<std::string>() : calls, false);
  std::vector<std::string> out;
  for (const DatedSchedule& s : due) {
    const Schedule& r = s.rec;
    StationPair where = known.pair ? known.pair(r.statA(), r.statB()) : StationPair{};
    // A frequency field that yields no number leaves freq empty; the Moon's position does not
    // depend on it, but a Doppler in Hz does.
    const std::optional<double> freq = scheduleFrequencyMhz(r.freq());
    sky::MoonData d =
        sky::moonData(sky::utcFromMinutes(s.minute), freq, stationOf(where.a), stationOf(where.b));
    auto angle = [](const std::optional<sky::StationMoonData>& m, bool azimuth) {
      if (!m) return std::optional<double>();
      return std::optional<double>(azimuth ? m->moon.azimuthDeg : m->moon.elevationDeg);
    };
    JsonObject o;
    // The Moon data is for the start of the schedule, also when it is already running. A schedule
    // that starts exactly at now has running false, since the test is s.minute < now.
    o.text("utc", isoMinute(s.minute))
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
        .number("distance_loss_db", d.moon.distanceLossDb, 2)
        .raw("running", s.minute < now ? "true" : "false");
    // Each station's mask where its Moon stands.
    auto horizon = [&](const std::optional<sky::StationMoonData>& m, const std::string& call) {
      // usable() rather than required(), so one malformed record does not stop the listing: its
      // mask is empty and the station counts as having none.
      const sky::HorizonMask mask = masks.usable(call);
      if (!m || mask.empty()) return std::optional<double>();
      return std::optional<double>(mask.elevationAt(m->moon.azimuthDeg));
    };
    const std::optional<bool> up = PairElevations{angle(d.a, false), angle(d.b, false),
                                                  horizon(d.a, r.statA()), horizon(d.b, r.statB())}
                                       .moonUp();
    // Three outcomes: true, false, or null when moonUp() has no answer, so a script can tell an
    // unknown Moon from one that is down.
    o.raw("moon_up", up ? (*up ? "true" : "false") : "null");
    out.push_back(o.str());
  }
  return jsonArray(out);
}

std::string windowsJson(const std::string& call1, const std::string& call2,
                        const WindowSearch& search, const StationLookup& stations) {
  StationPositions known;
  if (stations) known = stations({call1, call2});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  StationPair where = known.pair ? known.pair(call1, call2) : StationPair{};
  // The results may refer into where, so where has to outlive a and b.
  const StationPosition& a = requireStation(where.a, where.problemA, call1);
  const StationPosition& b = requireStation(where.b, where.problemB, call2);
  std::vector<std::string> out;
  for (const MoonWindow& w : findMoonWindows(a, b, search)) {
    JsonObject o;
    // Start and end are counts of minutes, so their difference is the length: 600 to 645 gives 45.
    o.text("start", isoMinute(w.start))
        .text("end", isoMinute(w.end))
        .whole("minutes", w.end - w.start)
        .number("highest", w.highest, 1)
        .number("az_a_start", w.azimuthAStart, 1)
        .number("az_b_start", w.azimuthBStart, 1)
        .number("az_a_end", w.azimuthAEnd, 1)
        .number("az_b_end", w.azimuthBEnd, 1);
    out.push_back(o.str());
  }
  return jsonArray(out);
}

}  // namespace lunaplan

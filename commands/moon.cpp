#include "commands/moon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/elevations.h"
#include "commands/errors.h"
#include "commands/json.h"
#include "commands/stationerrors.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"
#include "numbers/hourstext.h"
#include "plan/moonwindows.h"
#include "sky/moondata.h"

namespace lunaplan {

namespace {

// The stations of the calls in order; an unknown one is an error.
std::vector<StationPosition> stationsOf(const std::vector<std::string>& calls,
                                        const StationLookup& lookup) {
  StationPositions known;
  if (lookup) known = lookup({calls.begin(), calls.end()});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  // One call is looked up as the pair of itself, so its first record counts.
  const std::string& first = calls[0];
  const std::string& second = calls.size() > 1 ? calls[1] : calls[0];
  StationPair where = known.pair ? known.pair(first, second) : StationPair{};
  std::vector<StationPosition> out;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    out.push_back(i == 0 ? requireStation(where.a, where.problemA, calls[i])
                         : requireStation(where.b, where.problemB, calls[i]));
  }
  return out;
}

// The mask's elevation at the Moon's azimuth, for a station that has a mask.
std::optional<double> horizonAt(const MoonRequest& r, std::size_t i, double azimuthDeg) {
  if (i >= r.horizons.size() || r.horizons[i].empty()) return std::nullopt;
  return r.horizons[i].elevationAt(azimuthDeg);
}

std::string stationJson(const std::string& call, const StationPosition& p,
                        const sky::StationMoonData& d, const std::optional<double>& horizon) {
  JsonObject o;
  o.text("call", call)
      .number("lat", p.latitude, 4)
      .number("lon_east", -p.westLongitude, 4)
      .number("az", d.moon.azimuthDeg, 2)
      .number("el", d.moon.elevationDeg, 2)
      .number("horizon_deg", horizon, 2)
      .raw("up", moonUp(d.moon.elevationDeg, horizon.value_or(0)) ? "true" : "false")
      .number("distance_km", d.moon.distanceKm, 1)
      .number("range_rate_m_s", d.moon.rangeRateMs, 2)
      .number("self_doppler_hz", d.selfEchoDopplerHz, 0)
      .number("polarisation_deg", d.polarisationDeg, 2);
  return o.str();
}

std::string moonJson(const sky::MoonSky& m) {
  JsonObject o;
  o.number("ra", m.raDeg, 3)
      .number("dec", m.decDeg, 3)
      .number("distance_km", m.distanceKm, 1)
      .number("path_loss_db", m.pathLossDb, 2)
      .number("sun_separation_deg", m.sunSeparationDeg, 2)
      .number("galactic_centre_separation_deg", m.galacticCentreSeparationDeg, 2);
  return o.str();
}

std::string jsonReport(const MoonRequest& r, const std::vector<StationPosition>& where,
                       const sky::MoonData& d) {
  std::string stations = "[";
  for (std::size_t i = 0; i < r.calls.size(); ++i) {
    if (i > 0) stations += ", ";
    const sky::StationMoonData& m = i == 0 ? *d.a : *d.b;
    stations += stationJson(r.calls[i], where[i], m, horizonAt(r, i, m.moon.azimuthDeg));
  }
  stations += "]";
  std::string pair = "null";
  if (d.pair) {
    JsonObject p;
    p.number("doppler_a_to_b_hz", d.pair->dopplerAToBHz, 0)
        .number("doppler_b_to_a_hz", d.pair->dopplerBToAHz, 0)
        .number("polarisation_offset_deg", d.pair->polarisationOffsetDeg, 2)
        .number("mismatch_loss_db", d.pair->mismatchLossDb, 2);
    pair = p.str();
  }
  JsonObject o;
  o.text("utc", isoMinute(r.at))
      .number("freq_mhz", r.freqMhz, 3)
      .raw("stations", stations)
      .raw("pair", pair)
      .raw("moon", moonJson(d.moon));
  return o.str() + "\n";
}

std::string hemisphere(double value, char positive, char negative) {
  return fixedText(std::fabs(value), 2) + " " + (value < 0 ? negative : positive);
}

// A row of the report: its label padded to one width, then the cells.
struct Report {
  std::string text;
  void row(const std::string& label, const std::vector<std::string>& cells) {
    std::string line = label;
    line.resize(18, ' ');
    for (std::size_t i = 0; i < cells.size(); ++i) {
      std::string cell = cells[i];
      if (i + 1 < cells.size()) cell.resize(std::max<std::size_t>(cell.size() + 2, 20), ' ');
      line += cell;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
};

std::string textReport(const MoonRequest& r, const std::vector<StationPosition>& where,
                       const sky::MoonData& d) {
  Report out;
  std::string freq = r.freqMhz ? fixedText(*r.freqMhz, 3) : "";
  if (r.freqMhz) {
    freq.erase(freq.find_last_not_of('0') + 1);
    if (freq.back() == '.') freq.pop_back();
  }
  out.text = isoDate(fromUtcMinute(r.at)) + " " + clockTime(fromUtcMinute(r.at)) + " UTC" +
             (r.freqMhz ? ", " + freq + " MHz" : ", no frequency given: no Doppler in Hz") + "\n\n";
  std::vector<const sky::StationMoonData*> s{&*d.a};
  if (d.b) s.push_back(&*d.b);
  auto each = [&](auto cell) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < s.size(); ++i) cells.push_back(cell(i, *s[i]));
    return cells;
  };
  out.row("", r.calls);
  out.row("Latitude", each([&](std::size_t i, const sky::StationMoonData&) {
            return hemisphere(where[i].latitude, 'N', 'S');
          }));
  out.row("Longitude", each([&](std::size_t i, const sky::StationMoonData&) {
            return hemisphere(where[i].westLongitude, 'W', 'E');
          }));
  out.row("Azimuth", each([](std::size_t, const sky::StationMoonData& m) {
            return fixedText(m.moon.azimuthDeg, 1);
          }));
  out.row("Elevation", each([](std::size_t, const sky::StationMoonData& m) {
            return fixedText(m.moon.elevationDeg, 1);
          }));
  out.row("Distance", each([](std::size_t, const sky::StationMoonData& m) {
            return fixedText(m.moon.distanceKm, 0) + " km";
          }));
  out.row("Range rate", each([](std::size_t, const sky::StationMoonData& m) {
            return fixedText(m.moon.rangeRateMs, 1, true) + " m/s";
          }));
  if (r.freqMhz) {
    out.row("Self echo", each([](std::size_t, const sky::StationMoonData& m) {
              return fixedText(*m.selfEchoDopplerHz, 0, true) + " Hz";
            }));
  }
  out.row("Polarisation", each([](std::size_t, const sky::StationMoonData& m) {
            return fixedText(m.polarisationDeg, 1, true);
          }));
  bool masked = false;
  for (std::size_t i = 0; i < s.size(); ++i) masked = masked || horizonAt(r, i, 0);
  if (masked) {
    out.row("Horizon mask", each([&](std::size_t i, const sky::StationMoonData& m) {
              const std::optional<double> h = horizonAt(r, i, m.moon.azimuthDeg);
              return h ? fixedText(*h, 1) : std::string("none");
            }));
  }
  // A station whose Moon is below its horizon, or behind its trees and roofs, hears nothing of
  // it, whatever the figures say.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::optional<double> h = horizonAt(r, i, s[i]->moon.azimuthDeg);
    if (moonUp(s[i]->moon.elevationDeg, h.value_or(0))) continue;
    out.text +=
        r.calls[i] + (h ? ": Moon behind the horizon mask\n" : ": Moon below the horizon\n");
  }
  if (d.pair) {
    out.text += "\n";
    if (d.pair->dopplerAToBHz) {
      out.row("Doppler A to B", {fixedText(*d.pair->dopplerAToBHz, 0, true) + " Hz"});
      out.row("Doppler B to A", {fixedText(*d.pair->dopplerBToAHz, 0, true) + " Hz"});
    }
    out.row("Pol. offset", {fixedText(d.pair->polarisationOffsetDeg, 1, true) + " degrees"});
    out.row("Mismatch loss", {fixedText(d.pair->mismatchLossDb, 1) + " dB"});
  }
  const sky::MoonSky& m = d.moon;
  out.text += "\n";
  out.row("Moon RA", {hoursMinutesText(m.raDeg)});
  out.row("Moon Dec", {fixedText(m.decDeg, 2, true) + " degrees"});
  out.row("Moon distance", {fixedText(m.distanceKm, 0) + " km (from the Earth's centre)"});
  out.row("Path loss", {fixedText(m.pathLossDb, 2) + " dB over perigee"});
  out.row("Sun", {fixedText(m.sunSeparationDeg, 1) + " degrees from the Moon" +
                  (m.sunClose() ? ", under 10: Sun noise" : "")});
  out.row("Galactic centre",
          {fixedText(m.galacticCentreSeparationDeg, 1) + " degrees from the Moon" +
           (m.galacticCentreClose() ? ", under 10: sky noise" : "")});
  return out.text;
}

}  // namespace

std::string moonReport(const MoonRequest& r, const StationLookup& stations) {
  std::vector<StationPosition> where = stationsOf(r.calls, stations);
  std::optional<sky::Station> a = skyStation(where[0]);
  std::optional<sky::Station> b;
  if (where.size() > 1) b = skyStation(where[1]);
  sky::MoonData d = sky::moonData(sky::utcFromMinutes(r.at), r.freqMhz, a, b);
  return r.json ? jsonReport(r, where, d) : textReport(r, where, d);
}

}  // namespace lunaplan

/*
 * Reports the Moon for one or two stations at a given minute, as aligned text or as one JSON
 * object. moonStations() resolves the calls to positions and has to come first, because
 * moonReport() takes those positions in the order of the calls. moonReport() computes the Moon
 * data once and hands it to jsonReport() or textReport(), so both forms show the same figures with
 * different rounding. Index 0 is station A and index 1 station B throughout: in the calls,
 * positions, horizon masks and Moon data.
 */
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
  // Tested before the pair lookup, so that a missing station file is reported as such and not as
  // an unknown call.
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  // One call is looked up as the pair of itself, so its first record counts.
  const std::string& first = calls[0];
  const std::string& second = calls.size() > 1 ? calls[1] : calls[0];
  StationPair where = known.pair ? known.pair(first, second) : StationPair{};
  std::vector<StationPosition> out;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The first call takes side A of the pair and a later one side B, so the list must hold one or
    // two calls; a third would get the position of the second.
    out.push_back(i == 0 ? requireStation(where.a, where.problemA, calls[i])
                         : requireStation(where.b, where.problemB, calls[i]));
  }
  return out;
}

// The mask's elevation at the Moon's azimuth, for a station that has a mask.
std::optional<double> horizonAt(const MoonRequest& r, std::size_t i, double azimuthDeg) {
  // The list of masks may be shorter than the list of calls, or hold empty masks; both mean that
  // the station has no mask.
  if (i >= r.horizons.size() || r.horizons[i].empty()) return std::nullopt;
  return r.horizons[i].elevationAt(azimuthDeg);
}

// One station's object. Positions are kept with west positive, so the sign is turned for lon_east:
// 10.5 west becomes -10.5. Without a mask horizon_deg is null, but up is still decided, against a
// horizon of 0 degrees.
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
      .number("polarisation_deg", d.polarisationDeg, 2)
      .number("sky_temp_k", d.echo.skyTempK, 2)
      .number("path_loss_db", d.echo.pathLossDb, 2)
      .number("degradation_db", d.echo.degradationDb, 2)
      .number("spread_hz", d.echo.spreadHz, 2)
      .number("echo_delay_s", d.echo.echoDelayS, 4);
  return o.str();
}

std::string moonJson(const sky::MoonSky& m) {
  JsonObject o;
  o.number("ra", m.raDeg, 3)
      .number("dec", m.decDeg, 3)
      .number("distance_km", m.distanceKm, 1)
      .number("distance_loss_db", m.distanceLossDb, 2)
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
  // Stays null when there is no pair data, so the key is present in either case.
  std::string pair = "null";
  if (d.pair) {
    JsonObject p;
    p.number("doppler_a_to_b_hz", d.pair->dopplerAToBHz, 0)
        .number("doppler_b_to_a_hz", d.pair->dopplerBToAHz, 0)
        .number("polarisation_offset_deg", d.pair->polarisationOffsetDeg, 2)
        .number("mismatch_loss_db", d.pair->mismatchLossDb, 2)
        .number("path_loss_db", d.pair->path.pathLossDb, 2)
        .number("degradation_db", d.pair->path.degradationDb, 2)
        .number("spread_hz", d.pair->path.spreadHz, 2)
        .number("delay_s", d.pair->path.echoDelayS, 4);
    pair = p.str();
  }
  JsonObject o;
  // The nested texts go in through raw(), because text() would quote them as strings.
  o.text("utc", isoMinute(r.at))
      .number("freq_mhz", r.freqMhz, 3)
      .raw("stations", stations)
      .raw("pair", pair)
      .raw("moon", moonJson(d.moon));
  return o.str() + "\n";
}

std::string hemisphere(double value, char positive, char negative) {
  // The letter carries the sign, so the number is printed without it: -33.87 with N and S gives
  // "33.87 S". Zero takes the positive letter.
  return fixedText(std::fabs(value), 2) + " " + (value < 0 ? negative : positive);
}

// A row of the report: its label padded to one width, then the cells.
struct Report {
  std::string text;
  void row(const std::string& label, const std::vector<std::string>& cells) {
    std::string line = label;
    // Pads a short label but would also cut one longer than 18 characters, so a new label has to
    // stay below that to keep a blank before its cell.
    line.resize(18, ' ');
    for (std::size_t i = 0; i < cells.size(); ++i) {
      std::string cell = cells[i];
      // A cell that has another after it is filled to 20 characters, or given two blanks if it is
      // longer: 9 characters become 20, while 19 become 21. Columns therefore line up only for
      // cells of up to 18 characters.
      if (i + 1 < cells.size()) cell.resize(std::max<std::size_t>(cell.size() + 2, 20), ' ');
      line += cell;
    }
    // Removes the padding at the end of the line; a line of blanks alone becomes empty.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
};

// The first line: the minute, and the frequency with the beam and the receiver the figures
// are for.
std::string headLine(const MoonRequest& r, const sky::SkyConditions* sky) {
  std::string head = isoDate(fromUtcMinute(r.at)) + " " + clockTime(fromUtcMinute(r.at)) + " UTC";
  // Without a frequency the line says which figures are left out, matching the rows that
  // textReport() skips under the same test.
  if (!r.freqMhz) {
    return head +
           ", no frequency given: no Doppler in Hz, sky temperature, path loss or spread\n\n";
  }
  head += ", " + shortText(*r.freqMhz, 6) + " MHz";
  // A null sky together with a frequency is worded as a frequency the sky map does not cover, so
  // the caller should pass null only for that case.
  if (sky) {
    head += ", beam " + shortText(sky->beamDeg(), 6) + " degrees, receiver " +
            shortText(sky->receiverK(), 6) + " K";
  } else {
    head += ", outside the sky map's frequencies: no sky temperature";
  }
  return head + "\n\n";
}

// ", under 30 (two beam widths) at QX1AAA: Sun noise", or nothing: the noise warning of a
// source, for the stations that see it within reach.
std::string noiseMark(const MoonRequest& r, const sky::MoonData& d, bool sun, const char* noise) {
  std::string at;
  for (std::size_t i = 0; i < r.calls.size(); ++i) {
    const sky::StationMoonData& s = i == 0 ? *d.a : *d.b;
    // Each station has its own flags, so the warning can name one station or both: the first is
    // joined with " at ", the next with " and ".
    if (!(sun ? s.noise.sunClose() : s.noise.galacticCentreClose())) continue;
    at += (at.empty() ? " at " : " and ") + r.calls[i];
  }
  if (at.empty()) return "";
  // The limit is explained as two beam widths only when a frequency was given; otherwise the bare
  // number stands.
  return ", under " + shortText(d.noiseWarningDeg, 6) + (r.freqMhz ? " (two beam widths)" : "") +
         at + ": " + noise;
}

// A dash keeps the column filled, so the other station's figure does not slide into its place.
std::string optionalText(const std::optional<double>& value, int decimals, const char* unit) {
  return value ? fixedText(*value, decimals) + unit : std::string("-");
}

std::string textReport(const MoonRequest& r, const std::vector<StationPosition>& where,
                       const sky::MoonData& d, const sky::SkyConditions* sky) {
  Report out;
  out.text = headLine(r, sky);
  // Pointers into d, so nothing is copied; station A must be present, while B is added only if it
  // has data.
  std::vector<const sky::StationMoonData*> s{&*d.a};
  if (d.b) s.push_back(&*d.b);
  // Makes one cell per station, in the order of the calls. Cells that also need the position or
  // the mask take the index; eachStation() below drops it for those that need the Moon data alone.
  auto each = [&](auto cell) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < s.size(); ++i) cells.push_back(cell(i, *s[i]));
    return cells;
  };
  auto eachStation = [&](auto cell) {
    return each([&](std::size_t, const sky::StationMoonData& m) { return cell(m); });
  };
  out.row("", r.calls);
  out.row("Latitude", each([&](std::size_t i, const sky::StationMoonData&) {
            return hemisphere(where[i].latitude, 'N', 'S');
          }));
  out.row("Longitude", each([&](std::size_t i, const sky::StationMoonData&) {
            // West is the positive direction here, so W is passed as the positive letter.
            return hemisphere(where[i].westLongitude, 'W', 'E');
          }));
  out.row("Azimuth", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.moon.azimuthDeg, 1);
          }));
  out.row("Elevation", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.moon.elevationDeg, 1);
          }));
  out.row("Distance", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.moon.distanceKm, 0) + " km";
          }));
  out.row("Range rate", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.moon.rangeRateMs, 1, true) + " m/s";
          }));
  if (r.freqMhz) {
    out.row("Self echo", eachStation([](const sky::StationMoonData& m) {
              // Read without a test of its own, so it relies on the Doppler being set whenever a
              // frequency is given.
              return fixedText(*m.selfEchoDopplerHz, 0, true) + " Hz";
            }));
  }
  out.row("Polarisation", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.polarisationDeg, 1, true);
          }));
  // The station's own echo.
  if (r.freqMhz) {
    out.row("Sky temperature", eachStation([](const sky::StationMoonData& m) {
              return optionalText(m.echo.skyTempK, 1, " K");
            }));
    out.row("Echo path loss", eachStation([](const sky::StationMoonData& m) {
              return optionalText(m.echo.pathLossDb, 2, " dB");
            }));
    out.row("Echo degradation", eachStation([](const sky::StationMoonData& m) {
              return optionalText(m.echo.degradationDb, 2, " dB");
            }));
    out.row("Echo spread", eachStation([](const sky::StationMoonData& m) {
              return optionalText(m.echo.spreadHz, 2, " Hz");
            }));
  }
  out.row("Echo delay", eachStation([](const sky::StationMoonData& m) {
            return fixedText(m.echo.echoDelayS, 3) + " s";
          }));
  bool masked = false;
  // Azimuth 0 only probes whether a mask exists. The test is on the optional and not its value, so
  // a mask of 0 degrees at that azimuth counts too.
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
    // A station without a mask is judged against 0 degrees. The wording below depends on whether
    // there is a mask, so with one even a Moon under 0 degrees is said to be behind it.
    if (moonUp(s[i]->moon.elevationDeg, h.value_or(0))) continue;
    out.text +=
        r.calls[i] + (h ? ": Moon behind the horizon mask\n" : ": Moon below the horizon\n");
  }
  if (d.pair) {
    const sky::PairMoonData& p = *d.pair;
    out.text += "\n";
    // Testing one direction covers both, so the two Dopplers have to be set together.
    if (p.dopplerAToBHz) {
      out.row("Doppler A to B", {fixedText(*p.dopplerAToBHz, 0, true) + " Hz"});
      out.row("Doppler B to A", {fixedText(*p.dopplerBToAHz, 0, true) + " Hz"});
    }
    out.row("Pol. offset", {fixedText(p.polarisationOffsetDeg, 1, true) + " degrees"});
    out.row("Mismatch loss", {fixedText(p.mismatchLossDb, 1) + " dB"});
    if (r.freqMhz) {
      out.row("Path loss", {optionalText(p.path.pathLossDb, 2, " dB") + " (A to B or B to A)"});
      // The remark is added only to a figure, so a missing one stays a plain dash.
      out.row("Degradation", {optionalText(p.path.degradationDb, 2, " dB") +
                              (p.path.degradationDb ? " (under the mean of both skies)" : "")});
      out.row("Spread", {optionalText(p.path.spreadHz, 2, " Hz")});
    }
    out.row("Delay", {fixedText(p.path.echoDelayS, 3) + " s"});
  }
  const sky::MoonSky& m = d.moon;
  out.text += "\n";
  out.row("Moon RA", {hoursMinutesText(m.raDeg)});
  out.row("Moon Dec", {fixedText(m.decDeg, 2, true) + " degrees"});
  out.row("Moon distance", {fixedText(m.distanceKm, 0) + " km (from the Earth's centre)"});
  out.row("Distance loss",
          {fixedText(m.distanceLossDb, 2, true) + " dB over 356400 km (negative when closer)"});
  // noiseMark() returns an empty text when no station is close to the source, which leaves the row
  // with the separation alone.
  out.row("Sun", {fixedText(m.sunSeparationDeg, 1) + " degrees from the Moon" +
                  noiseMark(r, d, true, "Sun noise")});
  out.row("Galactic centre", {fixedText(m.galacticCentreSeparationDeg, 1) +
                              " degrees from the Moon" + noiseMark(r, d, false, "sky noise")});
  return out.text;
}

}  // namespace

std::vector<StationPosition> moonStations(const MoonRequest& r, const StationLookup& stations) {
  return stationsOf(r.calls, stations);
}

// Needs at least one position. The second station is set only when there are two, and sky may be
// null: it goes on to the Moon data and, for text, to the head line.
std::string moonReport(const MoonRequest& r, const std::vector<StationPosition>& where,
                       const sky::SkyConditions* sky) {
  std::optional<sky::Station> a = skyStation(where[0]);
  std::optional<sky::Station> b;
  if (where.size() > 1) b = skyStation(where[1]);
  sky::MoonData d = sky::moonData(sky::utcFromMinutes(r.at), r.freqMhz, a, b, sky);
  return r.json ? jsonReport(r, where, d) : textReport(r, where, d, sky);
}

}  // namespace lunaplan

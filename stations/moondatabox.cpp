#include "stations/moondatabox.h"

#include <cmath>
#include <cstdio>

#include "book/frequency.h"
#include "book/schedule.h"
#include "console/boxes.h"
#include "dates/nearestyear.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"
#include "sky/moondata.h"
#include "stations/stationfile.h"

namespace lunaplan {

namespace {

constexpr char kDegree = static_cast<char>(248);
constexpr int kLabelWidth = 14;
constexpr int kColumnWidth = 21;

// The date and time of the line in the year nearest to today.
std::optional<UtcTime> lineTime(const MoonDataLine& line, std::time_t now) {
  std::optional<int> mo = digitsValue(line.mo), day = digitsValue(line.day),
                     time = digitsValue(line.time);
  if (!mo || !day || !time) return std::nullopt;
  return nearestUtcTime(*mo, *day, *time / 100, *time % 100, utcDateOf(now));
}

std::string degrees(double value, int decimals, bool sign = false) {
  return fixedText(value, decimals, sign) + kDegree;
}

// A frequency of the book's four-character field in MHz, as typed: "1296", "432.1".
std::string frequencyText(double mhz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", mhz);
  return buf;
}

std::string padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// A row of a label and one cell for each station shown.
struct StationRows {
  bool showA, showB;
  std::vector<std::string>& rows;
  void add(const std::string& label, const std::string& a, const std::string& b) {
    std::string row = padded(label, kLabelWidth);
    if (showA) row += padded(a, kColumnWidth);
    if (showB) row += b;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
};

std::string location(const StationCoordinates& c) {
  return fixedText(std::fabs(c.latitude), 2) + (c.latitude < 0 ? " S  " : " N  ") +
         fixedText(std::fabs(c.westLongitude), 2) + (c.westLongitude < 0 ? " E" : " W");
}

std::optional<sky::Station> skyStation(const std::optional<StationCoordinates>& c) {
  if (!c) return std::nullopt;
  return sky::Station{c->latitude, -c->westLongitude, 0};
}

// Each note on rows of its own, broken between words at the box's width.
void addNotes(std::vector<std::string>& rows, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) {
    std::string row;
    std::size_t start = 0;
    while (start < note.size()) {
      std::size_t end = note.find(' ', start);
      std::string word = note.substr(start, end == std::string::npos ? end : end - start);
      start = end == std::string::npos ? note.size() : end + 1;
      if (!row.empty() && row.size() + 1 + word.size() > kMoonDataWidth) {
        rows.push_back(row);
        row.clear();
      }
      row += (row.empty() ? "" : " ") + word;
    }
    if (!row.empty()) rows.push_back(row);
  }
}

// What the box is for: the line's date and time and its frequency, where they are known.
std::string titleOf(const std::optional<UtcTime>& when, const std::optional<double>& freqMhz) {
  std::string title = " Moon data ";
  if (when) title += isoDate(*when) + " " + clockTime(*when) + " UTC ";
  if (freqMhz) title += frequencyText(*freqMhz) + " MHz ";
  return title;
}

// The calls and where the stations are: "not known" for a call EME.PCH does not hold, "not
// usable" for one whose record is no location.
void addStationRows(StationRows& table, const MoonDataLine& line,
                    const std::optional<StationCoordinates>& a,
                    const std::optional<StationCoordinates>& b, const PairCoordinates& found) {
  if (!table.showA && !table.showB) return;
  table.add("", line.statA, line.statB);
  auto where = [](const std::optional<StationCoordinates>& c, const std::string& problem) {
    return c ? location(*c) : std::string(problem.empty() ? "not known" : "not usable");
  };
  table.add("Location", where(a, found.problemA), where(b, found.problemB));
}

// Where each station points and what the Moon's motion does to its signals; "-" for a
// station whose location is not known.
void addStationMoonRows(StationRows& table, const sky::MoonData& d, bool withFrequency) {
  if (!d.a && !d.b) return;
  auto row = [&](const std::string& label, auto text) {
    auto cell = [&](const std::optional<sky::StationMoonData>& s) {
      return s ? text(*s) : std::string("-");
    };
    table.add(label, cell(d.a), cell(d.b));
  };
  row("Azimuth/El", [](const sky::StationMoonData& s) {
    return degrees(s.moon.azimuthDeg, 1) + " / " + degrees(s.moon.elevationDeg, 1);
  });
  row("Distance",
      [](const sky::StationMoonData& s) { return fixedText(s.moon.distanceKm, 0) + " km"; });
  row("Range rate", [](const sky::StationMoonData& s) {
    return fixedText(s.moon.rangeRateMs, 1, true) + " m/s";
  });
  if (withFrequency) {
    row("Self echo", [](const sky::StationMoonData& s) {
      return fixedText(*s.selfEchoDopplerHz, 0, true) + " Hz";
    });
  }
  row("Polarisation",
      [](const sky::StationMoonData& s) { return degrees(s.polarisationDeg, 1, true); });
}

// Between the two stations: the Doppler of the path both ways and their polarisations.
void addPairRows(std::vector<std::string>& rows, const sky::PairMoonData& pair) {
  if (pair.dopplerAToBHz) {
    rows.push_back(padded("Doppler", kLabelWidth) + "A to B " +
                   fixedText(*pair.dopplerAToBHz, 0, true) + " Hz, B to A " +
                   fixedText(*pair.dopplerBToAHz, 0, true) + " Hz");
  }
  rows.push_back(padded("Pol. offset", kLabelWidth) + degrees(pair.polarisationOffsetDeg, 1, true) +
                 ", mismatch loss " + fixedText(pair.mismatchLossDb, 1) + " dB");
}

// The Moon itself: declination, distance, path loss, and its neighbours in the sky.
void addSkyRows(std::vector<std::string>& rows, const sky::MoonSky& moon) {
  rows.push_back(padded("Moon", kLabelWidth) + "Dec " + degrees(moon.decDeg, 2, true) + ", " +
                 fixedText(moon.distanceKm, 0) + " km, path loss " + fixedText(moon.pathLossDb, 2) +
                 " dB");
  rows.push_back(padded("From the Moon", kLabelWidth) + "Sun " + degrees(moon.sunSeparationDeg, 1) +
                 (moon.sunClose() ? " NOISE!" : "") + ", galactic centre " +
                 degrees(moon.galacticCentreSeparationDeg, 1) +
                 (moon.galacticCentreClose() ? " NOISE!" : ""));
}

// The calls shown that EME.PCH does not hold, as one note ("QX8YYY and QX9ZZZ are ..."), and
// each whose record is no location with its line and its fault, so that it can be mended.
std::vector<std::string> stationNotes(const MoonDataLine& line, bool stationFile,
                                      const std::optional<StationCoordinates>& a,
                                      const std::optional<StationCoordinates>& b,
                                      const PairCoordinates& found) {
  const bool showA = !line.statA.empty(), showB = !line.statB.empty();
  if (!stationFile && (showA || showB)) return {"No EME.PCH: no station is known."};
  const bool otherB = showB && line.statB != line.statA;
  std::string missing;
  if (showA && !a && found.problemA.empty()) missing = line.statA;
  if (otherB && !b && found.problemB.empty()) {
    missing += (missing.empty() ? "" : " and ") + line.statB;
  }
  std::vector<std::string> notes;
  if (!missing.empty()) {
    notes.push_back(missing + (missing.find(" and ") == std::string::npos ? " is" : " are") +
                    " not in EME.PCH.");
  }
  if (showA && !a && !found.problemA.empty()) {
    notes.push_back(line.statA + " not usable: " + found.problemA);
  }
  if (otherB && !b && !found.problemB.empty()) {
    notes.push_back(line.statB + " not usable: " + found.problemB);
  }
  return notes;
}

// Each station shown whose Moon stands behind its horizon mask, and each whose mask cannot be
// used.
std::vector<std::string> horizonNotes(const MoonDataLine& line, const sky::MoonData& d,
                                      const HorizonFile& horizons) {
  std::vector<std::string> notes;
  auto note = [&](const std::string& call, const std::optional<sky::StationMoonData>& m) {
    const auto h = horizons.stations.find(call);
    if (call.empty() || !m || h == horizons.stations.end()) return;
    if (!h->second.problem.empty()) {
      notes.push_back(call + "'s horizon mask cannot be used: " + h->second.problem + ".");
    } else if (!sky::clearOfHorizon(m->moon.elevationDeg,
                                    h->second.mask.elevationAt(m->moon.azimuthDeg))) {
      notes.push_back(call + ": Moon behind the horizon mask.");
    }
  };
  note(line.statA, d.a);
  if (line.statB != line.statA) note(line.statB, d.b);
  return notes;
}

// What the box cannot show, and why.
std::vector<std::string> notesOf(const MoonDataLine& line, bool dated, bool withFrequency,
                                 const std::vector<std::string>& stations) {
  std::vector<std::string> notes;
  if (!dated) {
    const bool typed = !line.mo.empty() && !line.day.empty() && !line.time.empty();
    notes.push_back(typed ? "Mo, Day and Time are not a date and time."
                          : "No date and time: type Mo, Day and Time.");
  }
  notes.insert(notes.end(), stations.begin(), stations.end());
  if (!withFrequency && dated) notes.push_back("Doppler in Hz needs the frequency in MHz in Freq.");
  return notes;
}

// At most kMoonDataRows rows of at most kMoonDataWidth characters.
void fitIntoTheBox(std::vector<std::string>& rows) {
  if (static_cast<int>(rows.size()) > kMoonDataRows) rows.resize(kMoonDataRows);
  for (std::string& row : rows) {
    if (static_cast<int>(row.size()) > kMoonDataWidth) row.resize(kMoonDataWidth);
  }
}

}  // namespace

MoonDataText moonDataText(const MoonDataLine& line, const PairCoordinates& found, bool stationFile,
                          std::time_t now, const HorizonFile& horizons) {
  const std::optional<UtcTime> when = lineTime(line, now);
  const std::optional<double> freq = scheduleFrequencyMhz(line.freq);
  const bool showA = !line.statA.empty(), showB = !line.statB.empty();
  const std::optional<StationCoordinates> a = showA ? found.a : std::nullopt;
  const std::optional<StationCoordinates> b = showB ? found.b : std::nullopt;

  MoonDataText out;
  out.title = titleOf(when, freq);
  StationRows table{showA, showB, out.rows};
  addStationRows(table, line, a, b, found);
  std::vector<std::string> masked;
  if (when) {
    const sky::MoonData d =
        sky::moonData(sky::utcFromMinutes(toUtcMinute(*when)), freq, skyStation(a), skyStation(b));
    addStationMoonRows(table, d, freq.has_value());
    if (d.pair) addPairRows(out.rows, *d.pair);
    addSkyRows(out.rows, d.moon);
    masked = horizonNotes(line, d, horizons);
  }
  addNotes(out.rows, masked);
  addNotes(out.rows, notesOf(line, when.has_value(), freq.has_value(),
                             stationNotes(line, stationFile, a, b, found)));
  fitIntoTheBox(out.rows);
  return out;
}

void showMoonData(Screen& s, const DataDir& dir, const MoonDataLine& line, std::time_t now,
                  std::optional<Screen::Buffer>& saved) {
  const SavedPlace place = savePlace(s);
  // EME.HOR is the stations' own file, not the book's: one that cannot be read is said in the
  // box, and the book goes on.
  HorizonFile horizons;
  std::string horizonTrouble;
  try {
    horizons = readHorizonFile(dir, {line.statA, line.statB});
  } catch (const IoError& e) {
    horizonTrouble = e.report() + ".";
  }
  // The strict reading: the box points dishes, so it takes only a plain location.
  MoonDataText text =
      moonDataText(line, findStationPair(dir, line.statA, line.statB, Reading::kStrict),
                   dir.exists(kStationFile), now, horizons);
  if (!horizonTrouble.empty()) addNotes(text.rows, {horizonTrouble});
  fitIntoTheBox(text.rows);
  saved = s.save();
  drawBox(s, Box::kMoonData);
  const Rect inside = boxInterior(Box::kMoonData);
  auto put = [&](int col, int row, const std::string& t) {
    for (std::size_t i = 0; i < t.size() && col <= inside.right; ++i, ++col) {
      s.putCell(col, row, static_cast<std::uint8_t>(t[i]));
    }
  };
  const int width = inside.right - inside.left + 1;
  put(inside.left + (width - static_cast<int>(text.title.size())) / 2, inside.top - 1, text.title);
  for (std::size_t r = 0; r < text.rows.size(); ++r) {
    put(inside.left + 1, inside.top + static_cast<int>(r), text.rows[r]);
  }
  restorePlace(s, place);
}

void removeMoonData(Screen& s, std::optional<Screen::Buffer>& saved) {
  if (!saved) return;
  s.restore(*saved);
  saved.reset();
}

}  // namespace lunaplan

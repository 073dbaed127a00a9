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

// A spread in Hz, to a tenth below 10 Hz.
std::string spreadText(double hz) {
  return fixedText(hz, hz < 10 ? 1 : 0) + " Hz";
}

// Where each station points, what the Moon's motion does to its signals and the sky behind the
// Moon as it sees it; "-" for a station whose location is not known.
// A station whose Moon stands behind its horizon mask has " MASK" after its elevation.
void addStationMoonRows(StationRows& table, const sky::MoonData& d, bool withFrequency,
                        bool behindA, bool behindB) {
  if (!d.a && !d.b) return;
  auto row = [&](const std::string& label, auto text) {
    auto cell = [&](const std::optional<sky::StationMoonData>& s) {
      return s ? text(*s) : std::string("-");
    };
    table.add(label, cell(d.a), cell(d.b));
  };
  auto azimuthElevation = [](const std::optional<sky::StationMoonData>& s, bool behind) {
    if (!s) return std::string("-");
    return degrees(s->moon.azimuthDeg, 1) + " / " + degrees(s->moon.elevationDeg, 1) +
           (behind ? " MASK" : "");
  };
  table.add("Azimuth/El", azimuthElevation(d.a, behindA), azimuthElevation(d.b, behindB));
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
  const sky::StationMoonData& shown = d.a ? *d.a : *d.b;
  if (shown.echo.skyTempK) {
    row("Tsky/Dgrd", [](const sky::StationMoonData& s) {
      return fixedText(*s.echo.skyTempK, 0) + " K / " + fixedText(*s.echo.degradationDb, 1) + " dB";
    });
  }
}

// How good a path is: its loss, its degradation (with the sky map) and its spread.
std::string pathText(const sky::EchoFigures& f) {
  return fixedText(*f.pathLossDb, 1) + " dB" +
         (f.degradationDb ? ", Dgrd " + fixedText(*f.degradationDb, 1) + " dB" : "") + ", spread " +
         spreadText(*f.spreadHz);
}

// Between the two stations: the Doppler of the path both ways, their polarisations and, with a
// frequency, how good the path is.
void addPairRows(std::vector<std::string>& rows, const sky::PairMoonData& pair) {
  if (pair.dopplerAToBHz) {
    rows.push_back(padded("Doppler", kLabelWidth) + "A to B " +
                   fixedText(*pair.dopplerAToBHz, 0, true) + " Hz, B to A " +
                   fixedText(*pair.dopplerBToAHz, 0, true) + " Hz");
  }
  rows.push_back(padded("Pol. offset", kLabelWidth) + degrees(pair.polarisationOffsetDeg, 1, true) +
                 ", mismatch loss " + fixedText(pair.mismatchLossDb, 1) + " dB");
  if (pair.path.pathLossDb) rows.push_back(padded("Path loss", kLabelWidth) + pathText(pair.path));
}

// One station alone, with a frequency: how good its own echo is.
void addEchoRow(std::vector<std::string>& rows, const sky::MoonData& d) {
  const std::optional<sky::StationMoonData>& s = d.a ? d.a : d.b;
  if (d.pair || !s || !s->echo.pathLossDb) return;
  rows.push_back(padded("Echo loss", kLabelWidth) + pathText(s->echo));
}

// The Moon itself: declination, distance, the distance term, and its neighbours in the sky
// ("NOISE!" within two beam widths of the Moon, or 10 degrees without a frequency, as a
// station sees it).
void addSkyRows(std::vector<std::string>& rows, const sky::MoonData& d) {
  const sky::MoonSky& moon = d.moon;
  rows.push_back(padded("Moon", kLabelWidth) + "Dec " + degrees(moon.decDeg, 2, true) + ", " +
                 fixedText(moon.distanceKm, 0) + " km, distance " +
                 fixedText(moon.distanceLossDb, 2, true) + " dB");
  // Both marked (the Sun near the galactic centre in December) the centre's name is short.
  auto neighbours = [&](const char* centre) {
    return padded("From the Moon", kLabelWidth) + "Sun " + degrees(moon.sunSeparationDeg, 1) +
           (d.sunNoise ? " NOISE!" : "") + ", " + centre + " " +
           degrees(moon.galacticCentreSeparationDeg, 1) + (d.galacticCentreNoise ? " NOISE!" : "");
  };
  std::string row = neighbours("galactic centre");
  if (static_cast<int>(row.size()) > kMoonDataWidth) row = neighbours("gal. centre");
  rows.push_back(row);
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

// What the horizon masks say of the line: each station shown whose Moon stands behind its mask
// (marked beside its elevation, and in a note where the box has room), and each whose mask
// cannot be used.
struct HorizonMarks {
  bool behindA = false, behindB = false;
  std::vector<std::string> notes;
};

HorizonMarks horizonMarks(const MoonDataLine& line, const sky::MoonData& d,
                          const HorizonFile& horizons) {
  HorizonMarks marks;
  auto mark = [&](const std::string& call, const std::optional<sky::StationMoonData>& m,
                  bool& behind) {
    const auto h = horizons.stations.find(call);
    if (call.empty() || !m || h == horizons.stations.end()) return;
    if (!h->second.problem.empty()) {
      // On one row of the box: where the fault is ("EME.HOR line 9"); stations says what.
      const std::string& p = h->second.problem;
      marks.notes.push_back(call + "'s horizon mask not used: " + p.substr(0, p.find(':')) + ".");
    } else if (!sky::clearOfHorizon(m->moon.elevationDeg,
                                    h->second.mask.elevationAt(m->moon.azimuthDeg))) {
      behind = true;
      marks.notes.push_back(call + ": Moon behind the horizon mask.");
    }
  };
  mark(line.statA, d.a, marks.behindA);
  if (line.statB != line.statA) mark(line.statB, d.b, marks.behindB);
  return marks;
}

// What the box cannot show, and why: skyNote says why a frequency has no sky temperature.
std::vector<std::string> notesOf(const MoonDataLine& line, bool dated, bool withFrequency,
                                 const std::vector<std::string>& stations,
                                 const std::optional<std::string>& skyNote) {
  std::vector<std::string> notes;
  if (!dated) {
    const bool typed = !line.mo.empty() && !line.day.empty() && !line.time.empty();
    notes.push_back(typed ? "Mo, Day and Time are not a date and time."
                          : "No date and time: type Mo, Day and Time.");
  }
  notes.insert(notes.end(), stations.begin(), stations.end());
  if (dated && !withFrequency) notes.push_back("Doppler, Tsky and path loss need Freq in MHz.");
  if (dated && skyNote) notes.push_back(*skyNote);
  return notes;
}

// The conditions of the line's frequency: its default beam, a receiver of 80 K.
std::optional<sky::SkyConditions> conditionsOf(const MoonDataSky& sky, std::optional<double> freq) {
  if (!sky.map || !freq) return std::nullopt;
  return sky::SkyConditions::make(*sky.map, *freq);
}

// Why a frequency has no sky temperature: the map's error, or a frequency outside it.
std::optional<std::string> skyNoteOf(const MoonDataSky& sky, std::optional<double> freq,
                                     const std::optional<sky::SkyConditions>& conditions) {
  if (!freq || conditions) return std::nullopt;
  if (!sky.map) return sky.error;
  return "No sky temperature outside " + fixedText(sky.map->lowestMhz(), 0) + " to " +
         fixedText(sky.map->highestMhz(), 0) + " MHz.";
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
                          std::time_t now, const MoonDataSky& sky, const HorizonFile& horizons) {
  const std::optional<UtcTime> when = lineTime(line, now);
  const std::optional<double> freq = scheduleFrequencyMhz(line.freq);
  const bool showA = !line.statA.empty(), showB = !line.statB.empty();
  const std::optional<StationCoordinates> a = showA ? found.a : std::nullopt;
  const std::optional<StationCoordinates> b = showB ? found.b : std::nullopt;

  MoonDataText out;
  out.title = titleOf(when, freq);
  StationRows table{showA, showB, out.rows};
  addStationRows(table, line, a, b, found);
  const std::optional<sky::SkyConditions> conditions = conditionsOf(sky, freq);
  std::vector<std::string> masked;
  if (when) {
    const sky::MoonData d =
        sky::moonData(sky::utcFromMinutes(toUtcMinute(*when)), freq, skyStation(a), skyStation(b),
                      conditions ? &*conditions : nullptr);
    const HorizonMarks marks = horizonMarks(line, d, horizons);
    addStationMoonRows(table, d, freq.has_value(), marks.behindA, marks.behindB);
    if (d.pair) addPairRows(out.rows, *d.pair);
    addEchoRow(out.rows, d);
    addSkyRows(out.rows, d);
    masked = marks.notes;
  }
  addNotes(out.rows, masked);
  addNotes(out.rows,
           notesOf(line, when.has_value(), freq.has_value(),
                   stationNotes(line, stationFile, a, b, found), skyNoteOf(sky, freq, conditions)));
  fitIntoTheBox(out.rows);
  return out;
}

void showMoonData(Screen& s, const DataDir& dir, const MoonDataLine& line, std::time_t now,
                  const MoonDataSky& sky, std::optional<Screen::Buffer>& saved) {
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
                   dir.exists(kStationFile), now, sky, horizons);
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

#include "stations/moondatabox.h"

#include <cmath>
#include <cstdio>

#include "book/frequency.h"
#include "book/schedule.h"
#include "console/boxes.h"
#include "moon/moon.h"
#include "moon/year.h"
#include "sky/moondata.h"
#include "stations/stationfile.h"

namespace lunaplan {

namespace {

constexpr char kDegree = static_cast<char>(248);
constexpr int kLabelWidth = 14;
constexpr int kColumnWidth = 21;
// Day number (moon/moon.h) of 1970-01-01, the start of the UTC instants.
constexpr long kUnixEpochDayNumber = 43040;

// The date and time of the line in the year nearest to today.
struct LineTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

bool leapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::optional<LineTime> lineTime(const MoonDataLine& line, std::time_t now) {
  std::optional<int> mo = digitsValue(line.mo), day = digitsValue(line.day),
                     time = digitsValue(line.time);
  if (!mo || !day || !time) return std::nullopt;
  if (*mo < 1 || *mo > 12 || *day < 1 || *time / 100 > 23 || *time % 100 > 59) return std::nullopt;
  const int year = moon::elevationYear(*mo, *day, moon::todayUtc(now));
  const int length = *mo == 2 && leapYear(year) ? 29 : monthLength(*mo);
  if (*day > length) return std::nullopt;
  return LineTime{year, *mo, *day, *time / 100, *time % 100};
}

sky::UtcInstant instantOf(const LineTime& t) {
  const long days = moon::dayNumber(t.year, t.month, t.day) - kUnixEpochDayNumber;
  return sky::UtcInstant{static_cast<double>(days) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0};
}

std::string format(const char* fmt, double value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, fmt, value);
  std::string out = buf;
  // "-0.0" says no more than "0.0".
  if (out[0] == '-' && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string degrees(const char* fmt, double value) {
  return format(fmt, value) + kDegree;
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
  return format("%.2f", std::fabs(c.latitude)) + (c.latitude < 0 ? " S  " : " N  ") +
         format("%.2f", std::fabs(c.westLongitude)) + (c.westLongitude < 0 ? " E" : " W");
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

}  // namespace

MoonDataText moonDataText(const MoonDataLine& line, const PairCoordinates& found, bool stationFile,
                          std::time_t now) {
  MoonDataText out;
  std::vector<std::string> notes;
  const std::optional<LineTime> when = lineTime(line, now);
  const std::optional<double> freq = scheduleFrequencyMhz(line.freq);
  const bool showA = !line.statA.empty(), showB = !line.statB.empty();
  const std::optional<StationCoordinates> a = showA ? found.a : std::nullopt;
  const std::optional<StationCoordinates> b = showB ? found.b : std::nullopt;

  out.title = " Moon data ";
  if (when) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d UTC ", when->year, when->month,
                  when->day, when->hour, when->minute);
    out.title += buf;
  }
  if (freq) out.title += format("%g", *freq) + " MHz ";

  StationRows table{showA, showB, out.rows};
  if (showA || showB) {
    table.add("", line.statA, line.statB);
    auto where = [](const std::optional<StationCoordinates>& c, const std::string& problem) {
      return c ? location(*c) : std::string(problem.empty() ? "not known" : "not usable");
    };
    table.add("Location", where(a, found.problemA), where(b, found.problemB));
  }
  if (when) {
    sky::MoonData d = sky::moonData(instantOf(*when), freq, skyStation(a), skyStation(b));
    auto cell = [](const std::optional<sky::StationMoonData>& s, auto text) {
      return s ? text(*s) : std::string("-");
    };
    if (d.a || d.b) {
      table.add("Azimuth/El",
                cell(d.a,
                     [](const sky::StationMoonData& s) {
                       return degrees("%.1f", s.moon.azimuthDeg) + " / " +
                              degrees("%.1f", s.moon.elevationDeg);
                     }),
                cell(d.b, [](const sky::StationMoonData& s) {
                  return degrees("%.1f", s.moon.azimuthDeg) + " / " +
                         degrees("%.1f", s.moon.elevationDeg);
                }));
      auto distance = [](const sky::StationMoonData& s) {
        return format("%.0f", s.moon.distanceKm) + " km";
      };
      table.add("Distance", cell(d.a, distance), cell(d.b, distance));
      auto rate = [](const sky::StationMoonData& s) {
        return format("%+.1f", s.moon.rangeRateMs) + " m/s";
      };
      table.add("Range rate", cell(d.a, rate), cell(d.b, rate));
      if (freq) {
        auto echo = [](const sky::StationMoonData& s) {
          return format("%+.0f", *s.selfEchoDopplerHz) + " Hz";
        };
        table.add("Self echo", cell(d.a, echo), cell(d.b, echo));
      }
      auto polarisation = [](const sky::StationMoonData& s) {
        return degrees("%+.1f", s.polarisationDeg);
      };
      table.add("Polarisation", cell(d.a, polarisation), cell(d.b, polarisation));
    }
    if (d.pair) {
      if (d.pair->dopplerAToBHz) {
        out.rows.push_back(padded("Doppler", kLabelWidth) + "A to B " +
                           format("%+.0f", *d.pair->dopplerAToBHz) + " Hz, B to A " +
                           format("%+.0f", *d.pair->dopplerBToAHz) + " Hz");
      }
      out.rows.push_back(padded("Pol. offset", kLabelWidth) +
                         degrees("%+.1f", d.pair->polarisationOffsetDeg) + ", mismatch loss " +
                         format("%.1f", d.pair->mismatchLossDb) + " dB");
    }
    out.rows.push_back(padded("Moon", kLabelWidth) + "Dec " + degrees("%+.2f", d.moon.decDeg) +
                       ", " + format("%.0f", d.moon.distanceKm) + " km, path loss " +
                       format("%.2f", d.moon.pathLossDb) + " dB");
    out.rows.push_back(padded("From the Moon", kLabelWidth) + "Sun " +
                       degrees("%.1f", d.moon.sunSeparationDeg) +
                       (d.moon.sunClose() ? " NOISE!" : "") + ", galactic centre " +
                       degrees("%.1f", d.moon.galacticCentreSeparationDeg) +
                       (d.moon.galacticCentreClose() ? " NOISE!" : ""));
  } else if (line.mo.empty() || line.day.empty() || line.time.empty()) {
    notes.push_back("No date and time: type Mo, Day and Time.");
  } else {
    notes.push_back("Mo, Day and Time are not a date and time.");
  }
  if (!stationFile && (showA || showB)) {
    notes.push_back("No EME.PCH: no station is known.");
  } else {
    // A record that is no location is named with its line and its fault, so it can be mended.
    std::string missing;
    if (showA && !a && found.problemA.empty()) missing = line.statA;
    if (showB && !b && found.problemB.empty() && line.statB != line.statA) {
      missing += (missing.empty() ? "" : " and ") + line.statB;
    }
    if (showA && !a && !found.problemA.empty()) {
      notes.push_back(line.statA + " not usable: " + found.problemA);
    }
    if (showB && !b && !found.problemB.empty() && line.statB != line.statA) {
      notes.push_back(line.statB + " not usable: " + found.problemB);
    }
    if (!missing.empty()) {
      notes.push_back(missing + (missing.find(" and ") == std::string::npos ? " is" : " are") +
                      " not in EME.PCH.");
    }
  }
  if (!freq && when) notes.push_back("Doppler in Hz needs the frequency in MHz in Freq.");
  addNotes(out.rows, notes);
  if (static_cast<int>(out.rows.size()) > kMoonDataRows) out.rows.resize(kMoonDataRows);
  for (std::string& row : out.rows) {
    if (static_cast<int>(row.size()) > kMoonDataWidth) row.resize(kMoonDataWidth);
  }
  return out;
}

void showMoonData(Screen& s, const DataDir& dir, const MoonDataLine& line, std::time_t now,
                  std::optional<Screen::Buffer>& saved) {
  const SavedPlace place = savePlace(s);
  // The strict reading: the box points dishes, so it takes only a plain location.
  const MoonDataText text =
      moonDataText(line, findStationPair(dir, line.statA, line.statB, Reading::kStrict),
                   dir.exists(kStationFile), now);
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

#include "stations/location.h"

#include <charconv>
#include <cmath>

#include "book/schedule.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "stations/personals.h"
#include "stations/stationfile.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 177;
constexpr int kFieldColumn = 65;
constexpr int kCallRow = 21;
constexpr int kSecondRow = 22;
constexpr int kLongitudeRow = 23;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Hundredths of a non-negative value, a half rounded up, as "d.dd".
std::string twoDecimals(double value) {
  long long hundredths = static_cast<long long>(std::floor(value * 100.0 + 0.5));
  std::string frac = std::to_string(hundredths % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return std::to_string(hundredths / 100) + "." + frac;
}

// Step 1 of reading a typed location: a blank before the hemisphere letter is dropped.
void dropBlankBeforeLetter(std::string& text) {
  if (text.size() >= 2 && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
}

// Takes the hemisphere letter off the end of the text.
bool takeHemisphere(std::string& text, char& letter) {
  if (text.empty()) return false;
  switch (text.back()) {
    case 'E':
    case 'N':
    case 'S':
    case 'W':
      letter = text.back();
      text.pop_back();
      return true;
    default:
      return false;
  }
}

// Rebuilds a text from its digits around the first separator: degree digits before it, at
// most maxDegrees of them, and at most two digits after it, joined by a point.
bool rebuildAround(std::string& text, char separator, std::size_t maxDegrees) {
  std::size_t at = text.find(separator);
  std::string degrees;
  std::string fraction;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isDigit(text[i])) continue;
    (i < at ? degrees : fraction) += text[i];
  }
  if (degrees.size() > maxDegrees || fraction.size() > 2) return false;
  text = degrees + "." + fraction;
  return true;
}

bool minutesBelowSixty(const std::string& degreesDotMinutes) {
  std::size_t dot = degreesDotMinutes.find('.');
  return dot == std::string::npos || toNumber(degreesDotMinutes.substr(dot + 1)) < 60;
}

}  // namespace

bool looksLikeGridSquare(const std::string& text) {
  auto field = [](char c) { return c >= 'A' && c <= 'R'; };
  return text.size() >= 2 && field(text[0]) && field(text[1]);
}

std::string completeGridSquare(const std::string& square) {
  if (square.size() == 4 || square.size() == 5) return square.substr(0, 4) + "EE";
  return square;
}

bool validGridSquare(const std::string& s) {
  auto in = [](char c, char from, char to) { return c >= from && c <= to; };
  return s.size() == 6 && in(s[0], 'A', 'R') && in(s[1], 'A', 'R') && in(s[2], '0', '9') &&
         in(s[3], '0', '9') && in(s[4], 'A', 'X') && in(s[5], 'A', 'X');
}

GeoPoint gridToLocation(const std::string& s) {
  const int f1 = s[0] - 'A', f2 = s[1] - 'A';
  const int s1 = s[2] - '0', s2 = s[3] - '0';
  const int u1 = s[4] - 'A', u2 = s[5] - 'A';
  GeoPoint g;
  g.longitude = f1 * 20 - 180 + s1 * 2 + u1 * 5 / 60.0;
  g.latitude = f2 * 10 - 90 + s2 + u2 * 2.5 / 60.0;
  return g;
}

std::optional<LocationLines> gridSquareLines(const std::string& typed) {
  std::string square = completeGridSquare(typed);
  if (!validGridSquare(square)) return std::nullopt;
  GeoPoint g = gridToLocation(square);
  return LocationLines{latitudeLine(g.latitude), longitudeLine(g.longitude)};
}

std::string latitudeLine(double latitude) {
  return twoDecimals(std::fabs(latitude)) + (latitude < 0 ? " S" : " N");
}

std::string longitudeLine(double longitude) {
  return twoDecimals(std::fabs(longitude)) + (longitude < 0 ? " W" : " E");
}

std::string degreesMinutesToDecimal(const std::string& text) {
  std::size_t dot = text.find('.');
  long long degrees = 0;
  long long minutes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isDigit(text[i])) continue;
    long long& part = i < dot ? degrees : minutes;
    if (part < 100000000) part = part * 10 + (text[i] - '0');
  }
  // Hundredths of degrees + minutes / 60, rounded: (minutes total) * 100 / 60, never a half.
  long long hundredths = ((degrees * 60 + minutes) * 10 + 3) / 6;
  std::string frac = std::to_string(hundredths % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return std::to_string(hundredths / 100) + "." + frac;
}

std::optional<double> parseLocationNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  auto digits = [&]() {
    std::size_t from = i;
    while (i < n && isDigit(text[i])) ++i;
    return i > from;
  };
  if (!digits()) return std::nullopt;
  if (i < n && text[i] == '.') {
    ++i;
    if (!digits()) return std::nullopt;
  }
  bool tinyIfOutOfRange = false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) tinyIfOutOfRange = text[i++] == '-';
    if (!digits()) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  // from_chars reads the point whatever the locale says, and takes no "+".
  if (text[start] == '+') ++start;
  double value = 0;
  auto result = std::from_chars(text.data() + start, text.data() + n, value);
  if (result.ec == std::errc::result_out_of_range) {
    value = tinyIfOutOfRange ? 0.0 : HUGE_VAL;
  } else if (result.ec != std::errc() || result.ptr != text.data() + n) {
    return std::nullopt;
  }
  return value;
}

std::optional<LocationLines> typedLocationLines(std::string lat, std::string lon) {
  dropBlankBeforeLetter(lat);
  dropBlankBeforeLetter(lon);
  char latLetter = 0;
  char lonLetter = 0;
  if (!takeHemisphere(lat, latLetter) || !takeHemisphere(lon, lonLetter)) return std::nullopt;
  auto has = [](const std::string& t, char c) { return t.find(c) != std::string::npos; };
  if (has(lat, '.') && has(lon, '.')) {
    if (!rebuildAround(lat, '.', 2) || !rebuildAround(lon, '.', 3)) return std::nullopt;
  }
  if (has(lat, ' ') && has(lon, ' ')) {
    if (!rebuildAround(lat, ' ', 2) || !rebuildAround(lon, ' ', 3)) return std::nullopt;
    // Sixty minutes and more are no minutes of a degree: a typing error, not a location.
    if (!minutesBelowSixty(lat) || !minutesBelowSixty(lon)) return std::nullopt;
    lat = degreesMinutesToDecimal(lat);
    lon = degreesMinutesToDecimal(lon);
  }
  std::optional<double> latValue = parseLocationNumber(lat);
  std::optional<double> lonValue = parseLocationNumber(lon);
  // A latitude beyond 90 or a longitude beyond 180 degrees, either way, is no place on Earth.
  if (!latValue || !lonValue || std::fabs(*latValue) > 90 || std::fabs(*lonValue) > 180) {
    return std::nullopt;
  }
  return LocationLines{lat + " " + latLetter, lon + " " + lonLetter};
}

namespace {

// One location entry: the three texts, the personals given on F9, and how input ended.
struct LocationEntry {
  LocationEntry(Console& console, const std::string& entryCall)
      : con(console), callEntry(entryCall) {}
  Console& con;
  std::string callEntry;  // the call of the Call Entry window, for F9
  std::string call;
  std::string second;  // grid square or latitude
  std::string longitude;
  bool abandoned = false;
  Key lastKey;
  Personals personals;
};

// Reads one field at column 65 of a screen row, up to max characters.
void readField(LocationEntry& e, std::string& text, int row, std::size_t max) {
  Screen& s = e.con.screen;
  auto column = [&]() { return kFieldColumn + static_cast<int>(text.size()); };
  s.window(area::kFullScreen);
  s.gotoXY(column(), row);
  for (;;) {
    Key key = e.con.readKey();
    e.lastKey = key;
    if (key.extended) {
      // F9 opens the personals entry for the call in the Call Entry window; whatever it
      // holds when it closes becomes the personals of the new station.
      personalsKey(e.con, key, e.callEntry, e.personals);
      continue;
    }
    if (key.code == keys::kEsc) {
      e.abandoned = true;
      return;
    }
    if (key.code == keys::kEnter) return;
    if (key.code == keys::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        s.gotoXY(column(), row);
        s.writeChar(kFill);
        s.gotoXY(column(), row);
      }
      continue;
    }
    // Control characters have no place in the station file; a 26 would even end it.
    if (key.code < 32 || key.code == 127) continue;
    if (text.size() < max) {
      text += upcase(static_cast<char>(key.code));
      s.writeChar(static_cast<std::uint8_t>(text.back()));
    }
  }
}

void drawEntryBox(Screen& s) {
  drawBox(s, Box::kEntry);
  s.window(area::kFullScreen);
  struct Line {
    int row;
    const char* label;
    int width;
  };
  const Line lines[] = {
      {kCallRow, "       Call: ", 10},
      {kSecondRow, "GridSqr/Lat: ", 6},
      {kLongitudeRow, "       Long: ", 7},
  };
  s.gotoXY(52, 20);
  s.write(" Use F9 for personals. ");
  for (const Line& l : lines) {
    s.gotoXY(52, l.row);
    s.write(l.label);
    for (int i = 0; i < l.width; ++i) s.writeChar(kFill);
  }
}

// "ERROR!" and "Try again!" in the box, the alarm, three seconds.
void showEntryError(Console& con, int tryAgainColumn) {
  Screen& s = con.screen;
  clearArea(s, Rect{60, 21, 76, 23});
  s.window(area::kFullScreen);
  s.gotoXY(65, 22);
  s.write("ERROR!");
  s.gotoXY(tryAgainColumn, 23);
  s.write("Try again!");
  con.beep(Beep::kAlarm);
  con.delay(3000);
  // Keys struck while the box stood were meant for the entry that failed.
  con.discardKeys();
}

void store(DataDir& dir, const LocationEntry& e, const LocationLines& lines) {
  appendStation(
      dir, Station{e.call, lines.latitude, lines.longitude, e.personals.name, e.personals.other});
}

}  // namespace

void enterLocation(Console& con, DataDir& dir, const std::string& call) {
  LocationEntry e(con, call);
  drawEntryBox(con.screen);
  // A station is known by the text of its call before the first blank: Enter on a call that
  // gives none is not taken, since such a station would stand for every empty call.
  for (;;) {
    readField(e, e.call, kCallRow, 10);
    if (e.abandoned || (!e.call.empty() && e.call.front() != ' ')) break;
    con.beep(Beep::kWarning);
  }
  if (!e.abandoned) readField(e, e.second, kSecondRow, 6);
  if (looksLikeGridSquare(e.second)) {
    // A grid square is stored however its field was ended, ESC included.
    std::optional<LocationLines> lines = gridSquareLines(e.second);
    if (!lines) return showEntryError(con, 63);
    return store(dir, e, *lines);
  }
  if (!e.abandoned) readField(e, e.longitude, kLongitudeRow, 7);
  std::optional<LocationLines> lines;
  if (!e.abandoned) lines = typedLocationLines(e.second, e.longitude);
  if (lines) return store(dir, e, *lines);
  if (!e.lastKey.isChar(keys::kEsc)) showEntryError(con, 60);
}

}  // namespace lunaplan

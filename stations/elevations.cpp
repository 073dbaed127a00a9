/*
 * Turns the calls, date and time of a schedule line into two short elevation texts and puts them
 * in the header. A request saves the screen, shows a waiting box, has the lookup build "EA:EB",
 * then restores the screen and writes each side that has text. Clearing works on the same two
 * areas.
 */
#include "stations/elevations.h"

#include "console/boxes.h"
#include "console/layout.h"
#include "moon/numeric.h"
#include "moon/year.h"
#include "stations/coordinates.h"

namespace lunaplan {

namespace {

constexpr Rect kStatAResult{8, 1, 11, 1};
constexpr Rect kStatBResult{20, 1, 23, 1};

// The cut to three characters bounds each side of the pair.
std::string elevationOf(ElevationTextFn text, const StationCoordinates& c, int month, int day,
                        int time) {
  if (!text) text = &moon::elevationTextToday<moon::DoublePolicy>;
  return text(c.latitude, c.westLongitude, month, day, time).substr(0, 3);
}

void writeResult(Screen& s, const Rect& area, const std::string& text) {
  s.window(area);
  s.clrScr();
  // The area is one row of four cells and the text at most three, so nothing scrolls.
  s.write(text);
}

}  // namespace

// The colon stays even when a side is empty, so ":12" still says that only B was found.
std::string findStations(const DataDir& dir, ElevationTextFn text, const std::string& callA,
                         const std::string& callB, std::int16_t month, std::int16_t day,
                         std::int16_t time) {
  PairCoordinates found = findStationPair(dir, callA, callB);
  std::string ea = found.a ? elevationOf(text, *found.a, month, day, time) : "";
  std::string eb = found.b ? elevationOf(text, *found.b, month, day, time) : "";
  return ea + ":" + eb;
}

// A lone ":" is too short to hold an elevation; "12:" writes A only.
void showElevations(Screen& s, const std::string& pair) {
  if (pair.size() < 2) return;
  std::size_t colon = pair.find(':');
  std::string ea = pair.substr(0, colon).substr(0, 3);
  std::string eb = colon == std::string::npos ? "" : pair.substr(colon + 1).substr(0, 3);
  if (!ea.empty()) writeResult(s, kStatAResult, ea);
  if (!eb.empty()) writeResult(s, kStatBResult, eb);
}

// The saved picture goes back before the results are written, or it would cover them; the place
// comes last because writing them changes the window.
void requestElevations(Console& con, const DataDir& dir, ElevationTextFn text,
                       const Schedule& line) {
  Screen& s = con.screen;
  const Screen::Buffer saved = s.save();
  const SavedPlace place = savePlace(s);
  drawBox(s, Box::kMenu);
  s.gotoXY(1, 2);
  s.textColor(128);
  s.write("          Crunching !");
  s.newLine();
  s.textColor(0);
  con.show();
  auto number = [&](int field) { return static_cast<std::int16_t>(toNumber(line.get(field))); };
  std::string pair =
      findStations(dir, text, line.statA(), line.statB(), number(kMo), number(kDay), number(kTime));
  // Three characters, the colon and three more make seven.
  pair = pair.substr(0, 7);
  s.restore(saved);
  showElevations(s, pair);
  restorePlace(s, place);
}

void clearElevations(Screen& s) {
  clearArea(s, kStatAResult);
  clearArea(s, kStatBResult);
}

// The cursor is saved before clearing and put back after the window is chosen, so neither step
// decides where it ends.
void dismissElevations(Screen& s) {
  SavedCursor c = saveCursor(s);
  clearElevations(s);
  s.window(area::kUpperWindow);
  restoreCursor(s, c);
}

}  // namespace lunaplan

// F4 in ENTRY and EDIT mode: a box with the Moon data of the line in hand (where each station
// points, the Doppler, the polarisation, the sky temperature and the degradation, the path
// loss and spread, the Moon's distance and its neighbours in the sky) for the line's two
// calls, its date and time in the year nearest to today, and its frequency when that is a
// number of MHz or a band name (book/frequency.h). It stands until the next key, which only
// puts the screen back as it was.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "files/datadir.h"
#include "sky/skymap.h"
#include "stations/coordinates.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// The fields of the line the box is for, as typed.
struct MoonDataLine {
  std::string statA, statB, mo, day, time, freq;
};

// The texts of the box: the title over its top border and the rows inside it, each at most
// kMoonDataWidth characters (code page 437). A line without a date and time, or with a call
// EME.PCH does not hold, gives what can be shown and rows that say what is missing.
struct MoonDataText {
  std::string title;
  std::vector<std::string> rows;
};
inline constexpr int kMoonDataWidth = 56;
inline constexpr int kMoonDataRows = 13;

// The sky map the box takes its sky temperatures from: the map, or the one line that says why
// there is none ("sky map not found: /usr/share/lunaplan/skymap.bin").
struct MoonDataSky {
  const sky::SkyMap* map = nullptr;
  std::string error;
};

// The box's texts for the line, with the stations as findStationPair found them with the
// strict reading (a station whose record is no location says why), at the time now, under the
// sky map (through the default beam of the line's frequency, with a receiver of 80 K);
// stationFile: whether there is an EME.PCH at all. A station whose horizon mask (EME.HOR,
// horizons) stands above the Moon is said to have the Moon behind it.
MoonDataText moonDataText(const MoonDataLine& line, const PairCoordinates& found, bool stationFile,
                          std::time_t now, const MoonDataSky& sky,
                          const HorizonFile& horizons = {});

// Saves the screen into saved, draws the box (columns 11-70, rows 11-25) and leaves the
// window and the cursor as they were.
void showMoonData(Screen& s, const DataDir& dir, const MoonDataLine& line, std::time_t now,
                  const MoonDataSky& sky, std::optional<Screen::Buffer>& saved);
// Puts the saved screen back, when the box is shown.
void removeMoonData(Screen& s, std::optional<Screen::Buffer>& saved);

}  // namespace lunaplan

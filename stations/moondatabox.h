// F4 in ENTRY and EDIT mode: a box with the Moon data of the line in hand (where each station
// points, the Doppler, the polarisation, the Moon's distance and its neighbours in the sky)
// for the line's two calls, its date and time in the year nearest to today, and its
// frequency when that is a number of MHz. Like the personals display it stands until the next
// key, which puts the screen back as it was.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "files/datadir.h"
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

// A frequency field read as MHz: a number (digits with at most one point, blanks around it)
// above 0; nothing for anything else ("10G", "", "1.2.3").
std::optional<double> scheduleFrequencyMhz(const std::string& field);

// The box's texts for the line, with the stations as findStationPair found them (stationFile:
// whether there is an EME.PCH at all), at the time now; a station whose horizon mask (from
// EME.HOR, horizons) stands above the Moon is said to have it behind the mask.
MoonDataText moonDataText(const MoonDataLine& line, const PairCoordinates& found, bool stationFile,
                          std::time_t now, const HorizonFile& horizons = {});

// Saves the screen into saved, draws the box (columns 11-70, rows 11-25) and leaves the
// window and the cursor as they were.
void showMoonData(Screen& s, const DataDir& dir, const MoonDataLine& line, std::time_t now,
                  std::optional<Screen::Buffer>& saved);
// Puts the saved screen back, when the box is shown.
void removeMoonData(Screen& s, std::optional<Screen::Buffer>& saved);

}  // namespace lunaplan

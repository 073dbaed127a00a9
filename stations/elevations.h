// F2 in ENTRY and EDIT mode: the Moon's elevation at both stations of the line in hand,
// looked up in EME.PCH and written into the upper header after "Stat A" and "Stat B".
#pragma once

#include <cstdint>
#include <string>

#include "book/schedule.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// Computes the Moon's elevation text for a station (latitude north, longitude west, degrees)
// at a schedule's month, day and time; the executables differ in the arithmetic behind it.
using ElevationTextFn = std::string (*)(double latitude, double westLongitude, int month, int day,
                                        int time);

// Shows "Crunching !" in the menu box while both stations of the line are looked up, then
// puts the screen back and shows the elevations found. Reads Stat A, Stat B, mo, day and time
// of the line; the window and the cursor are left as they were. A null text computes with
// the double-precision arithmetic.
void requestElevations(Console& con, const DataDir& dir, ElevationTextFn text,
                       const Schedule& line);

// The elevation pair "EA:EB" for two calls: each side the elevation text (at most 3
// characters) of the station's record, empty when the call has no usable record. ":" when
// neither is found or EME.PCH cannot be opened. The coordinates are found as in
// findStationPair (stations/coordinates.h).
std::string findStations(const DataDir& dir, ElevationTextFn text, const std::string& callA,
                         const std::string& callB, std::int16_t month, std::int16_t day,
                         std::int16_t time);

// Writes EA at column 8 and EB at column 20 of row 1, each over a cleared 4-column area; an
// empty side leaves its area as it was.
void showElevations(Screen& s, const std::string& pair);

// Blanks columns 8-11 and 20-23 of row 1.
void clearElevations(Screen& s);
// clearElevations, then the upper window is current again with the cursor where it was.
void dismissElevations(Screen& s);

}  // namespace lunaplan

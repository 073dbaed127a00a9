// F2 in ENTRY and EDIT mode: the Moon's elevation at both stations of the line in hand,
// looked up in EME.PCH and written into the upper header after "Stat A" and "Stat B".
#pragma once

#include <cstdint>
#include <string>

#include "screens/program.h"

namespace lunaplan {

// Shows "Crunching !" in the menu box while both stations are looked up, then puts the
// screen back and shows the elevations found. Reads Stat A, Stat B, mo, day and time of the
// line buffer; the window and the cursor are left as they were.
void requestElevations(Program& p);

// The elevation pair "EA:EB" for two calls: each side the elevation text (at most 3
// characters) of the station's record, empty when the call has no usable record. ":" when
// neither is found or EME.PCH cannot be opened. The coordinates are found as in
// findStationPair (stations/coordinates.h).
std::string findStations(Program& p, const std::string& callA, const std::string& callB,
                         std::int16_t month, std::int16_t day, std::int16_t time);

// Writes EA at column 8 and EB at column 20 of row 1, each over a cleared 4-column area; an
// empty side leaves its area as it was.
void showElevations(Program& p, const std::string& pair);

// Blanks columns 8-11 and 20-23 of row 1.
void clearElevations(Program& p);
// clearElevations, then the upper window is current again with the cursor where it was.
void dismissElevations(Program& p);

}  // namespace lunaplan

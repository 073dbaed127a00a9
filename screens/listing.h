// The two schedule windows: gathering a call's schedules from the book (turning each so that
// the call stands in Stat A), ordering them by date and time, and drawing the windows with
// their count boxes and more markers.
#pragma once

#include <string>

#include "screens/program.h"

namespace lunaplan {

// The record seen from its Stat B: the two stations and their pass marks change places.
Schedule turnedRecord(const Schedule& s);

// fieldNo + 1 (10 becomes 1); the cursor goes to that field's column on the current row.
void nextFieldColumn(Program& p);
// Draws one schedule at the field columns of the current row.
void drawListLine(Program& p, const Schedule& s);

// Fill lowerList with the call's schedules. gatherUpper leaves the records that hold the call
// as Stat B turned in the table; gatherLower turns only its copies.
void gatherUpper(Program& p, const std::string& call);
void gatherLower(Program& p, const std::string& call);
void sortWorkList(Program& p);
void copyWorkToUpper(Program& p);
void drawUpperWindow(Program& p);
void drawLowerWindow(Program& p);

void listUpper(Program& p, const std::string& call);
// Gathers, orders and copies the current call's schedules into the upper list, without
// drawing (after Pass All and a deletion).
void regatherUpper(Program& p);
void listLower(Program& p, const std::string& call);

}  // namespace lunaplan

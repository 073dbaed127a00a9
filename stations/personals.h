// The personals of a station: the F3 display beside the schedules, and the entry form in
// which a name and an other text are typed (UTILITIES #7, and F9 in location entry).
#pragma once

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "files/datadir.h"
#include "stations/stationfile.h"

namespace lunaplan {

// The personals display: shown from F3 to the next key, with the screen as it was before.
struct PersonalsDisplay {
  bool shown = false;
  Screen::Buffer covered{};
};

// F3: shows the personals of up to two calls (an empty call gets no box) when they are not
// shown, else removes them and puts the screen back as it was, ignoring the calls. The first
// call's box stands at columns 65-80, rows 2-7, the second's at rows 19-24. The window and
// the cursor are left as they were.
void togglePersonals(Screen& s, const DataDir& dir, PersonalsDisplay& display,
                     const std::string& callA, const std::string& callB);

// What the personals entry form returns: the typed texts (in capitals) and whether it was
// left with Esc.
struct PersonalsEntry {
  Personals personals;
  bool abandoned = false;
};

// Runs the personals entry form for a call in the personals entry box (columns 30-78, rows
// 14-18) until Enter on the Other line or Esc. Draws over the screen and does not put it
// back: callers save and restore it.
PersonalsEntry runPersonalsForm(Console& con, const std::string& call);

// UTILITIES #7: the personals entry form for the call; unless it is left with Esc, the
// personals are written into the call's first record in EME.PCH (replacePersonals). The
// screen, the window and the cursor are put back afterwards. The caller passes the call of the
// Call Entry window and calls this only when it is not empty.
void addPersonals(Console& con, DataDir& dir, const std::string& call);

// Location entry hands every extended key it reads to this. For F9 it runs the personals
// entry form for the call (the screen, the window and the cursor are put back afterwards)
// and stores what the form holds when it closes, by Enter or by Esc, in personals; any other
// key is ignored. True when the key was F9.
bool personalsKey(Console& con, const Key& key, const std::string& call, Personals& personals);

}  // namespace lunaplan

// Everything the program keeps while it runs, made of the parts that the code owning each
// keeps: the book, the call lists, the choice of the call, the window listings, the line in
// hand, the state of ENTRY and EDIT mode, and the personals and Moon data displays. One
// Program is made by
// main (or by a test) and passed by reference to the screens, which hand each utility and
// station function the parts it uses.
#pragma once

#include <ctime>
#include <optional>

#include "book/book.h"
#include "book/calllists.h"
#include "commands/skymapfile.h"
#include "console/console.h"
#include "files/datadir.h"
#include "screens/edit.h"
#include "screens/entry.h"
#include "screens/listing.h"
#include "screens/mainloop.h"
#include "stations/elevations.h"
#include "stations/personals.h"

namespace lunaplan {

// Ends the run with an exit code (after the schedule file error screen, for one).
struct ProgramExit {
  int code = 0;
};

struct Program {
  Program(Console& console, DataDir& data) : con(console), dir(data) {}

  Console& con;
  DataDir& dir;
  Screen& scr() { return con.screen; }
  ElevationTextFn elevationText = nullptr;
  // The clock that says which year a schedule's date is in; the system's when not set.
  std::time_t (*utcClock)() = nullptr;

  Book book;                   // book/book.h
  CallLists calls;             // book/calllists.h
  CallChoice choice;           // screens/mainloop.h
  Listings lists;              // screens/listing.h
  LineBuffer line;             // screens/entry.h
  EditState edit;              // screens/edit.h
  PersonalsDisplay personals;  // stations/personals.h
  // The Moon data box of F4 (stations/moondatabox.h): while it is shown, the screen as it was
  // before it.
  std::optional<Screen::Buffer> moonDataScreen;
  // The sky map of the box, loaded at the first F4 on a line with a frequency and kept once
  // loaded; the loader looks where the program looks (commands/skymapfile.h) when not set.
  std::optional<sky::SkyMap> skyMap;
  SkyMapLoad (*loadSkyMap)() = nullptr;
};

}  // namespace lunaplan

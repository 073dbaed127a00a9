// Everything the program keeps while it runs, in one place: the book, the window lists, the
// line being typed, the main-loop flags, the call lists and the state of the popups. One
// Program is made by main (or by a test) and passed by reference to every operation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/calllists.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// Ends the run with an exit code (after the schedule file error screen, for one).
struct ProgramExit {
  int code = 0;
};

// A copy of a schedule in a window list, with the slot of the table it came from.
struct ListEntry {
  Schedule rec;
  int slot = 0;
};

class WindowList {
 public:
  static constexpr int kEntries = 100;
  ListEntry& operator[](int k) { return entries_.at(static_cast<std::size_t>(k - 1)); }
  const ListEntry& operator[](int k) const { return entries_.at(static_cast<std::size_t>(k - 1)); }
  // Entry k's Stat A, empty for k outside the list: an empty Stat A ends a list.
  bool endsAt(int k) const { return k < 1 || k > kEntries || (*this)[k].rec.statA().empty(); }
  void clear() { entries_ = {}; }

 private:
  std::array<ListEntry, kEntries> entries_;
};

// What a window showed when it was last drawn, for scrolling it.
struct DisplayState {
  int shown = 0;
  int first = 0;
  int last = 0;
};

// The entries redrawn by the last move of the edit highlight.
struct DrawRange {
  int first = 0;
  int last = 0;
  int offset = 0;
};

// Computes the Moon's elevation text for a station (latitude north, longitude west, degrees)
// at a schedule's month, day and time; the executables differ in the arithmetic behind it.
using ElevationTextFn = std::string (*)(double latitude, double westLongitude, int month, int day,
                                        int time);

struct Program {
  Program(Console& console, DataDir& data) : con(console), dir(data) {}

  Console& con;
  DataDir& dir;
  Screen& scr() { return con.screen; }
  ElevationTextFn elevationText = nullptr;

  Book book;
  CallLists calls;

  // Main loop.
  std::string currentCall;
  bool exitRequested = false;
  bool callChosen = false;
  bool listOnly = false;
  bool typingStarted = false;
  bool sortEnter = false;
  Key lastKey;
  std::string workCall;

  // Window listings.
  WindowList upperList;
  WindowList lowerList;
  int upperCount = 0;
  int lowerCount = 0;
  std::string listCall;
  DisplayState upperView;
  DisplayState lowerView;

  // The line being entered or edited; fields 1..9 at index 0..8.
  std::array<std::string, kFieldCount> lineBuffer;
  std::array<std::string, kFieldCount> savedLine;
  int fieldNo = 1;
  std::string fieldText;
  int cursorPos = 0;
  bool lineModified = false;
  bool editTyped = false;

  // Line entry runs (EDIT mode runs inside it).
  bool entryMode = false;

  // Line edit.
  bool editMode = false;
  int editLine = 0;
  int editLast = 0;
  int editRow = 0;
  int upMoves = 0;
  bool lineDeleted = false;
  bool lineStoredInPlace = false;  // a changed line was written into its record by Up or Down
  DrawRange lastMove;

  // Pass tagging and deletion.
  bool passConfirmed = false;
  bool deleteConfirmed = false;

  // Personals display: shown from F3 to the next key, with the screen as it was before.
  bool personalsShown = false;
  Screen::Buffer personalsScreen{};

  // Set by the utilities menu when a purge from ENTRY or EDIT mode loaded the book again: the
  // lines being entered or edited belonged to the book before it, so both modes end.
  bool bookReloaded = false;

  std::string& line(int k) { return lineBuffer.at(static_cast<std::size_t>(k - 1)); }
};

}  // namespace lunaplan

// ENTRY mode, where new schedule lines are typed on row 10, and the field editor that EDIT
// mode shares with it.
#pragma once

#include <array>
#include <string>

#include "book/schedule.h"
#include "console/keys.h"

namespace lunaplan {

struct Program;

// The line being entered or edited: its nine fields, and the field the cursor is in with its
// text and the cursor's place in it.
struct LineBuffer {
  std::array<std::string, kFieldCount> fields;
  // ENTRY mode's line, kept while EDIT mode runs.
  std::array<std::string, kFieldCount> saved;
  int fieldNo = 1;
  std::string fieldText;
  int cursorPos = 0;
  bool modified = false;
  // A key changed the line since EDIT mode began; leaving EDIT mode then rewrites the book.
  bool editTyped = false;

  // Field k, 1..9.
  std::string& field(int k) { return fields.at(static_cast<std::size_t>(k - 1)); }
  const std::string& field(int k) const { return fields.at(static_cast<std::size_t>(k - 1)); }
  // The line as a schedule, each field cut to its width.
  Schedule schedule() const;
};

void runEntryMode(Program& p);

// Row 10 cleared with the current call at column 1, the cursor in Stat B.
void drawIdleEntryLine(Program& p);
// The line buffer drawn on the current row; leaves fieldNo at 9.
void drawLineBuffer(Program& p);
void clearLineBuffer(Program& p);

void typeChar(Program& p, char c);
void backSpace(Program& p);
void storeField(Program& p);
void cursorLeft(Program& p);
void cursorRight(Program& p);
// Puts the cursor after the text of field fieldNo on the current row and takes that field
// into fieldText.
void enterField(Program& p);

// Reads a key for ENTRY or EDIT mode: letters in capitals, and a personals display that is
// shown is removed first. A key read while the Moon data box is shown only removes the box, and
// the next key is read.
Key readLineKey(Program& p);
// F4: the Moon data of the line in hand, shown until the next key, which only removes it.
void showLineMoonData(Program& p);
// True when the line's month, day and time are all given (F2 and the clash check need them).
bool dateAndTimeGiven(Program& p);

// Sounds the alarm once for every listed schedule at the line's month, day and time, at most
// kMaxClashAlarms times in one check.
inline constexpr int kMaxClashAlarms = 3;
void clashCheck(Program& p);
// Stores the line: as a new schedule in ENTRY mode, into the edited record in EDIT mode.
void commitLine(Program& p);

}  // namespace lunaplan

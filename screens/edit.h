// EDIT mode: the lines of the upper window highlighted one at a time and changed in place.
#pragma once

namespace lunaplan {

struct Program;

// The entries redrawn by the last move of the edit highlight.
struct DrawRange {
  int first = 0;
  int last = 0;
  int offset = 0;
};

// Which of the line modes runs, and in EDIT mode the highlighted line and what became of it.
struct EditState {
  // ENTRY mode runs; EDIT mode runs inside it.
  bool entryMode = false;
  bool editMode = false;
  int editLine = 0;  // the highlighted entry of the upper list
  int editLast = 0;  // the last entry that can be highlighted
  int editRow = 0;   // the highlighted entry's row in the upper window
  int upMoves = 0;
  bool lineDeleted = false;
  bool lineStoredInPlace = false;  // a changed line was written into its record by Up or Down
  DrawRange lastMove;
  // Set by the utilities menu when a purge from ENTRY or EDIT mode loaded the book again and
  // emptied the current call: the lines being entered or edited belonged to the book before
  // it, so both modes end.
  bool callDropped = false;
};

// Runs EDIT mode on the upper window's lines, starting on the last; returns when it is left.
void runEditMode(Program& p);
// Writes a changed highlighted line into its record and its list entry (Stat A stays), as a
// move of the highlight does, so that a utility run before the line is left keeps the change.
// Nothing happens outside EDIT mode or when the line is unchanged.
void keepEditedLine(Program& p);
// Redraws the lines of a highlight move (and remembers it as the last move).
void redrawRange(Program& p, const DrawRange& range);

}  // namespace lunaplan

// The chronological sort of the whole book and CHRON.LPD, the book in date order in fixed
// columns for printing or reading in an editor.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "book/book.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

inline constexpr const char* kChronFile = "CHRON.LPD";

// Where each record went: moved[old slot] is its new slot (slots 1..firstFree - 1).
using SlotMoves = std::array<int, ScheduleTable::kSlots + 1>;

// The two questions, the wait screen, the sort and the file; the caller restores the screen.
// Returns where the records went, nothing when a question was not answered Y.
std::optional<SlotMoves> chronMode(Console& con, DataDir& dir, Book& book);

// Puts the used slots in order of chronKey; records with equal keys keep their order.
SlotMoves chronSort(Book& book);
// Writes CHRON.LPD from the table, one line per used slot.
void writeChronFile(Book& book, DataDir& dir);

// The CHRON.LPD line of a schedule: each field padded to its column, the notes last.
std::string chronLine(const Schedule& s);

}  // namespace lunaplan

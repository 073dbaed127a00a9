// The two schedule windows: gathering a call's schedules from the book (turning each so that
// the call stands in Stat A), ordering them by date and time, and drawing the windows with
// their count boxes and more markers.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/schedule.h"

namespace lunaplan {

struct Program;

// A copy of a schedule in a window list, with the slot of the table it came from.
struct ListEntry {
  Schedule rec;
  int slot = 0;
};

// The entries are made when one is first reached for writing (the non-const access): the
// book starts with both windows empty, and 2 x 100 schedules built at every start touched
// some 15 pages for nothing. An entry of a list not made yet reads empty.
class WindowList {
 public:
  static constexpr int kEntries = 100;
  ListEntry& operator[](int k) {
    if (!entries_) entries_ = std::make_unique<Entries>();
    return entries_->at(static_cast<std::size_t>(k - 1));
  }
  const ListEntry& operator[](int k) const {
    static const ListEntry kNone;
    if (k < 1 || k > kEntries) throw std::out_of_range("window list entry " + std::to_string(k));
    return entries_ ? (*entries_)[static_cast<std::size_t>(k - 1)] : kNone;
  }
  // Entry k's Stat A, empty for k outside the list: an empty Stat A ends a list.
  bool endsAt(int k) const { return k < 1 || k > kEntries || (*this)[k].rec.statA().empty(); }
  // In place: a fresh array of 100 schedules would be built on the stack and moved in.
  void clear() {
    if (!entries_) return;
    for (ListEntry& e : *entries_) {
      e.rec.clear();
      e.slot = 0;
    }
  }

 private:
  using Entries = std::array<ListEntry, kEntries>;
  std::unique_ptr<Entries> entries_;
};

// What a window showed when it was last drawn, for scrolling it.
struct DisplayState {
  int shown = 0;
  int first = 0;
  int last = 0;
};

// The schedules of the two windows. The lower list is also the work list in which a call's
// schedules are gathered and ordered before they are copied into the upper one.
struct Listings {
  WindowList upperList;
  WindowList lowerList;
  int upperCount = 0;
  int lowerCount = 0;
  std::string listCall;  // the call gathered last
  // The schedules of the call the last gathering was made for, and of the upper window's call,
  // counted past the 100 a list holds, so that work on a list can say what it left out.
  int gatherFound = 0;
  int upperFound = 0;
  DisplayState upperView;
  DisplayState lowerView;
};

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
void sortWorkList(Listings& lists);
void copyWorkToUpper(Listings& lists);
void drawUpperWindow(Program& p);
void drawLowerWindow(Program& p);
// Draws the upper window's more marker again (row 1, column 9), where clearing the elevation
// results took it away; window and cursor stay.
void showUpperMarker(Program& p);

void listUpper(Program& p, const std::string& call);
// Gathers, orders and copies the current call's schedules into the upper list, without
// drawing (after Pass All and a deletion).
void regatherUpper(Program& p);
void listLower(Program& p, const std::string& call);

// The schedules the upper window lists, in its order.
std::vector<Schedule> upperSchedules(const Listings& lists);

}  // namespace lunaplan

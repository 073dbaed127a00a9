#include "screens/listing.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/program.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kMoreMarker = 30;
constexpr std::uint8_t kNoMoreMarker = 31;

void addEntry(Listings& l, const Schedule& s, int slot) {
  ++l.lowerCount;
  l.lowerList[l.lowerCount] = ListEntry{s, slot};
}

// Every slot of the table is looked at, to the last one: a schedule stored in the table's last
// slots is listed like any other. A list holds 100 entries: once it is full, later schedules of
// the call are neither listed nor turned.
void gather(Listings& l, Book& book, const std::string& call, bool keepTurned) {
  l.listCall = call;
  l.lowerCount = 0;
  l.gatherFound = 0;
  if (call.empty()) return;
  for (int slot = 1; slot <= ScheduleTable::kSlots; ++slot) {
    Schedule& rec = book.table[slot];
    if (rec.statA().empty()) break;
    if (rec.statA() == call) ++l.gatherFound;
    if (rec.statB() == call) ++l.gatherFound;
    if (l.lowerCount < WindowList::kEntries && rec.statA() == call) addEntry(l, rec, slot);
    if (l.lowerCount < WindowList::kEntries && rec.statB() == call) {
      Schedule turned = turnedRecord(rec);
      if (keepTurned) rec = turned;
      addEntry(l, turned, slot);
    }
  }
}

// The box is five columns wide: "[100]" fills it, and writing it inside a window of exactly
// that width would scroll the one-row window blank, so it is written through a wider one.
void writeCountBox(Screen& s, int row, int count) {
  clearArea(s, Rect{3, row, 7, row});
  s.window(1, row, 80, row);
  s.gotoXY(3, 1);
  s.write("[" + std::to_string(count) + "]");
}

void writeMarker(Screen& s, int row, bool more) {
  s.window(area::kFullScreen);
  s.gotoXY(9, row);
  s.writeChar(more ? kMoreMarker : kNoMoreMarker);
}

}  // namespace

Schedule turnedRecord(const Schedule& s) {
  Schedule t = s;
  t.set(kStatA, s.statB());
  t.set(kStatB, s.statA());
  t.set(kPa, s.pb());
  t.set(kPb, s.pa());
  return t;
}

void regatherUpper(Program& p) {
  gatherUpper(p, p.choice.currentCall);
  p.lists.upperFound = p.lists.gatherFound;
  sortWorkList(p.lists);
  copyWorkToUpper(p.lists);
}

void nextFieldColumn(Program& p) {
  p.line.fieldNo = p.line.fieldNo >= kFieldCount ? 1 : p.line.fieldNo + 1;
  Screen& s = p.scr();
  s.gotoXY(fieldColumn(p.line.fieldNo), s.whereY());
}

void drawListLine(Program& p, const Schedule& rec) {
  p.line.fieldNo = 0;
  for (int k = 1; k <= kFieldCount; ++k) {
    nextFieldColumn(p);
    p.scr().write(rec.get(k));
  }
}

void gatherUpper(Program& p, const std::string& call) {
  gather(p.lists, p.book, call, true);
}

void gatherLower(Program& p, const std::string& call) {
  clearArea(p.scr(), area::kClearLower);
  p.lists.lowerList.clear();
  gather(p.lists, p.book, call, false);
}

void sortWorkList(Listings& l) {
  if (l.lowerCount <= 1) return;
  ListEntry* first = &l.lowerList[1];
  std::stable_sort(first, first + l.lowerCount, [](const ListEntry& a, const ListEntry& b) {
    return chronKey(a.rec) < chronKey(b.rec);
  });
}

void copyWorkToUpper(Listings& l) {
  // Entries past the gathered ones are emptied, so no earlier listing shows through them.
  for (int k = 1; k <= WindowList::kEntries; ++k) {
    l.upperList[k] = k <= l.lowerCount ? l.lowerList[k] : ListEntry{};
  }
}

void drawUpperWindow(Program& p) {
  Screen& s = p.scr();
  clearArea(s, area::kClearUpper);
  s.window(area::kUpperWindow);
  s.gotoXY(1, 8);
  for (int k = 1; k <= p.lists.upperCount; ++k) {
    if (p.edit.editMode && k == p.lists.upperCount) s.textColor(9);
    s.newLine();
    drawListLine(p, p.lists.upperList[k].rec);
  }
  s.textColor(0);
  p.lists.upperView.shown = p.lists.upperCount;
  p.lists.upperView.last = p.lists.upperCount;
  writeCountBox(s, 11, p.lists.upperCount);
  writeMarker(s, 1, p.lists.upperCount > 8);
  s.window(area::kUpperWindow);
}

void showUpperMarker(Program& p) {
  Screen& s = p.scr();
  SavedPlace place = savePlace(s);
  writeMarker(s, 1, p.lists.upperCount > 8);
  restorePlace(s, place);
}

void drawLowerWindow(Program& p) {
  Screen& s = p.scr();
  clearArea(s, area::kClearLower);
  s.window(area::kLowerWindow);
  int k = 0;
  while (!p.lists.lowerList.endsAt(k + 1)) {
    ++k;
    drawListLine(p, p.lists.lowerList[k].rec);
    if (!p.lists.lowerList.endsAt(k + 1)) s.newLine();
  }
  p.lists.lowerView.shown = k;
  p.lists.lowerView.last = k;
  writeCountBox(s, 24, k);
  writeMarker(s, 14, k > 9);
  s.window(area::kUpperWindow);
}

void listUpper(Program& p, const std::string& call) {
  p.lists.upperList.clear();
  p.lists.lowerList.clear();
  gatherUpper(p, call);
  p.lists.upperCount = p.lists.lowerCount;
  p.lists.upperFound = p.lists.gatherFound;
  sortWorkList(p.lists);
  copyWorkToUpper(p.lists);
  drawUpperWindow(p);
}

void listLower(Program& p, const std::string& call) {
  gatherLower(p, call);
  sortWorkList(p.lists);
  drawLowerWindow(p);
}

std::vector<Schedule> upperSchedules(const Listings& lists) {
  std::vector<Schedule> out;
  for (int k = 1; k <= lists.upperCount && k <= WindowList::kEntries; ++k) {
    out.push_back(lists.upperList[k].rec);
  }
  return out;
}

}  // namespace lunaplan

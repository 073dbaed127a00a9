// The merge screen: the received exchange files listed by number, and each picked file's new
// lines added to the book.
//
// The list normally stands six to a row, 12 cells to an entry (11 in the last place of a row,
// at the window's edge). A saved call may give a name of up to 10 characters (VK2/W1ABC saves
// as VK2-W1ABC.LPD), and cut to 12 cells "10) VK2-W1ABC" and "11) VK2-W1ABD" would both read
// "VK2-W1AB": two files that look alike, and a merge cannot be undone. So when any entry would
// not fit its place, the whole list widens to the most entries to a row that show every name
// in full: five with 14 cells an entry (room for "50) " and a 10-character name), then four,
// three, two or one; and only the files that can be picked and that fit in ten rows are
// listed (50, 40, 30, 20 or 10). A name too long even for a whole row (over 71 characters) is
// cut at the window's edge.

#include <algorithm>
#include <string>
#include <vector>

#include "book/calllists.h"
#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"
#include "files/dirsearch.h"
#include "utilities/exchange.h"
#include "utilities/exchangename.h"
#include "utilities/mergerecord.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 176;
constexpr std::uint8_t kRule = 205;
constexpr std::size_t kMaxFiles = 100;
// Only numbers up to this can be chosen, whatever the length of the list.
constexpr int kMaxChoice = 50;

// Where the entries of the list stand: perRow to a row, step columns apart, each cut to one
// cell less than the step so it never runs into the next.
struct ListLayout {
  int perRow;
  int step;
};
constexpr ListLayout kNarrowLayout{6, 13};
constexpr ListLayout kWideLayouts[] = {{5, 15}, {4, 19}, {3, 25}, {2, 38}, {1, 76}};
// The rows a wide list may take, so that room is left for the prompt and the merged lines.
constexpr int kWideRows = 10;
// The list area's last screen column: no entry runs past it.
constexpr int kListRight = 79;

// The screen column of entry k, and the cells its place holds.
int entryColumn(const ListLayout& lay, int k) {
  return 4 + lay.step * ((k - 1) % lay.perRow);
}
int placeRoom(const ListLayout& lay, int k) {
  return std::min(lay.step - 1, kListRight - entryColumn(lay, k) + 1);
}

constexpr const char* kPrompt = "  Press number key(s) to select file to process. [<ESC> to exit] ";

struct FileList {
  std::vector<std::string> names;
  std::vector<bool> processed;
  ListLayout layout = kNarrowLayout;
  int size() const { return static_cast<int>(names.size()); }
};

// Entry k of the list: its number, ") " and the file name without ".LPD".
std::string entryText(int k, const std::string& name) {
  return std::to_string(k) + ") " + name.substr(0, name.size() - 4);
}

// True when the entries of the first `count` names all fit their places in the layout.
bool allFit(const std::vector<std::string>& names, std::size_t count, const ListLayout& lay) {
  for (std::size_t i = 0; i < count && i < names.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    if (static_cast<int>(entryText(k, names[i]).size()) > placeRoom(lay, k)) return false;
  }
  return true;
}

// The received files: every .LPD file but the program's own, the first hundred by name. When
// any entry would not fit its place in the narrow layout, the list takes the first wide one
// in which every listed name shows in full, and keeps only the files that can be picked and
// fit in its rows.
FileList exchangeFiles(const DataDir& dir) {
  FileList list;
  for (const std::string& name : searchFiles(dir, kExchangeSuffix)) {
    if (isOwnFileName(name)) continue;
    if (list.names.size() == kMaxFiles) break;
    list.names.push_back(name);
  }
  if (!allFit(list.names, list.names.size(), kNarrowLayout)) {
    for (const ListLayout& lay : kWideLayouts) {
      list.layout = lay;
      const std::size_t room =
          static_cast<std::size_t>(std::min(kMaxChoice, lay.perRow * kWideRows));
      if (allFit(list.names, room, lay)) break;
    }
    const std::size_t room =
        static_cast<std::size_t>(std::min(kMaxChoice, list.layout.perRow * kWideRows));
    if (list.names.size() > room) list.names.resize(room);
  }
  list.processed.assign(list.names.size(), false);
  return list;
}

// Entry k at screen row 3 + (k - 1) div perRow and column 4 + step ((k - 1) mod perRow): six
// to a row at columns 4, 17, ... 69, or five at 4, 19, ... 64 in the wide layout. A processed
// entry leaves its place blank. An entry never runs into the next one or past the window's
// edge. The cursor stays on the row of the last entry.
void showFileList(Screen& s, const Rect& area, const FileList& list) {
  s.window(area);
  s.clrScr();
  const ListLayout& lay = list.layout;
  for (int k = 1; k <= list.size(); ++k) {
    const int col = entryColumn(lay, k) - area.left + 1;
    const int row = 3 + (k - 1) / lay.perRow - area.top + 1;
    s.gotoXY(col, row);
    if (list.processed[static_cast<std::size_t>(k - 1)]) continue;
    const std::string entry = entryText(k, list.names[static_cast<std::size_t>(k - 1)]);
    s.write(entry.substr(0, static_cast<std::size_t>(placeRoom(lay, k))));
  }
}

// Reads up to two digits on the fill characters at the cursor. Returns false on Esc; on
// Enter, choice is their value (0 for none).
bool readChoice(Console& con, int& choice) {
  Screen& s = con.screen;
  const int col = s.whereX();
  const int row = s.whereY();
  std::string digits;
  for (;;) {
    Key key = con.readKey();
    if (key.extended) continue;
    if (key.code == keys::kEsc) return false;
    if (key.code == keys::kEnter) break;
    if (key.code == keys::kBackspace) {
      if (digits.empty()) continue;
      digits.pop_back();
      s.gotoXY(col + static_cast<int>(digits.size()), row);
      s.writeChar(kFill);
      s.gotoXY(col + static_cast<int>(digits.size()), row);
    } else if (key.code >= '0' && key.code <= '9' && digits.size() < 2) {
      digits += static_cast<char>(key.code);
      s.writeChar(key.code);
    }
  }
  choice = toNumber(digits);
  return true;
}

void showMerged(Screen& s, const Schedule& rec) {
  for (int k = 1; k <= kFieldCount; ++k) {
    s.write(rec.get(k));
    if (k < kFieldCount) s.writeChar(' ');
  }
  s.newLine();
}

// Merges every line of an opened file, showing each stored schedule and appending it to the
// book at once. Stops at the first new schedule that finds the table full, saying so.
void mergeFile(Console& con, DataDir& dir, Book& book, CallLists& calls, TextReader& in) {
  Screen& s = con.screen;
  while (!in.eof()) {
    int slot = 0;
    switch (mergeLine(book.table, in.readLine(), slot)) {
      case MergeOutcome::kSkipped:
        break;
      case MergeOutcome::kStored: {
        const Schedule& rec = book.table[slot];
        showMerged(s, rec);
        book.firstFree = slot;
        appendSchedule(book, dir);
        if (calls.sortMode) {
          insertSortCall(calls.sortCalls, rec.statA());
          if (!rec.statB().empty()) insertSortCall(calls.sortCalls, rec.statB());
        }
        break;
      }
      case MergeOutcome::kTableFull:
        s.write(kCapacityWarning);
        s.newLine();
        con.beep(Beep::kError);
        book.updateFirstFree();
        return;
    }
  }
  book.updateFirstFree();
}

}  // namespace

void confirmMerge(Console& con, DataDir& dir, Book& book, CallLists& calls) {
  Screen& s = con.screen;
  s.clrScr();
  s.gotoXY(1, 5);
  s.write("    Certain you want to Merge");
  s.gotoXY(1, 6);
  s.write("    New Sched Files ? [Y/N] ");
  const int fillCol = s.whereX();
  s.writeChar(kFill);
  s.gotoXY(fillCol, 6);
  Key key = con.readKey();
  if (!key.extended && upcase(static_cast<char>(key.code)) == 'Y') {
    mergeFiles(con, dir, book, calls);
  }
}

void mergeFiles(Console& con, DataDir& dir, Book& book, CallLists& calls) {
  Screen& s = con.screen;
  drawBox(s, Box::kFullScreen);
  s.gotoXY(34, 1);
  s.write(" MERGE FILES ");
  s.window(2, 2, 79, 23);
  s.clrScr();

  FileList list = exchangeFiles(dir);
  const int listBottom = 6 + list.size() / list.layout.perRow;
  const Rect listArea{2, 2, kListRight, listBottom};
  const Rect outputArea{2, listBottom + 1, kListRight, 24};

  for (;;) {
    showFileList(s, listArea, list);
    int choice = 0;
    for (;;) {
      s.gotoXY(1, s.whereY());
      s.newLine();
      s.newLine();
      s.write(kPrompt);
      const int fillCol = s.whereX();
      s.writeChar(kFill);
      s.writeChar(kFill);
      s.gotoXY(fillCol, s.whereY());
      if (!readChoice(con, choice)) return;
      if (choice >= 1 && choice <= list.size()) break;
    }
    if (choice > kMaxChoice || list.processed[static_cast<std::size_t>(choice - 1)]) continue;
    list.processed[static_cast<std::size_t>(choice - 1)] = true;
    const std::string& name = list.names[static_cast<std::size_t>(choice - 1)];
    TextReader in;
    const int code = dir.openRead(name, in);
    s.window(outputArea);
    s.clrScr();
    s.gotoXY(3, 1);
    s.write(std::string(76, static_cast<char>(kRule)));
    s.newLine();
    if (code != iocode::kOk) {
      // The file stays processed, but the user learns why nothing came of it.
      s.write("Cannot open " + name + ": " + dir.lastError());
      s.newLine();
      con.beep(Beep::kError);
      continue;
    }
    mergeFile(con, dir, book, calls, in);
  }
}

}  // namespace lunaplan

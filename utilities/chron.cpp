/*
 * Sorts the book's used slots by their chronological key in memory, then writes them out as text
 * in fixed columns. In chronMode only two Y answers lead to chronSort and then writeChronFile.
 * That order matters, because the writer takes the slots just as they stand in the table. The
 * returned slot map lets a caller follow each record to its new place.
 */
#include "utilities/chron.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "console/boxes.h"
#include "console/layout.h"

namespace lunaplan {

namespace {

// Column widths of fields 1..8 in CHRON.LPD; the notes come last, unpadded.
constexpr int kChronWidths[kFieldCount - 1] = {12, 12, 4, 4, 6, 5, 3, 3};

// An extended key gives '\0', so one whose code happens to equal a letter cannot pass for an
// answer.
char readUpperKey(Console& con) {
  Key key = con.readKey();
  return key.extended ? '\0' : upcase(static_cast<char>(key.code));
}

void newFrame(Screen& s) {
  s.window(area::kFullScreen);
  drawBox(s, Box::kFullScreen);
}

void leave(Screen& s) {
  s.window(area::kFullScreen);
  s.clrScr();
}

}  // namespace

std::string chronLine(const Schedule& s) {
  std::string line;
  for (int k = 1; k < kFieldCount; ++k) {
    const std::string& field = s.get(k);
    line += field;
    // A field longer than its column is not cut: pad is then negative, nothing is added and the
    // later columns shift right. A 5-character field 1 gets a pad of 7.
    int pad = kChronWidths[k - 1] - static_cast<int>(field.size());
    if (pad > 0) line += columnPad(pad);
  }
  line += s.notes();
  return line;
}

SlotMoves chronSort(Book& book) {
  SlotMoves moved{};
  int n = book.updateFirstFree() - 1;
  for (int slot = 1; slot <= n; ++slot) moved[slot] = slot;
  if (n <= 1) return moved;
  // A stable sort on the key alone gives the order of repeated exchanges of neighbours whose
  // later one has the strictly smaller key.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::vector<std::int32_t> key(static_cast<std::size_t>(n) + 1);
  for (int slot = 1; slot <= n; ++slot)
    key[static_cast<std::size_t>(slot)] = chronKey(book.table[slot]);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return key[static_cast<std::size_t>(a)] < key[static_cast<std::size_t>(b)];
  });
  // The records are copied out first, since filling slot 1 could overwrite one still to be moved.
  // Keys 30, 10, 20 in slots 1 to 3 give the order 2, 3, 1, so moved[1] is 3, moved[2] is 1 and
  // moved[3] is 2.
  std::vector<Schedule> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int slot : order) records.push_back(book.table[slot]);
  for (int i = 0; i < n; ++i) {
    book.table[i + 1] = records[static_cast<std::size_t>(i)];
    moved[order[static_cast<std::size_t>(i)]] = i + 1;
  }
  return moved;
}

void writeChronFile(Book& book, DataDir& dir) {
  TextWriter out;
  int code = dir.create(kChronFile, out);
  if (code != iocode::kOk) throw IoError(code, "creating", kChronFile, dir.lastError());
  int n = book.updateFirstFree() - 1;
  for (int slot = 1; slot <= n; ++slot) out.writeLine(chronLine(book.table[slot]));
  out.close();
}

std::optional<SlotMoves> chronMode(Console& con, DataDir& dir, Book& book) {
  Screen& s = con.screen;
  newFrame(s);
  s.gotoXY(35, 1);
  writeHigh(s, " CHRON MODE ");
  s.gotoXY(4, 12);
  s.write(" Sure you want to sort data chronologically & write it to a file ? [Y/N]");
  if (readUpperKey(con) != 'Y') {
    leave(s);
    return std::nullopt;
  }

  newFrame(s);
  s.gotoXY(12, 13);
  s.write("Old chronological data file will be destroyed! ");
  writeHigh(s, "OK");
  s.write(" ? [Y/N]");
  if (readUpperKey(con) != 'Y') {
    leave(s);
    return std::nullopt;
  }

  newFrame(s);
  s.gotoXY(27, 13);
  s.write("S O R T i n g   &   F I L i n g");
  s.gotoXY(27, 14);
  s.write("(It may take a minute or so...)");
  s.gotoXY(35, 16);
  writeHigh(s, "Please wait...");
  con.show();
  SlotMoves moved = chronSort(book);
  writeChronFile(book, dir);
  leave(s);
  return moved;
}

}  // namespace lunaplan

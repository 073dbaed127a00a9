#include "book/schedfile.h"

namespace lunaplan {

std::string scheduleLine(const Schedule& s) {
  std::string line;
  for (int k = 1; k <= kFieldCount; ++k) {
    line += s.get(k);
    line += ',';
  }
  return line;
}

Schedule parseScheduleLine(const std::string& line) {
  Schedule s;
  std::string rest = line;
  for (int k = 1; k <= kFieldCount; ++k) {
    std::size_t comma = rest.find(',');
    if (comma == std::string::npos) break;
    s.set(k, rest.substr(0, comma));
    rest.erase(0, comma + 1);
  }
  return s;
}

ScheduleLoad loadScheduleFile(Book& book, DataDir& dir) {
  TextReader in;
  ScheduleLoad load;
  load.code = dir.openRead(kScheduleFile, in);
  if (load.code == iocode::kFileNotFound) {
    load.action = "creating";
    load.code = dir.createEmpty(kScheduleFile);
  } else if (load.code == iocode::kOk) {
    readScheduleLines(book, in);
  }
  return load;
}

void readScheduleLines(Book& book, TextReader& in) {
  int slot = 1;
  book.keptLines.clear();
  book.keptLinesCut = false;
  while (!in.eof()) {
    std::string line = in.readLine();
    Schedule s = parseScheduleLine(line);
    if (s.statA().empty()) continue;
    if (slot <= ScheduleTable::kSlots) {
      book.table[slot++] = s;
    } else if (book.keptLines.size() < kMaxKeptLines) {
      book.keptLines.push_back(std::move(line));
    } else {
      // Reading stops here, so that no file can fill the memory.
      book.keptLinesCut = true;
      break;
    }
  }
}

std::string keptLinesNotice(const Book& book) {
  if (book.keptLines.empty()) return std::string();
  std::string n = std::to_string(book.keptLines.size());
  n += book.keptLines.size() == 1 ? " line" : " lines";
  // Beyond what can be kept, the lines are not read, so the next rewrite cannot keep them.
  if (book.keptLinesCut) {
    return n + " beyond 630 kept in SCHED.LPD, more dropped at the next rewrite";
  }
  return n + " beyond 630 kept in SCHED.LPD: delete to load them";
}

void rewriteScheduleFile(const Book& book, DataDir& dir) {
  TextWriter out;
  int code = dir.create(kScheduleFile, out);
  if (code != iocode::kOk) throw IoError(code, "creating", kScheduleFile, dir.lastError());
  for (int slot = 1; slot <= ScheduleTable::kSlots && !book.table[slot].statA().empty(); ++slot) {
    writeScheduleLine(book, out, slot);
  }
  writeKeptLines(book, out);
  out.close();
}

void appendSchedule(const Book& book, DataDir& dir) {
  // With lines kept beyond the table an appended line would land after them, outside the
  // table at the next start: the file is written whole instead, the new line among the
  // table's.
  if (!book.keptLines.empty()) return rewriteScheduleFile(book, dir);
  dir.append(kScheduleFile, {scheduleLine(book.table[book.firstFree])});
}

void writeScheduleLine(const Book& book, TextWriter& out, int slot) {
  out.writeLine(scheduleLine(book.table[slot]));
}

void writeKeptLines(const Book& book, TextWriter& out) {
  for (const auto& line : book.keptLines) out.writeLine(line);
}

}  // namespace lunaplan

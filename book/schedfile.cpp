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
  book.keptFrom = 0;
  book.keptLineCount = 0;
  book.keptLinesCut = false;
  while (!in.eof()) {
    std::string line = in.readLine();
    if (parseScheduleLine(line).statA().empty()) continue;
    if (slot <= ScheduleTable::kSlots) {
      book.table[slot++] = parseScheduleLine(line);
      book.keptFrom = in.linesRead();
    } else if (book.keptLineCount < kMaxKeptLines) {
      ++book.keptLineCount;
    } else {
      // Counting stops here; the rewrites copy every line all the same.
      book.keptLinesCut = true;
      break;
    }
  }
}

std::string keptLinesNotice(const Book& book) {
  if (book.keptLineCount == 0) return std::string();
  std::string n = std::to_string(book.keptLineCount);
  if (book.keptLinesCut) n = "over " + n;
  n += book.keptLineCount == 1 && !book.keptLinesCut ? " line" : " lines";
  return n + " beyond 630 kept in SCHED.LPD: delete to load them";
}

void rewriteScheduleFile(Book& book, DataDir& dir) {
  TextWriter out;
  int code = dir.create(kScheduleFile, out);
  if (code != iocode::kOk) throw IoError(code, "creating", kScheduleFile, dir.lastError());
  std::size_t written = 0;
  for (int slot = 1; slot <= ScheduleTable::kSlots && !book.table[slot].statA().empty(); ++slot) {
    writeScheduleLine(book, out, slot);
    ++written;
  }
  writeKeptLines(book, dir, out);
  out.close();
  // In the new file the kept lines follow the table's.
  book.keptFrom = written;
}

void appendSchedule(Book& book, DataDir& dir) {
  // With lines kept beyond the table an appended line would land after them, outside the
  // table at the next start: the file is written whole instead, the new line among the
  // table's.
  if (book.keptLineCount > 0) return rewriteScheduleFile(book, dir);
  dir.append(kScheduleFile, {scheduleLine(book.table[book.firstFree])});
}

void writeScheduleLine(const Book& book, TextWriter& out, int slot) {
  out.writeLine(scheduleLine(book.table[slot]));
}

void writeKeptLines(const Book& book, DataDir& dir, TextWriter& out,
                    const std::function<bool(const Schedule&)>& keep) {
  if (book.keptLineCount == 0) return;
  TextReader in;
  int code = dir.openRead(kScheduleFile, in);
  if (code != iocode::kOk) throw IoError(code, "reading", kScheduleFile, dir.lastError());
  while (!in.eof() && in.linesRead() < book.keptFrom) in.readLineView();
  // A line without Stat A (no comma, or one first) is passed over, as the loader does.
  auto hasStatA = [](std::string_view line) {
    const std::size_t comma = line.find(',');
    return comma != std::string_view::npos && comma > 0;
  };
  // There may be hundreds of thousands: runs of lines as the program writes them go out as they
  // lie in the reader's buffer, and only a filter's lines are taken apart.
  while (!in.eof()) {
    if (!keep) out.write(in.readPlainLines(hasStatA));
    if (in.eof()) break;
    const std::string_view line = in.readLineView();
    if (!hasStatA(line) || (keep && !keep(parseScheduleLine(std::string(line))))) continue;
    out.writeLine(line);
  }
}

}  // namespace lunaplan

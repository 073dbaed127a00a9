#include "book/schedfile.h"

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/capacity.h"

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

namespace {

void showFileErrorScreen(Program& p) {
  Screen& s = p.scr();
  s.window(1, 22, 80, 25);
  s.clrScr();
  s.write("                             ******** ERROR ********");
  s.newLine();
  s.write("            Something wrong with this file!, maybe the A: drive door!");
  s.newLine();
  s.write("              You will have to start over from DOS prompt - sorry!");
  p.con.beep(Beep::kError);
}

}  // namespace

void loadScheduleFile(Program& p) {
  TextReader in;
  const char* action = "opening";
  int code = p.dir.openRead(kScheduleFile, in);
  if (code == iocode::kFileNotFound) {
    action = "creating";
    code = p.dir.createEmpty(kScheduleFile);
    if (code == iocode::kOk) return;
  } else if (code == iocode::kOk) {
    readScheduleLines(p, in);
    return;
  }
  showFileErrorScreen(p);
  if (code == iocode::kDriveNotReady) throw ProgramExit{0};
  // Any other failure is reported as the I/O error it is, after the same screen.
  throw IoError(code, action, kScheduleFile, p.dir.lastError());
}

void readScheduleLines(Program& p, TextReader& in) {
  int slot = 1;
  p.keptLines.clear();
  p.keptLinesCut = false;
  while (!in.eof()) {
    std::string line = in.readLine();
    Schedule s = parseScheduleLine(line);
    if (s.statA().empty()) continue;
    if (slot <= ScheduleTable::kSlots) {
      p.table[slot++] = s;
    } else if (p.keptLines.size() < kMaxKeptLines) {
      p.keptLines.push_back(std::move(line));
    } else {
      // Reading stops here, so that no file can fill the memory.
      p.keptLinesCut = true;
      break;
    }
  }
}

std::string keptLinesNotice(const Program& p) {
  if (p.keptLines.empty()) return std::string();
  std::string n = std::to_string(p.keptLines.size());
  n += p.keptLines.size() == 1 ? " line" : " lines";
  // Beyond what can be kept, the lines are not read, so the next rewrite cannot keep them.
  if (p.keptLinesCut) return n + " beyond 630 kept in SCHED.LPD, more dropped at the next rewrite";
  return n + " beyond 630 kept in SCHED.LPD: delete to load them";
}

void rewriteScheduleFile(Program& p) {
  TextWriter out;
  int code = p.dir.create(kScheduleFile, out);
  if (code != iocode::kOk) throw IoError(code, "creating", kScheduleFile, p.dir.lastError());
  for (int slot = 1; slot <= ScheduleTable::kSlots && !p.table[slot].statA().empty(); ++slot) {
    writeScheduleLine(p, out, slot);
  }
  writeKeptLines(p, out);
  out.close();
}

void appendSchedule(Program& p) {
  // With lines kept beyond the table an appended line would land after them, outside the
  // table at the next start: the file is written whole instead, the new line among the
  // table's.
  if (!p.keptLines.empty()) return rewriteScheduleFile(p);
  p.dir.append(kScheduleFile, {scheduleLine(p.table[p.firstFree])});
}

void writeScheduleLine(Program& p, TextWriter& out, int slot) {
  out.writeLine(scheduleLine(p.table[slot]));
}

}  // namespace lunaplan

namespace lunaplan {

void showKeptLinesNotice(Program& p) {
  std::string notice = keptLinesNotice(p);
  if (notice.empty()) return;
  Screen& s = p.scr();
  SavedPlace place = savePlace(s);
  s.window(area::kFullScreen);
  s.gotoXY(1, 23);
  s.write(notice);
  restorePlace(s, place);
}

void writeKeptLines(Program& p, TextWriter& out) {
  for (const auto& line : p.keptLines) out.writeLine(line);
}

}  // namespace lunaplan

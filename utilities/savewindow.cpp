#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book/schedfile.h"
#include "utilities/exchange.h"
#include "utilities/exchangename.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 176;
constexpr int kMessageMs = 3000;

void writeAt(Screen& s, int row, const std::string& text) {
  s.gotoXY(1, row);
  s.write(text);
}

// A symbolic link of the exchange file's name may lead anywhere (an unpacked archive can hold
// one), so the save never writes through it.
bool isLink(const DataDir& dir, const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_symlink(dir.resolve(name), ec);
}

// The call whose schedules a saved exchange file holds (Stat A of its first line), or nothing
// when there is no such file or it cannot be read.
std::string savedCall(const DataDir& dir, const std::string& name) {
  TextReader in;
  if (!dir.exists(name) || dir.openRead(name, in, 1) != iocode::kOk || in.eof()) return "";
  return parseScheduleLine(in.readLine()).statA();
}

}  // namespace

void saveUpperWindow(Console& con, DataDir& dir, const std::vector<Schedule>& schedules,
                     int found) {
  Screen& s = con.screen;
  s.clrScr();
  if (schedules.empty()) {
    writeAt(s, 6, "    Sorry - No data to file!");
    con.delay(kMessageMs);
    return;
  }
  writeAt(s, 4, "  Certain you want to save the");
  writeAt(s, 5, "  upper window data to a file ?");
  writeAt(s, 6, "                        [Y/N] ");
  const int fillCol = s.whereX();
  s.writeChar(kFill);
  s.gotoXY(fillCol, 6);

  Key key = con.readKey();
  const std::uint8_t answer = key.extended || key.code < ' ' ? ' ' : upcase(key.code);
  s.writeChar(answer);
  s.gotoXY(1, 7);
  if (answer != 'Y') {
    writeAt(s, 9, "    Understand - thank you !");
    con.delay(kMessageMs);
    return;
  }

  // The file is named after the call whose schedules the upper window shows, which is Stat A
  // of every listed line; a call typed since into the Call Entry window has none listed.
  const std::string call = schedules.front().statA();
  const std::optional<std::string> name = exchangeFileName(call);
  writeAt(s, 8, "  Writing file " + (name ? *name : call + kExchangeSuffix));
  // Two calls can give one name (W1ABC/P and W1ABC-P both save as W1ABC-P.LPD): the file of
  // the other call is not replaced.
  const std::string other = name && !isLink(dir, *name) ? savedCall(dir, *name) : "";
  if (!other.empty() && other != call && exchangeFileName(other) == name) {
    writeAt(s, 9, "  " + *name + " is the file of");
    writeAt(s, 10, "  " + other + ": not replaced.");
    con.beep(Beep::kError);
    con.delay(kMessageMs);
    return;
  }
  TextWriter out;
  // A call that gives no safe name is refused as a file that cannot be created.
  if (!name || isLink(dir, *name) || dir.create(*name, out) != iocode::kOk) {
    writeAt(s, 6, " ** ERROR in disk access **");
    con.delay(kMessageMs);
    return;
  }
  writeAt(s, 10, "         PLEASE wait...");
  // The window holds 100 schedules; the ones past them are not in the file, and the user
  // learns so.
  const int saved = static_cast<int>(schedules.size());
  if (found > saved) {
    writeAt(s, 12, "  Only the first " + std::to_string(saved) + " of " + std::to_string(found));
    writeAt(s, 13, "  schedules are saved.");
  }
  for (const Schedule& rec : schedules) out.writeLine(scheduleLine(rec));
  // The file takes the place of an older one only now, complete, and before the message's
  // wait, so that a run ended during the wait leaves no temporary file behind.
  out.close();
  con.delay(kMessageMs);
}

}  // namespace lunaplan

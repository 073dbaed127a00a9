#include <filesystem>
#include <optional>
#include <string>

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

}  // namespace

void saveUpperWindow(Console& con, const DataDir& dir, const std::string& call,
                     const std::vector<Schedule>& schedules) {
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

  const std::optional<std::string> name = exchangeFileName(call);
  writeAt(s, 8, "  Writing file " + (name ? *name : call + kExchangeSuffix));
  TextWriter out;
  // A call that gives no safe name is refused as a file that cannot be created.
  if (!name || isLink(dir, *name) || dir.create(*name, out) != iocode::kOk) {
    writeAt(s, 6, " ** ERROR in disk access **");
    con.delay(kMessageMs);
    return;
  }
  writeAt(s, 10, "         PLEASE wait...");
  for (const Schedule& rec : schedules) out.writeLine(scheduleLine(rec));
  // The file takes the place of an older one only now, complete, and before the message's
  // wait, so that a run ended during the wait leaves no temporary file behind.
  out.close();
  con.delay(kMessageMs);
}

}  // namespace lunaplan

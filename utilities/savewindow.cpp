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

void saveUpperWindow(Program& p) {
  Screen& s = p.scr();
  s.clrScr();
  if (p.lists.upperCount == 0) {
    writeAt(s, 6, "    Sorry - No data to file!");
    p.con.delay(kMessageMs);
    return;
  }
  writeAt(s, 4, "  Certain you want to save the");
  writeAt(s, 5, "  upper window data to a file ?");
  writeAt(s, 6, "                        [Y/N] ");
  const int fillCol = s.whereX();
  s.writeChar(kFill);
  s.gotoXY(fillCol, 6);

  Key key = p.con.readKey();
  const std::uint8_t answer = key.extended || key.code < ' ' ? ' ' : upcase(key.code);
  s.writeChar(answer);
  s.gotoXY(1, 7);
  if (answer != 'Y') {
    writeAt(s, 9, "    Understand - thank you !");
    p.con.delay(kMessageMs);
    return;
  }

  const std::optional<std::string> name = exchangeFileName(p.choice.currentCall);
  writeAt(s, 8, "  Writing file " + (name ? *name : p.choice.currentCall + kExchangeSuffix));
  TextWriter out;
  // A call that gives no safe name is refused as a file that cannot be created.
  if (!name || isLink(p.dir, *name) || p.dir.create(*name, out) != iocode::kOk) {
    writeAt(s, 6, " ** ERROR in disk access **");
    p.con.delay(kMessageMs);
    return;
  }
  writeAt(s, 10, "         PLEASE wait...");
  for (int k = 1; k <= p.lists.upperCount && k <= WindowList::kEntries; ++k) {
    out.writeLine(scheduleLine(p.lists.upperList[k].rec));
  }
  // The file takes the place of an older one only now, complete, and before the message's
  // wait, so that a run ended during the wait leaves no temporary file behind.
  out.close();
  p.con.delay(kMessageMs);
}

}  // namespace lunaplan

#include "utilities/indexadd.h"

#include <vector>

#include "console/boxes.h"
#include "screens/rollcall.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 177;
constexpr std::size_t kCallWidth = 10;
constexpr int kIndexEntries = 300;

void showSorry(Program& p, const char* second) {
  Screen& s = p.scr();
  s.window(1, 1, 80, 25);
  s.gotoXY(50, 21);
  s.write("      Sorry! INDEX.LPD is");
  s.gotoXY(50, 22);
  s.write(second);
  p.con.delay(3000);
}

}  // namespace

bool readIndexCall(Program& p, std::string& call) {
  Screen& s = p.scr();
  call.clear();
  for (;;) {
    Key key = p.con.readKey();
    if (key.extended) continue;
    if (key.code == keys::kEsc) return false;
    if (key.code == keys::kEnter) return true;
    if (key.code == keys::kBackspace) {
      if (!call.empty()) {
        call.pop_back();
        s.gotoXY(s.whereX() - 1, s.whereY());
        s.writeChar(kFill);
        s.gotoXY(s.whereX() - 1, s.whereY());
      }
    } else if (key.code >= 32 && key.code <= 'z' && call.size() < kCallWidth) {
      call += upcase(static_cast<char>(key.code));
      s.writeChar(static_cast<std::uint8_t>(call.back()));
    }
  }
}

void addCallToIndex(Program& p) {
  Screen& s = p.scr();
  drawBox(s, Box::kEntry);
  s.window(1, 1, 80, 25);
  s.gotoXY(54, 21);
  s.write("( <ESC> to Abort )");
  s.gotoXY(58, 22);
  s.write("Add Call ");
  s.writeChar(25);
  s.gotoXY(58, 23);
  for (std::size_t i = 0; i < kCallWidth; ++i) s.writeChar(kFill);
  s.gotoXY(58, 23);

  std::string call;
  if (!readIndexCall(p, call)) return;
  // No entry may go past the 300th: a full list is refused before anything is written.
  if (p.calls.indexCount >= kIndexEntries) return showSorry(p, "     full with 300 calls.");
  // A file that is there but could not be read at start-up holds calls the list does not:
  // writing the list would replace them.
  if (!p.calls.indexAvailable && !p.calls.indexWritten && p.dir.exists(kIndexFile)) {
    return showSorry(p, "     unreadable: unchanged.");
  }
  TextWriter out;
  if (p.dir.create(kIndexFile, out) != iocode::kOk) {
    return showSorry(p, "     not in your directory.");
  }
  // The list changes only once the file holds it.
  std::vector<std::string> list(p.calls.indexList.begin(),
                                p.calls.indexList.begin() + p.calls.indexCount);
  int at = p.calls.rollPosition < 0                    ? 0
           : p.calls.rollPosition > p.calls.indexCount ? p.calls.indexCount
                                                       : p.calls.rollPosition;
  list.insert(list.begin() + at, call);
  for (const std::string& entry : list) out.writeLine(entry);
  out.close();
  for (std::size_t k = 0; k < list.size(); ++k) p.calls.indexList[k] = list[k];
  ++p.calls.indexCount;
  p.calls.indexWritten = true;
  // The position 0 stands for an empty list, where Up and Down find nothing: once the list
  // holds the call, the next Up shows it, as after any other addition.
  if (p.calls.rollPosition == 0) p.calls.rollPosition = p.calls.indexCount;
}

}  // namespace lunaplan

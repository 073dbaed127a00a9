#include "utilities/indexadd.h"

#include <vector>

#include "console/boxes.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 177;
constexpr std::size_t kCallWidth = 10;

void showSorry(Console& con, const char* second) {
  Screen& s = con.screen;
  s.window(1, 1, 80, 25);
  s.gotoXY(50, 21);
  s.write("      Sorry! INDEX.LPD is");
  s.gotoXY(50, 22);
  s.write(second);
  con.delay(3000);
}

}  // namespace

bool readIndexCall(Console& con, std::string& call) {
  Screen& s = con.screen;
  call.clear();
  for (;;) {
    Key key = con.readKey();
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

void addCallToIndex(Console& con, DataDir& dir, CallLists& calls) {
  Screen& s = con.screen;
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
  if (!readIndexCall(con, call)) return;
  // No entry may go past the 300th: a full list is refused before anything is written.
  if (calls.indexCount >= CallLists::kIndexEntries) {
    return showSorry(con, "     full with 300 calls.");
  }
  // A file that is there but could not be read at start-up holds calls the list does not:
  // writing the list would replace them.
  if (!calls.indexAvailable && !calls.indexWritten && dir.exists(kIndexFile)) {
    return showSorry(con, "     unreadable: unchanged.");
  }
  TextWriter out;
  if (dir.create(kIndexFile, out) != iocode::kOk) {
    return showSorry(con, "     not in your directory.");
  }
  // The list changes only once the file holds it.
  std::vector<std::string> list(calls.indexList.begin(),
                                calls.indexList.begin() + calls.indexCount);
  int at = calls.rollPosition < 0                  ? 0
           : calls.rollPosition > calls.indexCount ? calls.indexCount
                                                   : calls.rollPosition;
  list.insert(list.begin() + at, call);
  for (const std::string& entry : list) out.writeLine(entry);
  out.close();
  for (std::size_t k = 0; k < list.size(); ++k) calls.indexList[k] = list[k];
  ++calls.indexCount;
  calls.indexWritten = true;
  // The position 0 stands for an empty list, where Up and Down find nothing: once the list
  // holds the call, the next Up shows it, as after any other addition.
  if (calls.rollPosition == 0) calls.rollPosition = calls.indexCount;
}

}  // namespace lunaplan

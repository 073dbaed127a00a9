// The personals entry form: a name of up to 10 characters and an other text of up to 36,
// typed in three pieces of 12 separated by piece marks.
//
// Tab on the Other line fills the piece the cursor stands in with blanks and moves to the
// start of the next piece (the blanks are not drawn: the fill characters stay in sight); in
// the third piece, and on the Name line, it does nothing. So the piece Tab leaves is always
// the one the cursor is in, however the text got there.
#include <algorithm>

#include "book/schedule.h"
#include "console/boxes.h"
#include "stations/personals.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 176;
constexpr std::uint8_t kPieceMark = 249;
constexpr std::size_t kNameLength = 10;
constexpr std::size_t kOtherLength = 36;
constexpr std::size_t kPieceLength = 12;
constexpr int kTextColumn = 39;
constexpr int kNameRow = 16;
constexpr int kOtherRow = 17;

// The screen column of character k (from 0) of the other text, or of the cursor after k
// characters: the piece marks stand in columns 51 and 64.
int otherColumn(std::size_t k) {
  return kTextColumn + static_cast<int>(k) + static_cast<int>(std::min<std::size_t>(k / 12, 2));
}

class PersonalsForm {
 public:
  PersonalsForm(Console& con, const std::string& call) : con_(con), s_(con.screen) { draw(call); }

  PersonalsEntry run() {
    for (;;) {
      Key key = con_.readKey();
      if (key.extended) continue;
      std::uint8_t c = static_cast<std::uint8_t>(upcase(static_cast<char>(key.code)));
      if (c == keys::kEnter) {
        if (onOther_) break;
        onOther_ = true;
      } else if (c == keys::kEsc) {
        entry_.abandoned = true;
        break;
      } else if (c == keys::kTab) {
        tab();
      } else if (c == keys::kBackspace) {
        backSpace();
      } else if (c >= 32 && c < 127) {
        type(static_cast<char>(c));
      }
      placeCursor();
    }
    return entry_;
  }

 private:
  // Screen coordinates inside the box's window, which starts at column 30, row 14.
  void gotoScreen(int col, int row) { s_.gotoXY(col - 29, row - 13); }

  void draw(const std::string& call) {
    drawBox(s_, Box::kPersonalsEntry);
    gotoScreen(31, 15);
    s_.write("  Call: " + call);
    gotoScreen(31, kNameRow);
    s_.write("  Name: " + std::string(kNameLength, static_cast<char>(kFill)));
    std::string piece(kPieceLength, static_cast<char>(kFill));
    std::string mark(1, static_cast<char>(kPieceMark));
    gotoScreen(31, kOtherRow);
    s_.write(" Other: " + piece + mark + piece + mark + piece);
    placeCursor();
  }

  std::string& text() { return onOther_ ? entry_.personals.other : entry_.personals.name; }
  int row() const { return onOther_ ? kOtherRow : kNameRow; }
  int column(std::size_t k) const {
    return onOther_ ? otherColumn(k) : kTextColumn + static_cast<int>(k);
  }
  void placeCursor() { gotoScreen(column(text().size()), row()); }

  void type(char c) {
    std::string& t = text();
    // A blank would end the name when the call line is read back.
    if (!onOther_ && c == ' ') return;
    if (t.size() >= (onOther_ ? kOtherLength : kNameLength)) return;
    gotoScreen(column(t.size()), row());
    s_.writeChar(static_cast<std::uint8_t>(c));
    t += c;
  }

  void backSpace() {
    std::string& t = text();
    if (t.empty()) return;
    t.pop_back();
    gotoScreen(column(t.size()), row());
    s_.writeChar(kFill);
  }

  void tab() {
    if (!onOther_) return;
    std::string& t = entry_.personals.other;
    std::size_t pieceEnd = (t.size() / kPieceLength + 1) * kPieceLength;
    if (pieceEnd < kOtherLength) t.resize(pieceEnd, ' ');
  }

  Console& con_;
  Screen& s_;
  bool onOther_ = false;
  PersonalsEntry entry_;
};

}  // namespace

PersonalsEntry runPersonalsForm(Console& con, const std::string& call) {
  return PersonalsForm(con, call).run();
}

void addPersonals(Console& con, DataDir& dir, const std::string& call) {
  Screen& s = con.screen;
  const SavedPlace place = savePlace(s);
  const Screen::Buffer saved = s.save();
  PersonalsEntry entry = runPersonalsForm(con, call);
  if (!entry.abandoned) {
    replacePersonals(dir, call, entry.personals.name, entry.personals.other);
  }
  s.restore(saved);
  restorePlace(s, place);
}

bool personalsKey(Console& con, const Key& key, const std::string& call, Personals& personals) {
  if (!key.isExt(keys::kF9)) return false;
  Screen& s = con.screen;
  const SavedPlace place = savePlace(s);
  const Screen::Buffer saved = s.save();
  personals = runPersonalsForm(con, call).personals;
  s.restore(saved);
  restorePlace(s, place);
  return true;
}

}  // namespace lunaplan

/*
 * Asks for confirmation, reads a month and a day, and rewrites the schedule file without the
 * entries up to that date. The date becomes one day number, and the same test against it filters
 * the table's slots and the lines beyond the table. Only the file changes: the book is read
 * through a const reference, so it still holds the removed schedules until it is loaded again.
 */
#include "utilities/purge.h"

#include "book/schedfile.h"
#include "console/boxes.h"
#include "console/layout.h"

namespace lunaplan {

namespace {

constexpr std::uint8_t kFill = 176;

// A field of at most two digits at the cursor. Returns false when ESC ended it.
bool readTwoDigits(Console& con, int& value, bool (*accepted)(int value, int month), int month) {
  Screen& s = con.screen;
  std::string text;
  for (;;) {
    // Extended keys are dropped first, so their codes can't pass for ESC, Enter or a digit.
    Key key = con.readKey();
    if (key.extended) continue;
    if (key.code == keys::kEsc) return false;
    if (key.code == keys::kEnter) {
      // A refused value leaves the digits and the cursor as they are, and the loop goes on until
      // the entry is corrected or ESC is pressed.
      if (accepted(toNumber(text), month)) {
        value = toNumber(text);
        return true;
      }
    } else if (key.code == keys::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        // Writing the fill character moves the cursor on, so it steps back a second time to stand
        // where the next digit goes.
        s.gotoXY(s.whereX() - 1, s.whereY());
        s.writeChar(kFill);
        s.gotoXY(s.whereX() - 1, s.whereY());
      }
    } else if (key.code >= '0' && key.code <= '9' && text.size() < 2) {
      text += static_cast<char>(key.code);
      s.writeChar(key.code);
    }
  }
}

bool monthAccepted(int value, int) {
  return value >= 1 && value <= 12;
}

bool dayAccepted(int value, int month) {
  // Day 0 is accepted: with month 3 the cut-off is then the last day of February.
  return value >= 0 && value <= monthLength(month);
}

// Two fill characters and blanks over the rest of the field's row, the cursor on the first.
void showField(Screen& s, int row) {
  s.gotoXY(43, row);
  s.writeChar(kFill);
  s.writeChar(kFill);
  s.write(std::string(22, ' '));
  s.gotoXY(43, row);
}

void leave(Screen& s) {
  s.window(area::kFullScreen);
  s.clrScr();
}

}  // namespace

int purgeCutOff(int month, int day) {
  return daysBeforeMonth(month) + day;
}

bool keptByPurge(const Schedule& s, int cutOff) {
  // The cut-off day itself is removed. For 10 February the cut-off is 31 + 10 = 41, so day 41 goes
  // and day 42 stays. The empty tests come first, so dayOfYear never gets an empty text.
  return s.mo().empty() || s.day().empty() || dayOfYear(s.mo(), s.day()) > cutOff;
}

void purgeFile(const Book& book, DataDir& dir, int month, int day) {
  TextWriter out;
  int code = dir.create(kScheduleFile, out);
  if (code != iocode::kOk) throw IoError(code, "creating", kScheduleFile, dir.lastError());
  const int cutOff = purgeCutOff(month, day);
  for (int slot = 1; slot < book.firstFree; ++slot) {
    if (keptByPurge(book.table[slot], cutOff)) writeScheduleLine(book, out, slot);
  }
  // The lines beyond the table's 630 are schedules of the book too: the same date rule
  // removes the old ones, and the reload then takes as many of the rest as fit.
  writeKeptLines(book, dir, out, [cutOff](const Schedule& s) { return keptByPurge(s, cutOff); });
  // Closing comes last, after both groups of lines are written, table slots first.
  out.close();
}

void purgeMode(Console& con, DataDir& dir, const Book& book) {
  Screen& s = con.screen;
  s.window(area::kFullScreen);
  drawBox(s, Box::kFullScreen);
  s.gotoXY(35, 1);
  writeHigh(s, " PURGE MODE ");
  s.gotoXY(23, 12);
  s.write("Sure you want to purge data ? [Y/N]");
  Key answer = con.readKey();
  if (answer.extended || upcase(static_cast<char>(answer.code)) != 'Y') return leave(s);

  drawBox(s, Box::kFullScreen);
  s.window(2, 2, 79, 23);
  s.gotoXY(1, 8);
  s.write("                              Enter Month & Day !");
  s.gotoXY(1, 10);
  s.write("                   All data  entries, from January 1 to  day");
  s.gotoXY(1, 11);
  s.write("                   entered  here, inclusive, will be deleted ");
  s.gotoXY(1, 12);
  s.write("                   from the data base. Use a numerical value.");
  s.gotoXY(1, 13);
  s.write("                   Example: 23 Dec = Month (12), Day (23).");
  s.highVideo();
  s.gotoXY(1, 18);
  s.write("                                  Month:  ");
  s.gotoXY(1, 19);
  s.write("                                    Day:  ");
  s.gotoXY(1, 21);
  s.write("                              ( <ESC> To Abort. )");
  s.lowVideo();

  int month = 0;
  int day = 0;
  showField(s, 18);
  bool given = readTwoDigits(con, month, monthAccepted, 0);
  showField(s, 19);
  // The month has to be read first, since it sets the highest day accepted. After ESC in the month
  // field the day isn't asked for.
  if (given) given = readTwoDigits(con, day, dayAccepted, month);

  s.clrScr();
  s.gotoXY(33, 12);
  writeHigh(s, "Please wait...");
  con.show();
  if (given) purgeFile(book, dir, month, day);
  leave(s);
}

}  // namespace lunaplan

/*
 * Shows four fixed pages of text in a full-screen box and turns them by key. The texts are tables
 * of rows, each with its own screen row, and kPages joins a table to its row count and footer.
 * helpPages keeps the page number within range and calls drawHelpPage after each key; drawHelpPage
 * turns screen rows into rows of a smaller text window. New text therefore goes into the tables,
 * with the count in kPages kept in step.
 */
#include "screens/help.h"

#include "console/boxes.h"
#include "console/layout.h"
#include "screens/program.h"

namespace lunaplan {

namespace {

// One line of text and the screen row it belongs on, counted from 1 at the top of the screen. Rows
// without an entry get no text, so blank lines need none.
struct HelpRow {
  int row;
  // Written from column 2 in a window that ends at column 79, so there is room for 78 characters.
  const char* text;
};

// One page as drawHelpPage needs it.
struct HelpPage {
  const HelpRow* rows;
  // Has to match the length of the row table, as nothing checks it: a smaller number drops the
  // last rows, a larger one reads past the table.
  int rowCount;
  // Chosen by hand for the footer's length: the 51 characters of page 2 start at column 15 and end
  // at column 65.
  int footerCol;
  const char* footer;
};

// Row texts start at screen column 2. Characters 24-27 are the arrows, 30 and 31 the
// triangles, 169 and 170 the corner signs that close a heading.
// clang-format off
constexpr HelpRow kPage1[] = {
  {2, "   F1: This HELP menu (ROLL/SORT mode)   F6: Scroll dwn, upper window."},
  {3, "   F2: Calculate moon elevation.         F7: Scroll up, lower window."},
  {4, "   F3: Display station personals.        F8: Scroll dwn, lower window."},
  {5, "   F4: Moon data of the line             F9: Toggle between ROLL/SORT mode."},
  {6, "   F5: Scroll up, upper window.         F10: Util's (CHRON,PURGE,MERGE,etc)."},
  {7, " PgUp: Srch up, for next partial call. PgDn: Srch dwn, for next partial call."},
  {9, "  <*>: Match a call (SORT mode).      Alt-P: Assign PASS char (any mode)."},
  {10, "  <\x18" ">: To EDIT mode fm ENTRY mode.    Alt-X: Exit program (ROLL/SORT mode)."},
  {13, "               \xA9" "---- Cursor controls (ENTRY or EDIT mode) ---\xAA" ""},
  {14, "                     <\x18" ">: Cursor up.      <\x1A" ">: Cursor right."},
  {15, "                     <\x19" ">: Cursor down.    <\x1B" ">: Cursor left."},
  {16, "                 Tab --\x1A" ": Move cursor to next field."},
  {17, "               BackSpace: Erase char left of cursor."},
  {20, " <ENTER> key (fm SORT/ROLL mode): Go to Line ENTRY mode."},
  {21, " <ENTER> key (fm EDIT mode): Ret's to ENTRY mode fm EDIT mode & saves changes."},
};
// A hex escape takes in every hex digit that follows it, so the string is closed after the two
// digits and opened again; the compiler joins the pieces. Without the break, a following letter
// from A to F or a digit would become part of the character code.
constexpr HelpRow kPage2[] = {
  {3, " \xA9" "------------ Things to keep in mind as you use the program --------------\xAA" ""},
  {5, "  ENTRY mode: 1; A new  entry  will  be  displayed  in  chronological  order."},
  {6, "  2; Upper or lower case char's permissable."},
  {8, "  EDIT mode: 1; Stroking any key, other  than  the  up/dn  arrow  keys,  will"},
  {9, "  force a rewrite of  the  SCHED  file, when  leaving  EDIT  mode. 2; Program"},
  {10, "  returns to ENTRY  mode ONLY  after all changes are made and the <ENTER> key"},
  {11, "  stroked. 3: A modified line will be re-displayed in chronological order."},
  {13, "  Upper right corner of screen, note '[x/yyy]'. 'x' indicates records used."},
  {15, "  If INDEX.LPD file is missing  from  your directory at prgm startup a prompt"},
  {16, "  alerts you and the prgm goes on without the availability of ROLL Call mode."},
  {18, "  When  symbols [\x1E" " , \x1F" "] occur  between  Stat A  &  Stat B column headers they"},
  {19, "  denote: '\x1E" "'  more  than  a  full  screen  of  entries, '\x1F" "' less than a full"},
  {20, "  screen of  entries. In EDIT mode and  after '\x18" "' key  is stroked, the symbol"},
  {21, "  disappears in upper window. It  returns  upon  leaving  EDIT mode. Also, if"},
  {22, "  'elevation' key F2 is  stroked, the upper symbol is overwritten with Stat A"},
  {23, "  elevation results."},
};
// Rows 3 to 22 without the blank rows 8 and 13 make the 18 entries given in kPages.
constexpr HelpRow kPage3[] = {
  {3, "  About PURGE:  PURGE knows nothing about  the year of a schedule! Two things"},
  {4, "  must be remembered. 1; It does not account for leap year (29 day February)."},
  {5, "  2; It does not remove a previous  year  schedule  when  purging  after  the"},
  {6, "  transition from Dec to Jan.  Use  a  text  editor  to  remove previous year"},
  {7, "  schedules sometime after January 1."},
  {9, "  Adding  calls to  the Index file  can be done using UTILITIES selection #5."},
  {10, "  You must  be in Roll call mode. A new entry will be inserted below the call"},
  {11, "  displayed in  the Call Entry  window  such  that  when  the up arrow key is"},
  {12, "  stroked the newly entered call will show in the Call Entry window."},
  {14, "  Adding station  latitude/longitude to  the EME.PCH file  can be entered by "},
  {15, "  selecting  UTILITIES #6.  Enter  a call  (up to 10 characters).  The second"},
  {16, "  data line allows entry of lat/long or 4 and 6 character  grid  square data."},
  {17, "  Example  entries;  GrdSqr:  EN70FX,  Degrees:  43.33N, Degree/min:  43 33N."},
  {18, "  The program  recognizes  a  grid  square  and  clears the screen, otherwise"},
  {19, "  you are prompted  to enter longitude data on  the third  data line. A space"},
  {20, "  or no  space  preceeding  the EWNS designators is  acceptable. In addition,"},
  {21, "  a stations personals can be entered into the EME.PCH data base by selecting"},
  {22, "  the F9 key. A new window appears with 2 lines  for entry of pertinent data."},
};
// Rows 3 to 9 without the blank row 7 make 6 entries.
constexpr HelpRow kPage4[] = {
  {3, "  F3 key function in Roll/Sort mode is to display a stations  personals, if"},
  {4, "  any exists and the call is  found in the EME.PCH data  base. If the 'box'"},
  {5, "  is empty, you  can add the information for  the  call in the 'call Entry'"},
  {6, "  window or Stat A column, by using UTILITIES #7."},
  {8, "  There must be a call  assigned to  the 'call Entry' window  or be in line"},
  {9, "  Entry/line Edit mode to use UTILITIES #7."},
};
// clang-format on

constexpr HelpPage kPages[4] = {
    {kPage1, 15, 21, " <ESC> to exit  OR  PgDn nxt page. "},
    {kPage2, 16, 15, " <ESC> to exit  OR  PgDn nxt page, PgUp prev page. "},
    {kPage3, 18, 13, " <ESC> to exit  OR  PgDn nxt page or PgUp to prev page. "},
    {kPage4, 6, 20, " <ESC> to exit  OR  PgUp to prev page. "},
};

}  // namespace

// The page must be 1 to 4, since it is used as an index without a check. The full screen is left
// selected, in low video.
void drawHelpPage(Program& p, int page) {
  Screen& s = p.scr();
  const HelpPage& hp = kPages[page - 1];
  s.window(area::kFullScreen);
  drawBox(s, Box::kFullScreen);
  s.highVideo();
  s.gotoXY(35, 1);
  s.write(" HELP MODE ");
  // Page 1 is written in low video; the text of the other pages stays in the high video set for
  // the title.
  if (page == 1) s.lowVideo();
  // The text window starts at the first row in use, which is 2 on page 1 and 3 on the others.
  int top = page == 1 ? 2 : 3;
  s.window(2, top, 79, 24);
  for (int i = 0; i < hp.rowCount; ++i) {
    // Turns the screen row into a row of the text window. On page 1, row 21 becomes 21 - 2 + 1 =
    // 20, and the 20th row of a window starting at row 2 is screen row 21 again.
    s.gotoXY(1, hp.rows[i].row - top + 1);
    s.write(hp.rows[i].text);
  }
  // Row 25 lies outside the text window, so the full screen is selected before the footer is
  // written.
  s.window(area::kFullScreen);
  s.highVideo();
  s.gotoXY(hp.footerCol, 25);
  s.write(hp.footer);
  s.lowVideo();
}

void helpPages(Program& p) {
  int page = 1;
  drawHelpPage(p, page);
  for (;;) {
    Key key = p.con.readKey();
    if (key.isExt(keys::kPgUp)) --page;
    if (key.isExt(keys::kPgDn)) ++page;
    // PgUp on page 1 gives 0 and comes back to 1; PgDn on page 4 gives 5 and comes back to 4. This
    // has to happen before the page is drawn, and a further page would need this limit raised as
    // well as an entry in kPages.
    page = page < 1 ? 1 : page > 4 ? 4 : page;
    // Any key draws the page again, even one that does not turn it; Esc is tested only afterwards.
    drawHelpPage(p, page);
    if (key.isChar(keys::kEsc)) {
      p.scr().window(area::kFullScreen);
      p.scr().clrScr();
      return;
    }
  }
}

}  // namespace lunaplan

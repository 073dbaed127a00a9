// The reference of the start-up benchmark: a bare ncurses program that draws a full screen
// of coloured text, as the book's first screen is, and waits for a key.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  init_pair(1, COLOR_BLUE, COLOR_WHITE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  for (int row = 0; row < LINES && row < 25; ++row) {
    attrset(COLOR_PAIR(row % 2 + 1));
    mvprintw(row, 0, "%-80s", row == 24 ? "bare ncurses: the last row" : "bare ncurses");
  }
  move(11, 14);
  refresh();
  getch();
  endwin();
  return 0;
}

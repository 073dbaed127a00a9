// The ncurses functions of the terminal front end, from the shared library loaded when the
// full-screen book first needs it: the subcommands, which never draw on a terminal, do not
// pay for loading and binding it at every start.
#pragma once

#include <curses.h>
#include <term.h>

namespace lunaplan::curses {

struct Api {
  decltype(&::beep) beep;
  decltype(&::clearok) clearok;
  decltype(&::del_curterm) del_curterm;
  decltype(&::delscreen) delscreen;
  decltype(&::endwin) endwin;
  decltype(&::flushinp) flushinp;
  decltype(&::intrflush) intrflush;
  decltype(&::keypad) keypad;
  decltype(&::meta) meta;
  decltype(&::napms) napms;
  decltype(&::newterm) newterm;
  decltype(&::newwin) newwin;
  decltype(&::noecho) noecho;
  decltype(&::nonl) nonl;
  decltype(&::raw) raw;
  decltype(&::set_curterm) set_curterm;
  decltype(&::set_term) set_term;
  decltype(&::setupterm) setupterm;
  decltype(&::tigetflag) tigetflag;
  decltype(&::tigetnum) tigetnum;
  decltype(&::tigetstr) tigetstr;
  decltype(&::tiparm) tiparm;
  decltype(&::tputs) tputs;
  decltype(&::typeahead) typeahead;
  decltype(&::wgetch) wgetch;
  decltype(&::wrefresh) wrefresh;
  decltype(&::wtimeout) wtimeout;
  // The library's own variables (their names are macros of term.h here).
  int* colsVariable;
  int* linesVariable;
  TERMINAL** curTermVariable;
  WINDOW** curscrVariable;
  WINDOW** newscrVariable;
};

// The library's functions, loaded on the first call; a library that cannot be loaded, or
// lacks one of them, is a std::runtime_error that names it.
const Api& api();

// The terminal's size as ncurses knows it (COLS, LINES), and its current terminfo entry.
inline int terminalColumns() {
  return *api().colsVariable;
}
inline int terminalRows() {
  return *api().linesVariable;
}
inline TERMINAL* currentTerminal() {
  return *api().curTermVariable;
}

}  // namespace lunaplan::curses

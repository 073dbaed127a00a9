/*
 * Binds a table of ncurses functions and variables at run time. The first call to api() opens the
 * library and looks up each name in turn; later calls return the same table. A failure on the way
 * throws before the table is handed out, so no caller sees a partly filled one.
 */
#include "console/cursesapi.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace lunaplan::curses {

namespace {

template <class Symbol>
void find(void* library, const char* name, Symbol& symbol) {
  // An earlier error message stays until it is read, so it is cleared here and cannot be reported
  // for this symbol.
  dlerror();
  void* found = dlsym(library, name);
  if (!found) {
    const char* why = dlerror();
    throw std::runtime_error(why ? why : std::string(LUNAPLAN_CURSES_LIBRARY " has no ") + name);
  }
  symbol = reinterpret_cast<Symbol>(found);
}

Api load() {
  // Never unloaded: the terminal is used until the program ends.
  void* library = dlopen(LUNAPLAN_CURSES_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    throw std::runtime_error(why ? why : "cannot load " LUNAPLAN_CURSES_LIBRARY);
  }
  Api a{};
  find(library, "beep", a.beep);
  find(library, "clearok", a.clearok);
  find(library, "del_curterm", a.del_curterm);
  find(library, "delscreen", a.delscreen);
  find(library, "endwin", a.endwin);
  find(library, "flushinp", a.flushinp);
  find(library, "intrflush", a.intrflush);
  find(library, "keypad", a.keypad);
  find(library, "meta", a.meta);
  find(library, "napms", a.napms);
  find(library, "newterm", a.newterm);
  find(library, "newwin", a.newwin);
  find(library, "noecho", a.noecho);
  find(library, "nonl", a.nonl);
  find(library, "raw", a.raw);
  find(library, "set_curterm", a.set_curterm);
  find(library, "set_term", a.set_term);
  find(library, "setupterm", a.setupterm);
  find(library, "tigetflag", a.tigetflag);
  find(library, "tigetnum", a.tigetnum);
  find(library, "tigetstr", a.tigetstr);
  find(library, "tiparm", a.tiparm);
  find(library, "tputs", a.tputs);
  find(library, "typeahead", a.typeahead);
  find(library, "wgetch", a.wgetch);
  find(library, "wrefresh", a.wrefresh);
  find(library, "wtimeout", a.wtimeout);
  // For a variable dlsym gives the address, so the table holds a pointer and readers see later
  // changes of the value.
  find(library, "COLS", a.colsVariable);
  find(library, "LINES", a.linesVariable);
  find(library, "cur_term", a.curTermVariable);
  find(library, "curscr", a.curscrVariable);
  find(library, "newscr", a.newscrVariable);
  return a;
}

}  // namespace

const Api& api() {
  // If load() throws, the static stays uninitialised and the next call tries again.
  static const Api loaded = load();
  return loaded;
}

}  // namespace lunaplan::curses

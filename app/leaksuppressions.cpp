// Built into the executables only with the sanitizers: the leak checker's list of leaks that
// are not this program's. ncurses' newterm keeps the screen it began to set up when the
// terminal type is not known, and the program ends on that refusal right away.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}

// Quietly: a refusal is one line on standard error.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

// The console front end for a real terminal, through ncursesw.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"

namespace lunaplan {

class TerminalFrontend : public Frontend {
 public:
  // Takes over the controlling terminal (standard input and output when both are one, else
  // /dev/tty). Throws std::runtime_error, having written nothing, when there is no terminal,
  // when TERM names no known terminal, or when the terminal cannot address the cursor.
  TerminalFrontend();
  // Runs on the terminal behind the given streams, which stay the caller's.
  TerminalFrontend(std::FILE* in, std::FILE* out);
  ~TerminalFrontend() override;

  Key readKey(const Screen& screen) override;
  void playBeep(Beep kind, const std::vector<ToneStep>& steps, const Screen& screen) override;
  void delay(int ms, const Screen& screen) override;
  void show(const Screen& screen) override;
  void discardKeys() override;

  // Gives the terminal back. With keepScreen the last screen is printed again on the normal
  // screen, so that it stays visible; the cursor is left where the program had it.
  void shutdown(const Screen* keepScreen);

 private:
  struct Impl;
  void start(std::FILE* in, std::FILE* out, bool ownFiles);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lunaplan

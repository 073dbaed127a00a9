// The console front end for a real terminal, through ncursesw.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace lunaplan {

class TerminalFrontend : public Frontend {
 public:
  // Takes over the controlling terminal; throws std::runtime_error when there is none.
  TerminalFrontend();
  ~TerminalFrontend() override;

  Key readKey(const Screen& screen) override;
  void playBeep(Beep kind, const std::vector<ToneStep>& steps, const Screen& screen) override;
  void delay(int ms, const Screen& screen) override;

  // Gives the terminal back. With keepScreen the last screen is printed again, so that it
  // stays visible above the shell prompt.
  void shutdown(const Screen* keepScreen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lunaplan

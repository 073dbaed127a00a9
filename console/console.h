// The console the program draws on and reads from: the screen model, and below it a front end
// that shows the screen, delivers keys, sounds tones and waits. The terminal and the scripted
// console of the tests are the two front ends.
#pragma once

#include <vector>

#include "console/keys.h"
#include "console/screen.h"

namespace lunaplan {

// One step of a beep: a tone of hz for ms milliseconds, or a pause when hz is 0.
struct ToneStep {
  int hz = 0;
  int ms = 0;
  bool operator==(const ToneStep& o) const { return hz == o.hz && ms == o.ms; }
};

enum class Beep { kAlarm, kError, kWarning };

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Shows the screen and blocks until a key arrives.
  virtual Key readKey(const Screen& screen) = 0;
  // Plays one beep, given as its steps; returns when its time has passed.
  virtual void playBeep(Beep kind, const std::vector<ToneStep>& steps, const Screen& screen) = 0;
  // Shows the screen and waits.
  virtual void delay(int ms, const Screen& screen) = 0;
  // Shows the screen at once and returns: for a message that stands while the program works.
  virtual void show(const Screen& screen) = 0;
  // Throws away the keys struck and not read yet: those typed while a message stood.
  virtual void discardKeys() {}
};

struct Console {
  explicit Console(Frontend& frontend) : io(frontend) {}

  Key readKey() { return io.readKey(screen); }
  void delay(int ms) { io.delay(ms, screen); }
  void show() { io.show(screen); }
  void discardKeys() { io.discardKeys(); }
  void beep(Beep kind);

  Screen screen;
  Frontend& io;
};

// The tone and pause steps of each beep.
const std::vector<ToneStep>& beepSteps(Beep kind);

}  // namespace lunaplan

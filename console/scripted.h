// A console front end driven by a script of keys: what the tests run the whole program on.
// Tones and waits are recorded, never sounded or slept.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace lunaplan {

// Thrown by readKey when the script has no key left; it ends a scripted run.
struct ScriptEnd : std::runtime_error {
  ScriptEnd() : std::runtime_error("key script ran out") {}
};

// Parses a key script: plain characters stand for themselves; <Enter> <Esc> <Tab> <BS>
// <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del> <F1>..<F10> <AltA>..<AltZ>
// and <lt> (a "<") name the others. <Wait> is no key but a pause of the typist: the keys
// before it were struck ahead, while the program was busy, so discarding the keys struck
// drops them up to the <Wait>. Without a <Wait> ahead every key counts as struck when the
// program asks for it, and a discard drops nothing. Throws std::invalid_argument on an
// unknown name.
std::vector<Key> parseKeyScript(std::string_view script);

// The <Wait> of a key script.
inline constexpr Key kWaitMark = Key::ext(0);

class ScriptedFrontend : public Frontend {
 public:
  ScriptedFrontend() = default;
  explicit ScriptedFrontend(std::vector<Key> keys) : keys_(std::move(keys)) {}

  void addKeys(std::string_view script);
  // Called at every key read, before the key is handed out (or the script found at its end):
  // for tests that look at the program between two keys.
  void onKeyRead(std::function<void()> f) { onKeyRead_ = std::move(f); }

  Key readKey(const Screen& screen) override;
  void playBeep(Beep kind, const std::vector<ToneStep>& steps, const Screen& screen) override;
  void delay(int ms, const Screen& screen) override;
  void show(const Screen& screen) override;
  void discardKeys() override;

  std::size_t keysLeft() const { return keys_.size() - next_; }
  const std::vector<Beep>& beeps() const { return beeps_; }
  int count(Beep kind) const;
  const std::vector<ToneStep>& tones() const { return tones_; }
  const std::vector<int>& delays() const { return delays_; }
  // The screen as it was shown each time a key was asked for, the last one included.
  const std::vector<Screen>& screensAtKeys() const { return shown_; }
  // The screen as it was shown during each wait, such as a message kept for 3 seconds.
  const std::vector<Screen>& screensAtDelays() const { return shownAtDelays_; }
  // The screen as it was shown each time the program put it up while it worked.
  const std::vector<Screen>& screensShown() const { return shownWorking_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::vector<Beep> beeps_;
  std::vector<ToneStep> tones_;
  std::vector<int> delays_;
  std::vector<Screen> shown_;
  std::vector<Screen> shownAtDelays_;
  std::vector<Screen> shownWorking_;
  std::function<void()> onKeyRead_;
};

}  // namespace lunaplan

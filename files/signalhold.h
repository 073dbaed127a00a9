// Terminating signals held back while a file is written. A user who closes the terminal
// window (SIGHUP), presses Ctrl-C or Ctrl-\, or a system that ends the program (SIGTERM)
// while a file is being written would otherwise leave it half written or leave a temporary
// file behind; held, the signal takes effect the moment the write is done, and its usual
// handling (the terminal put back, the program ended) happens then.
//
// Holds nest: the signals come through when the outermost hold ends. The program is one
// thread, so the signal mask of the process is the one changed.
#pragma once

namespace lunaplan {

class SignalHold {
 public:
  SignalHold() = default;
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  SignalHold(SignalHold&& o) noexcept : held_(o.held_) { o.held_ = false; }
  SignalHold& operator=(SignalHold&& o) noexcept;
  ~SignalHold() { release(); }

  // Holds SIGHUP, SIGINT, SIGQUIT and SIGTERM back (once; a second call does nothing).
  void hold();
  // Lets them through again; one that came meanwhile is acted on now.
  void release();
  bool held() const { return held_; }

  // True while any hold is in force.
  static bool active();

 private:
  bool held_ = false;
};

// A file-size limit (ulimit -f) makes a write fail with EFBIG, reported like a full disk,
// instead of ending the program with SIGXFSZ half-way through a line.
void ignoreFileSizeSignal();

}  // namespace lunaplan

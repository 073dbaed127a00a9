// Reads keys from a source of bytes: the bytes of a key sequence are decoded as they come,
// and a lone ESC is told from the start of a sequence by the wait for the rest of it. The
// source is also the clock of that wait, so that the tests give bytes the times they arrive
// at and never sleep.
#pragma once

#include <optional>
#include <string>

#include "console/keydecoder.h"
#include "console/keys.h"

namespace lunaplan {

class ByteSource {
 public:
  static constexpr int kNoByte = -1;  // none arrived within the wait
  static constexpr int kRedraw = -2;  // the screen is to be drawn again first (a resize)

  virtual ~ByteSource() = default;
  // The next byte that arrives within waitMs milliseconds (-1: however long it takes), or
  // kNoByte, or kRedraw.
  virtual int next(int waitMs) = 0;
  // Whether a byte has arrived and waits to be read.
  virtual bool waiting() = 0;
};

// How long the rest of an escape sequence may take to arrive, unless ESCDELAY says.
constexpr int kEscapeWaitMs = 100;

// The wait for the rest of an escape sequence from the value of ESCDELAY (milliseconds, as
// ncurses takes it); the usual wait when it is missing or no number from 0 to 10000.
int escapeWaitMs(const char* escdelay);

class KeyReader {
 public:
  explicit KeyReader(int escapeWaitMs = kEscapeWaitMs) : escapeWaitMs_(escapeWaitMs) {}

  // The key sequences the terminal's description names, tried before the usual ones.
  void setNamedKeys(NamedKeys keys) { named_ = std::move(keys); }

  // The next key, or nullopt when the source asks for a redraw first; the bytes read so far
  // of a key wait for the next call.
  std::optional<Key> read(ByteSource& in);

  // Whether a key is waiting: bytes of one read already, or bytes the source holds.
  bool keysWaiting(ByteSource& in) { return !pending_.empty() || in.waiting(); }

  // Forgets the bytes read and not yet decoded.
  void discard() { pending_.clear(); }

 private:
  int escapeWaitMs_;
  NamedKeys named_;
  std::string pending_;
};

}  // namespace lunaplan

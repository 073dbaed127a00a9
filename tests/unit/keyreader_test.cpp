// The key reader on bytes that arrive at given times: the wait for the rest of an escape
// sequence is the source's clock, so a lone ESC and a slow sequence are told apart exactly.
#include "console/keyreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lunaplan {
namespace {

// Bytes with the millisecond each arrives at, and a clock that runs only in waits.
class TimedBytes : public ByteSource {
 public:
  // One burst: all its bytes arrive in the same millisecond. The bursts must be given in order of
  // time, as the bytes are handed out in the order listed.
  struct Arrival {
    int atMs;
    std::string bytes;
  };
  explicit TimedBytes(std::vector<Arrival> arrivals) {
    for (const Arrival& a : arrivals) {
      for (char b : a.bytes) bytes_.push_back({a.atMs, b});
    }
  }

  // A negative wait has no limit. With no byte left it would hang, so it throws and the test fails
  // instead. A wait that runs out moves the clock on by its full length.
  int next(int waitMs) override {
    if (next_ == bytes_.size()) {
      if (waitMs < 0) throw std::runtime_error("no byte left");
      nowMs_ += waitMs;
      return kNoByte;
    }
    const auto [at, byte] = bytes_[next_];
    // A byte that arrives just as the wait ends still counts. From 0 with a wait of 100, one at
    // 100 is returned, while one at 101 gives kNoByte and leaves the clock at 100.
    if (waitMs >= 0 && at > nowMs_ + waitMs) {
      nowMs_ += waitMs;
      return kNoByte;
    }
    // A byte that arrived earlier must not turn the clock back.
    nowMs_ = std::max(nowMs_, at);
    ++next_;
    // Where char is signed, a byte above 0x7f would otherwise come out negative.
    return static_cast<unsigned char>(byte);
  }
  bool waiting() override { return next_ < bytes_.size() && bytes_[next_].first <= nowMs_; }

  int nowMs() const { return nowMs_; }

 private:
  std::vector<std::pair<int, char>> bytes_;
  std::size_t next_ = 0;
  int nowMs_ = 0;
};

std::vector<Key> readAll(KeyReader& reader, TimedBytes& in, std::size_t count) {
  std::vector<Key> keys;
  // Reads that yield no key are repeated. Reading stops at count, so surplus keys go unnoticed.
  while (keys.size() < count) {
    std::optional<Key> k = reader.read(in);
    if (k) keys.push_back(*k);
  }
  return keys;
}

const Key kEsc = Key::ch(keys::kEsc);
const Key kUp = Key::ext(keys::kUp);
const Key kAltX = Key::ext(keys::kAltX);

TEST(KeyReader, TheRestOfASequenceWithinTheWaitMakesOneKey) {
  struct Case {
    const char* what;
    std::vector<TimedBytes::Arrival> bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"ESC [ A at once", {{0, "\x1b[A"}}, {kUp}},
      {"the rest 99 ms later", {{0, "\x1b"}, {99, "[A"}}, {kUp}},
      {"the rest exactly at the wait", {{0, "\x1b"}, {100, "[A"}}, {kUp}},
      {"the rest 101 ms later", {{0, "\x1b"}, {101, "[A"}}, {kEsc, Key::ch('['), Key::ch('A')}},
      {"ESC x within the wait is Alt-X", {{0, "\x1b"}, {50, "x"}}, {kAltX}},
      {"ESC, then x after the wait", {{0, "\x1b"}, {150, "x"}}, {kEsc, Key::ch('x')}},
      {"ESC ESC x is Esc, then Alt-X", {{0, "\x1b\x1bx"}}, {kEsc, kAltX}},
  };
  for (const Case& c : cases) {
    TimedBytes in(c.bytes);
    // A new reader for each case, so that no half-read sequence carries over.
    KeyReader reader(100);
    EXPECT_EQ(readAll(reader, in, c.keys.size()), c.keys) << c.what;
  }
}

TEST(KeyReader, ALoneEscIsTheEscKeyOnceTheWaitHasPassed) {
  TimedBytes in({{0, "\x1b"}});
  KeyReader reader(250);
  EXPECT_EQ(reader.read(in), kEsc);
  EXPECT_EQ(in.nowMs(), 250);
}

// An unset, empty, negative or too large value, or one with text after the digits, gives the
// default. Zero is a valid wait.
TEST(KeyReader, TheWaitComesFromEscdelay) {
  EXPECT_EQ(escapeWaitMs(nullptr), kEscapeWaitMs);
  EXPECT_EQ(escapeWaitMs(""), kEscapeWaitMs);
  EXPECT_EQ(escapeWaitMs("25"), 25);
  EXPECT_EQ(escapeWaitMs("0"), 0);
  EXPECT_EQ(escapeWaitMs("10001"), kEscapeWaitMs);
  EXPECT_EQ(escapeWaitMs("-5"), kEscapeWaitMs);
  EXPECT_EQ(escapeWaitMs("25ms"), kEscapeWaitMs);
}

TEST(KeyReader, KeysAreWaitingWhileBytesOfOneAreRead) {
  TimedBytes in({{0, "\x1b[A\x1b[B"}, {500, "q"}});
  KeyReader reader;
  EXPECT_TRUE(reader.keysWaiting(in));
  EXPECT_EQ(reader.read(in), kUp);
  EXPECT_TRUE(reader.keysWaiting(in));
  EXPECT_EQ(reader.read(in), Key::ext(keys::kDown));
  // The q is queued for 500, but the clock has not got that far.
  EXPECT_FALSE(reader.keysWaiting(in));
}

}  // namespace
}  // namespace lunaplan

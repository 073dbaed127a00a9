/*
 * Checks decodeKey, which takes one key from the front of the bytes a terminal sent. The result
 * holds a status (a key, a sequence to skip, or one still incomplete) and the number of bytes it
 * used, so that a caller can go on with the rest. The second argument says that no more bytes are
 * coming, which settles input that could otherwise still grow. An optional table of sequences
 * named by the terminal is consulted ahead of the built-in ones.
 */
#include "console/keydecoder.h"

#include <gtest/gtest.h>

namespace lunaplan {
namespace {

struct KeyCase {
  // Ends at the first NUL, so a NUL byte cannot be tested through this table.
  const char* bytes;
  Key key;
  // Bytes used by the key, which may be fewer than given: "ab" yields the key a with length 1 and
  // leaves the b.
  std::size_t length;
};

TEST(KeyDecoder, TerminalEncodings) {
  // Modifiers are dropped, so ESC [1;5A is a plain Up. With the meta bit, 0xf8 is 0x80 + 0x78, the
  // letter x. ESC before a byte that forms no sequence with it is the Esc key alone, with length
  // 1. The last literal is written in two parts because a hex escape would take the digit 1 as its
  // own.
  const KeyCase cases[] = {
      // xterm and application-mode cursor keys, modified ones too
      {"\x1b[A", Key::ext(keys::kUp), 3},
      {"\x1b[B", Key::ext(keys::kDown), 3},
      {"\x1b[C", Key::ext(keys::kRight), 3},
      {"\x1b[D", Key::ext(keys::kLeft), 3},
      {"\x1bOA", Key::ext(keys::kUp), 3},
      {"\x1bOD", Key::ext(keys::kLeft), 3},
      {"\x1b[1;5A", Key::ext(keys::kUp), 6},
      // F1-F4: xterm, VT220/rxvt, Linux console
      {"\x1bOP", Key::ext(keys::kF1), 3},
      {"\x1bOQ", Key::ext(keys::kF2), 3},
      {"\x1bOR", Key::ext(keys::kF3), 3},
      {"\x1bOS", Key::ext(keys::kF4), 3},
      {"\x1b[11~", Key::ext(keys::kF1), 5},
      {"\x1b[14~", Key::ext(keys::kF4), 5},
      {"\x1b[[A", Key::ext(keys::kF1), 4},
      {"\x1b[[C", Key::ext(keys::kF3), 4},
      {"\x1b[[E", Key::ext(keys::kF5), 4},
      // F5-F10
      {"\x1b[15~", Key::ext(keys::kF5), 5},
      {"\x1b[17~", Key::ext(keys::kF6), 5},
      {"\x1b[18~", Key::ext(keys::kF7), 5},
      {"\x1b[19~", Key::ext(keys::kF8), 5},
      {"\x1b[20~", Key::ext(keys::kF9), 5},
      {"\x1b[21~", Key::ext(keys::kF10), 5},
      {"\x1b[21;2~", Key::ext(keys::kF10), 7},
      // editing keys
      {"\x1b[5~", Key::ext(keys::kPgUp), 4},
      {"\x1b[6~", Key::ext(keys::kPgDn), 4},
      {"\x1b[3~", Key::ext(keys::kDel), 4},
      {"\x1b[2~", Key::ext(keys::kIns), 4},
      {"\x1b[1~", Key::ext(keys::kHome), 4},
      {"\x1b[7~", Key::ext(keys::kHome), 4},
      {"\x1b[4~", Key::ext(keys::kEnd), 4},
      {"\x1b[8~", Key::ext(keys::kEnd), 4},
      {"\x1b[H", Key::ext(keys::kHome), 3},
      {"\x1bOF", Key::ext(keys::kEnd), 3},
      // Alt-letter as ESC + letter and with the meta bit
      {"\x1bx", Key::ext(keys::kAltX), 2},
      {"\x1bX", Key::ext(keys::kAltX), 2},
      {"\x1bp", Key::ext(keys::kAltP), 2},
      {"\xf8", Key::ext(keys::kAltX), 1},
      {"\xf0", Key::ext(keys::kAltP), 1},
      // plain keys
      {"\x7f", Key::ch(keys::kBackspace), 1},
      {"\x08", Key::ch(keys::kBackspace), 1},
      {"\r", Key::ch(keys::kEnter), 1},
      {"\n", Key::ch(keys::kEnter), 1},
      {"\t", Key::ch(keys::kTab), 1},
      {"a", Key::ch('a'), 1},
      {"*", Key::ch('*'), 1},
      {"ab", Key::ch('a'), 1},
      {"\xc3\xa9", Key::ch(130), 2},  // e acute, typed as UTF-8
      {"\x1b", Key::ch(keys::kEsc), 1},
      {"\x1b\x1b", Key::ch(keys::kEsc), 1},
      {"\x1b"
       "1",
       Key::ch(keys::kEsc), 1},
  };
  for (const KeyCase& c : cases) {
    std::string_view bytes(c.bytes);
    // With true, a lone ESC is decided at once as the Esc key instead of being incomplete.
    DecodeResult r = decodeKey(bytes, true);
    EXPECT_EQ(r.status, DecodeResult::kKey) << keyName(c.key);
    EXPECT_EQ(r.key, c.key) << "for " << keyName(c.key) << " got " << keyName(r.key);
    EXPECT_EQ(r.length, c.length) << keyName(c.key);
  }
}

TEST(KeyDecoder, AnUnfinishedSequenceWaitsUnlessNothingMoreCame) {
  // Each of these can still become a longer sequence; 0xc3 is the first byte of a two-byte UTF-8
  // character.
  for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1", "\x1b[21", "\x1bO", "\x1b[[", "\xc3"}) {
    EXPECT_EQ(decodeKey(prefix, false).status, DecodeResult::kIncomplete) << prefix;
  }
  DecodeResult esc = decodeKey("\x1b[", true);
  EXPECT_EQ(esc.key, Key::ch(keys::kEsc));
  EXPECT_EQ(esc.length, 1u) << "after the wait, ESC is a key and '[' comes next";
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // The last number is 2^32 + 15. If it wrapped in 32 bits it would read as 15, the code of F5, so
  // an oversized number must make the sequence unknown.
  for (const char* bytes : {"\x1b[23~", "\x1b[Z", "\x1bOx", "\x1b[[Z", "\x1b[088888888888888888~",
                            "\x1b[4294967311~"}) {
    DecodeResult r = decodeKey(bytes, true);
    EXPECT_EQ(r.status, DecodeResult::kSkip) << bytes + 1;
    // The full length matters: bytes left over would be read next as typed characters.
    EXPECT_EQ(r.length, std::string_view(bytes).size()) << bytes + 1;
  }
  // The explicit length is needed, since a plain literal would end at the NUL and give an empty
  // view.
  EXPECT_EQ(decodeKey(std::string_view("\0", 1), true).status, DecodeResult::kSkip);
  EXPECT_EQ(decodeKey("\xe2\x82\xac", true).status, DecodeResult::kSkip) << "euro sign";
}

TEST(KeyDecoder, SequencesNamedByTheTerminalComeFirst) {
  // vt100's keypad function keys, as its terminfo names them.
  const NamedKeys vt100 = {{"\x1bOP", Key::ext(keys::kF1)},  {"\x1bOt", Key::ext(keys::kF5)},
                           {"\x1bOl", Key::ext(keys::kF8)},  {"\x1bOw", Key::ext(keys::kF9)},
                           {"\x1bOx", Key::ext(keys::kF10)}, {"\x1b[2J~", Key::ext(keys::kIns)},
                           {"\x08", Key::ext(keys::kLeft)}};
  // A named sequence matches as a prefix, so the a after ESC OP is left for the next call. The
  // table also gives 0x08 as Left, yet that byte must stay Backspace.
  const KeyCase cases[] = {
      {"\x1bOw", Key::ext(keys::kF9), 3},
      {"\x1bOx", Key::ext(keys::kF10), 3},
      {"\x1bOt", Key::ext(keys::kF5), 3},
      {"\x1bOl", Key::ext(keys::kF8), 3},
      {"\x1bOPa", Key::ext(keys::kF1), 3},
      {"\x1b[2J~", Key::ext(keys::kIns), 5},
      // what the terminal does not name decodes as before
      {"\x1b[21~", Key::ext(keys::kF10), 5},
      {"\x1bOA", Key::ext(keys::kUp), 3},
      {"\x1bx", Key::ext(keys::kAltX), 2},
      {"\x08", Key::ch(keys::kBackspace), 1},
      {"q", Key::ch('q'), 1},
  };
  for (const KeyCase& c : cases) {
    DecodeResult r = decodeKey(c.bytes, true, vt100);
    EXPECT_EQ(r.status, DecodeResult::kKey) << keyName(c.key);
    EXPECT_EQ(r.key, c.key) << "for " << keyName(c.key) << " got " << keyName(r.key);
    EXPECT_EQ(r.length, c.length) << keyName(c.key);
  }
  // The first four bytes of a five-byte named sequence have to wait for the last one. Once nothing
  // more comes, all four are skipped together and not taken as Ins.
  EXPECT_EQ(decodeKey("\x1b[2J", false, vt100).status, DecodeResult::kIncomplete);
  DecodeResult cut = decodeKey("\x1b[2J", true, vt100);
  EXPECT_EQ(cut.status, DecodeResult::kSkip) << "an unfinished named key is not taken";
  EXPECT_EQ(cut.length, 4u);
  for (const KeyCapability& k : keyCapabilities()) EXPECT_TRUE(k.key.extended) << k.name;
}

}  // namespace
}  // namespace lunaplan

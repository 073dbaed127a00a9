// The key decoder on any bytes the terminal might send: every result uses between one byte and
// all of them (none when more are awaited), a final decode never waits, and decoding a whole
// input key by key always comes to its end.
#include "console/keydecoder.h"
#include "fuzz.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // With no named keys, and with vt100's (whose F10 is a prefix of nothing, whose F1 is also
  // a built-in encoding) and a named key that is the prefix of another.
  const NamedKeys none;
  const NamedKeys vt100 = {{"\x1bOP", Key::ext(keys::kF1)},
                           {"\x1bOw", Key::ext(keys::kF9)},
                           {"\x1bOx", Key::ext(keys::kF10)},
                           {"\x1b[2", Key::ext(keys::kIns)},
                           {"\x1b[2~x", Key::ext(keys::kDel)}};
  for (const NamedKeys* named : {&none, &vt100})
    for (bool final : {false, true}) {
      std::string_view rest = input;
      while (!rest.empty()) {
        DecodeResult r = decodeKey(rest, final, *named);
        if (r.status == DecodeResult::kIncomplete) {
          FUZZ_CHECK(!final);
          FUZZ_CHECK(r.length == 0);
          // Once no more bytes come, the same bytes must decode.
          r = decodeKey(rest, true, *named);
          FUZZ_CHECK(r.status != DecodeResult::kIncomplete);
        }
        FUZZ_CHECK(r.length >= 1 && r.length <= rest.size());
        rest.remove_prefix(r.length);
      }
    }
  return 0;
}

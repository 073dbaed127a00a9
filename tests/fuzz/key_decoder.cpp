// The key decoder on any bytes the terminal might send: every result uses between one byte and
// all of them (none when more are awaited), a final decode never waits, and decoding a whole
// input key by key always comes to its end. The key reader on the same bytes, with the wait
// for the rest of a sequence running out now and then, reads them all.
#include "console/keydecoder.h"
#include "console/keyreader.h"
#include "fuzz.h"

using namespace lunaplan;

namespace {

// The input's bytes; every third wait for the rest of a sequence runs out first.
class FuzzBytes : public ByteSource {
 public:
  explicit FuzzBytes(std::string_view bytes) : bytes_(bytes) {}
  int next(int waitMs) override {
    if (waitMs >= 0 && ++waits_ % 3 == 0) return kNoByte;
    if (at_ == bytes_.size()) return waitMs < 0 ? kRedraw : kNoByte;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  bool waiting() override { return at_ < bytes_.size(); }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  int waits_ = 0;
};

}  // namespace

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
  FuzzBytes source(input);
  KeyReader reader;
  reader.setNamedKeys(vt100);
  // Each read takes at least one byte, or ends with the input (the redraw at its end).
  for (std::size_t reads = 0; reader.read(source); ++reads) FUZZ_CHECK(reads <= input.size());
  FUZZ_CHECK(source.done());
  return 0;
}

/*
 * Gathers bytes in pending_ until they decode to a key, dropping those that mean nothing; when a
 * sequence stalls past the wait, they are decoded again as final.
 */
#include "console/keyreader.h"

#include <cstdlib>

namespace lunaplan {

int escapeWaitMs(const char* escdelay) {
  if (!escdelay || !*escdelay) return kEscapeWaitMs;
  char* end = nullptr;
  long ms = std::strtol(escdelay, &end, 10);
  // Trailing text as in "50ms" is refused, and an overflowing number fails the range test.
  if (*end != '\0' || ms < 0 || ms > 10000) return kEscapeWaitMs;
  return static_cast<int>(ms);
}

std::optional<Key> KeyReader::read(ByteSource& in) {
  for (;;) {
    if (pending_.empty()) {
      int b = in.next(-1);
      if (b == ByteSource::kRedraw) return std::nullopt;
      if (b < 0) continue;
      pending_ += static_cast<char>(b);
    }
    DecodeResult r = decodeKey(pending_, false, named_);
    if (r.status == DecodeResult::kIncomplete) {
      int b = in.next(escapeWaitMs_);
      if (b == ByteSource::kRedraw) return std::nullopt;
      if (b >= 0) {
        pending_ += static_cast<char>(b);
        continue;
      }
      r = decodeKey(pending_, true, named_);
    }
    // At least one byte must go, or the loop would decode the same input forever.
    if (r.length == 0) r.length = 1;
    pending_.erase(0, r.length);
    if (r.status == DecodeResult::kKey) return r.key;
  }
}

}  // namespace lunaplan

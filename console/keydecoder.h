// Turns the bytes a terminal sends into keys. A pure function of the bytes read so far and of
// whether more bytes may still arrive, so that every encoding is tested as a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace lunaplan {

struct DecodeResult {
  enum Status {
    kKey,         // key holds the key; length bytes were used
    kIncomplete,  // the bytes begin a longer sequence: read more, or decode again as final
    kSkip,        // length bytes mean nothing to the program and are dropped
  };
  Status status = kSkip;
  Key key;
  std::size_t length = 0;
};

// Decodes the first key of input (which is not empty). final says that no further byte
// arrived within the short wait for the rest of a sequence: a lone ESC is then the Esc key
// and an unfinished sequence is taken byte by byte.
DecodeResult decodeKey(std::string_view input, bool final);

// A key sequence that the terminal's own description names (terminfo kf1, kcuu1, ...). The
// named sequences are tried before the built-in encodings, so that a terminal whose keys
// follow no common scheme (vt100's keypad F5-F10, ESC O t ... ESC O x) is understood.
struct NamedKey {
  std::string bytes;
  Key key;
};
using NamedKeys = std::vector<NamedKey>;

DecodeResult decodeKey(std::string_view input, bool final, const NamedKeys& named);

// The capability names of the keys the program uses (kf1 ... kf10, the cursor and editing
// keys), with their keys.
struct KeyCapability {
  const char* name;
  Key key;
};
const std::vector<KeyCapability>& keyCapabilities();

}  // namespace lunaplan

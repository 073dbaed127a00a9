// Turns the bytes a terminal sends into keys. A pure function of the bytes read so far and of
// whether more bytes may still arrive, so that every encoding is tested as a table.
#pragma once

#include <cstddef>
#include <string_view>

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

}  // namespace lunaplan

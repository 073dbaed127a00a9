// The field's call lists: one station a line, "CALL,LOCATOR[,...]" ("QX7ABC,JO62KJ,EME,,,,"),
// lines starting with "//" comments. Only the call and the locator are taken; the fields
// after them (modes, notes) are passed over.
#pragma once

#include <string>
#include <string_view>

namespace lunaplan {

struct CallListLine {
  enum class Kind {
    kNothing,  // blank, or a comment
    kStation,  // a call and a valid locator
    kRefused,  // anything else: problem says why
  };
  Kind kind = Kind::kNothing;
  std::string call;     // in capitals, at most 10 letters, digits and '/'
  std::string locator;  // in capitals, 4 or 6 characters
  std::string problem = {};
};

inline constexpr std::size_t kMaxListCall = 10;

// One line of a list, its line end taken off. Blanks and tabs around the fields are passed
// over; letters are taken in capitals. A call is 1 to 10 letters, digits and '/', with a
// letter and a digit among them.
CallListLine parseCallListLine(std::string_view line);

}  // namespace lunaplan

// The two ways a subcommand fails: a wrong command line (exit code 2) or data it cannot read
// or write (exit code 1). Either is reported in one line on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace lunaplan {

struct CommandError : std::runtime_error {
  CommandError(int exitCode, const std::string& message)
      : std::runtime_error(message), code(exitCode) {}
  int code;
};

inline constexpr int kUsageExit = 2;
inline constexpr int kDataExit = 1;

// The text with every control character (a line end, an escape) shown as "?", so that a
// report made from outside input stays one plain line.
inline std::string plainLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

inline CommandError usageError(const std::string& message) {
  return CommandError(kUsageExit, message);
}
inline CommandError dataError(const std::string& message) {
  return CommandError(kDataExit, message);
}

}  // namespace lunaplan

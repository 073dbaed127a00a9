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

inline CommandError usageError(const std::string& message) {
  return CommandError(kUsageExit, message);
}
inline CommandError dataError(const std::string& message) {
  return CommandError(kDataExit, message);
}

}  // namespace lunaplan

/*
 * Turns a call into an exchange file name, refusing what does not fit instead of repairing it,
 * lower-case letters included.
 */
#include "utilities/exchangename.h"

#include "book/schedule.h"

namespace lunaplan {

bool isOwnFileName(const std::string& name) {
  std::string head;
  for (std::size_t i = 0; i < name.size() && i < 5; ++i) head += upcase(name[i]);
  return head == "CHRON" || head == "INDEX" || head == "SCHED";
}

std::optional<std::string> exchangeFileName(const std::string& call) {
  if (call.empty()) return std::nullopt;
  std::string name;
  for (char c : call) {
    if (c == '/') c = '-';
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return std::nullopt;
    name += c;
  }
  // Tested once the slashes are replaced: INDEX/P has become INDEX-P and is refused.
  if (isOwnFileName(name)) return std::nullopt;
  return name + kExchangeSuffix;
}

}  // namespace lunaplan

/*
 * Keeps the words of the first problem and the set of calls that had one, and builds a single line
 * for standard error from the two.
 */
#include "commands/problemsseen.h"

#include "commands/errors.h"

namespace lunaplan {

void ProblemsSeen::note(const std::string& call, const std::string& words) {
  // Empty words return before the insert, so a call without a problem is not counted and can still
  // be noted later.
  if (words.empty() || !seen_->calls.insert(call).second) return;
  if (seen_->first.empty()) seen_->first = words;
}

std::string ProblemsSeen::report(const char* program, const std::string& afterOne,
                                 const std::string& afterMore) const {
  if (seen_->first.empty()) return "";
  std::string line = std::string(program) + ": " + plainLine(seen_->first);
  // The first words are stored only after a call is inserted, so the size is at least 1 here and
  // the subtraction cannot wrap.
  const std::size_t more = seen_->calls.size() - 1;
  if (more > 0) {
    line += " (and " + std::to_string(more) + (more == 1 ? " more station)" : " more stations)");
  }
  return line + (more > 0 ? afterMore : afterOne) + "\n";
}

}  // namespace lunaplan

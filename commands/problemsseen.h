// The stations a listing met a problem with, each counted once, so that standard error says so
// in one line however many schedules they stand in: the first problem in words, and how many
// more stations had one. Copies share what they have seen, so a lookup that notes problems can
// be handed on by value.
#pragma once

#include <memory>
#include <set>
#include <string>

namespace lunaplan {

class ProblemsSeen {
 public:
  // Notes the station with the words of its problem; nothing when the words are empty or the
  // station was noted before.
  void note(const std::string& call, const std::string& words);
  // "PROGRAM: WORDS (and 2 more stations)" followed by afterOne, or by afterMore when there are
  // more, and a line end; nothing when no problem was noted.
  std::string report(const char* program, const std::string& afterOne,
                     const std::string& afterMore) const;

 private:
  struct Seen {
    std::string first;
    std::set<std::string> calls;
  };
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

}  // namespace lunaplan

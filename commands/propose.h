// "propose": the free times for a schedule between two stations that plan/proposals finds, as
// a table or JSON, or the line that adds one of them to the book.
#pragma once

#include <string>
#include <vector>

#include "dates/utctime.h"
#include "plan/proposals.h"

namespace lunaplan {

struct CommandLine;
struct CommandEnv;

// The request the command line asks for, at the minute now.
ProposeRequest proposeRequest(const CommandLine& cl, UtcMinute now);

// The proposals as aligned text, numbered from 1, or as a JSON array.
std::string proposalTable(const ProposeRequest& r, const std::vector<Proposal>& proposals);
std::string proposalJson(const std::vector<Proposal>& proposals);

// The whole subcommand: the listing, or with --add the line added to the book.
std::string proposeCommand(const CommandLine& cl, const CommandEnv& env);

}  // namespace lunaplan

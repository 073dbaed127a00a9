// The command line of the subcommands, read strictly by the option table: every option known
// to its subcommand, every value in range, nothing given twice, nothing left over.
#pragma once

#include <string>
#include <vector>

#include "commands/commandline.h"
#include "commands/optiontable.h"
#include "commands/optionvalues.h"

namespace lunaplan {

// True when the word names a subcommand.
bool isSubcommand(const std::string& word);

// Reads the arguments after the program name, the first being the subcommand; a wrong
// command line throws a usage error naming the problem.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The value of the option args[i], NAME=VALUE or NAME VALUE (i then moves past the value);
// empty for an option that takes none. A usage error when a value is missing or not wanted.
std::string optionValue(const std::vector<std::string>& args, std::size_t& i, bool takesValue);

}  // namespace lunaplan

// The help of each subcommand (PROGRAM SUBCOMMAND --help): what it prints and what each
// column means, its options with their limits, what it refuses, and an example. A subcommand
// adds its help as one entry of the table in help.cpp; its usage lines and its options come
// from the option table (commands/optiontable.h).
#pragma once

#include <string>

namespace lunaplan {

// The help text of the subcommand, with the program's name in it; empty for a word that
// names no subcommand.
std::string subcommandHelp(const std::string& subcommand, const char* program);

}  // namespace lunaplan

// The data of the bash completion, written from the option table when the program is built:
// the subcommands with the calls of EME.PCH each takes and its options, the values of the
// options that take one of a few words, and the options that take a file name.
#pragma once

#include <string>

namespace lunaplan {

// Bash assignments of _lunaplan_subcommands (one line a subcommand: its name, how many calls
// of EME.PCH it takes, its options, an option that takes a value ending in "="),
// _lunaplan_values (an option, then its words) and _lunaplan_file_options.
std::string completionTable();

// The completion script: the template with the line "@COMPLETION_TABLE@" replaced by the
// table.
std::string completionScript(const std::string& scriptTemplate);

}  // namespace lunaplan

// The usage lines and the options of the help, written from the option table so that they
// always name what the command line takes, with the limits it checks. Lines stay within 80
// columns.
#pragma once

#include <string>

#include "commands/optiontable.h"

namespace lunaplan {

// The subcommand's usage, "PROGRAM next [CALL] [--days N] [--tsv | --json]", after lead (the
// first line's start, "Usage: " or blanks), wrapped under its calls; ended by a line end.
std::string usageLines(const SubcommandRow& sub, const std::string& program,
                       const std::string& lead);

// "Options:" and a line or more for each option of the subcommand: its name and value, what
// it does, its limits and its default, in the table's order.
std::string optionsHelp(Subcommand command);

// The subcommands that take the option, "next, windows, moon, forecast, propose".
std::string subcommandsTaking(const std::string& option);

}  // namespace lunaplan

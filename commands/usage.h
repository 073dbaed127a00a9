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

// "  next      the schedules due ...": each subcommand's summary, beside its name.
std::string subcommandSummaries();

// The text laid out in lines within 80 columns; an empty line (two line ends) parts two
// paragraphs, and every line after the first of a paragraph starts with indent blanks.
std::string wrappedText(const std::string& text, std::size_t indent = 0);

// The subcommands that take the option, "next, windows, moon, forecast, propose".
std::string subcommandsTaking(const std::string& option);

}  // namespace lunaplan

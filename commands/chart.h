// "chart": the picture of a pair's period that plan/chart builds, drawn as text on standard
// output or as an SVG image into a file (written like calendar -o) or onto standard output.
#pragma once

#include <string>

namespace lunaplan {

struct CommandLine;
struct CommandEnv;

// The whole subcommand: what goes to standard output (nothing when the SVG went into a file);
// note gets a line for standard error where the chart shows less than was asked for (the
// distance term for want of the sky map).
std::string chartCommand(const CommandLine& cl, const CommandEnv& env, std::string& note);

}  // namespace lunaplan

// The personals display of F3.
#pragma once

#include <string>

#include "book/program.h"

namespace lunaplan {

// Shows the personals of up to two calls when they are not shown, else removes them.
void togglePersonals(Program& p, const std::string& callA, const std::string& callB);

}  // namespace lunaplan

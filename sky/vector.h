// A direction or a position in space: three Cartesian components in the frame and unit its
// user names.
#pragma once

#include <array>

namespace lunaplan::sky {

using Vector3 = std::array<double, 3>;

}  // namespace lunaplan::sky

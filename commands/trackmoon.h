// The precise Moon as the tracking loop asks for it.
#pragma once

#include "tracking/moonview.h"

namespace lunaplan {

tracking::MoonAt preciseMoon();

}  // namespace lunaplan

// The property look-up shared by the control routines and the form routines.
#pragma once

#include <cstdint>

#include "orbeline/host.h"

namespace orbeline::windows {

// The position of a standard property in the control's list (its index for the host's get and
// set operations), or -1 when the list does not hold it or there is no control.
std::int16_t FindStdProperty(HostControl control, std::int16_t identifier) noexcept;

}  // namespace orbeline::windows

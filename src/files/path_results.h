// The String results of the path and drive routines: a text copied into the routine's work area
// from the scratch heap, then made a host string. A text that does not fit the area (with its
// terminator), or an area that cannot be had, gives the empty string.
#pragma once

#include <cstddef>
#include <string_view>

#include "orbeline/host.h"

namespace orbeline::files {

HostString AreaResult(std::string_view text, std::size_t area) noexcept;

}  // namespace orbeline::files

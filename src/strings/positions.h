// What the exported position and character-set routines share between their cores and the host:
// turning a planned result into a host string through one scratch block of its exact length.
#pragma once

#include <cstdint>

#include "orbeline/host.h"
#include "strings/positions_core.h"

namespace orbeline::strings {

// The result that splice describes: the empty string when it is empty, or when its block cannot
// be taken from the scratch heap.
HostString SpliceResult(const Splice& splice) noexcept;

}  // namespace orbeline::strings

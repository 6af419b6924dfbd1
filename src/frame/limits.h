// Limits of the host that cores and adapters alike respect.
#pragma once

#include <cstddef>

namespace orbeline::frame {

// The longest string the host holds, in bytes (its lengths are 16-bit).
inline constexpr std::size_t kMaxHostString = 65535;

}  // namespace orbeline::frame

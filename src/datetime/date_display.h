// Dates of the host's own numbering (whole days, day 0 being 30 December 1899) shown in the
// user's date format. The host does the formatting; this layer only frames the call.
#pragma once

#include <cstdint>

#include "orbeline/host.h"

namespace orbeline::datetime {

// What a zero value shows.
enum class ZeroDate { kFormatted, kEmpty, kBlanks };

// The display text of value under the date picture in force: the host's text, of at most ten
// characters; the empty string when the working buffer cannot be had or the host refuses.
HostString DateDisplay(std::int32_t value, ZeroDate zero) noexcept;

}  // namespace orbeline::datetime

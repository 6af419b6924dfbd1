#include "datetime/date_display.h"

#include <cstring>

#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::datetime {

namespace {

// The working buffer is larger than what the host may fill, so its text always ends in a zero.
constexpr std::size_t kBufferSize = 22;
constexpr std::uint16_t kHostLimit = 11;  // ten characters and the terminator
constexpr char kBlankDate[] = "          ";

}  // namespace

HostString DateDisplay(std::int32_t value, ZeroDate zero) noexcept {
  if (value == 0 && zero == ZeroDate::kEmpty) return frame::EmptyString();
  if (value == 0 && zero == ZeroDate::kBlanks) {
    return frame::NewString(kBlankDate, sizeof kBlankDate - 1);
  }
  frame::ScratchBlock block(kBufferSize);
  if (!block) return frame::EmptyString();
  const frame::FormatText picture = frame::DateFormat();
  if (frame::Host().FormatValue(HOST_TYPE_LONG, &value, picture.text, block.chars(), kHostLimit) !=
      0) {
    return frame::EmptyString();
  }
  return frame::NewString(block.data(), strnlen(block.chars(), kHostLimit));
}

}  // namespace orbeline::datetime

namespace dt = orbeline::datetime;

extern "C" {

HostString CINTODATE(int32_t value) noexcept {
  return dt::DateDisplay(value, dt::ZeroDate::kFormatted);
}

HostString CINTODATENULL(int32_t value) noexcept {
  return dt::DateDisplay(value, dt::ZeroDate::kEmpty);
}

HostString CINTODATEFILL(int32_t value) noexcept {
  return dt::DateDisplay(value, dt::ZeroDate::kBlanks);
}

}  // extern "C"

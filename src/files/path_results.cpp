/*
 * Copies a text into a scratch block and makes the host string from there; an area of 256 bytes
 * takes 255 bytes of text, and 256 give the empty string.
 */
#include "files/path_results.h"

#include <cstdint>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/scratch_heap.h"

namespace orbeline::files {

HostString AreaResult(std::string_view text, std::size_t area) noexcept {
  frame::ScratchBlock block(area);
  if (!block || text.size() >= area) return frame::EmptyString();
  if (!text.empty()) std::memcpy(block.data(), text.data(), text.size());
  return frame::MakeResultString(block.data(), static_cast<std::uint16_t>(text.size()));
}

}  // namespace orbeline::files

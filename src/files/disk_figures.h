// The disk figures of a drive as Longs: from the file system's block counts and block size,
// each clamped to the largest Long instead of wrapping, the total first and the free space kept
// within it, so that the total is always the used space plus the free space.
#pragma once

#include <cstdint>

namespace orbeline::files {

inline constexpr std::int32_t kLargestLong = 2147483647;

struct DiskFigures {
  std::int32_t total;
  std::int32_t used;
  std::int32_t free;
  std::int32_t cluster;
};

DiskFigures ClampDiskFigures(std::uint64_t blocks, std::uint64_t available,
                             std::uint64_t block_size) noexcept;

}  // namespace orbeline::files

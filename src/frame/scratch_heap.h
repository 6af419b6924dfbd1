// The scratch heap: zero-filled working blocks of at most 65,535 bytes, each held by a guard that
// frees it on every path. The bytes a thread may hold at once are a per-thread budget (no limit
// by default) so that tests can make any request fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/limits.h"

namespace orbeline::frame {

// Block sizes are 16-bit, as host string lengths are.
inline constexpr std::size_t kMaxScratchBlock = kMaxHostString;

class ScratchBlock {
 public:
  ScratchBlock() = default;
  // Takes a zero-filled block of size bytes; empty (false) when size is 0 or above 65,535, when
  // the thread's budget would be passed, or when memory is exhausted.
  explicit ScratchBlock(std::size_t size) noexcept;
  ~ScratchBlock();
  ScratchBlock(ScratchBlock&& other) noexcept;
  ScratchBlock& operator=(ScratchBlock&& other) noexcept;
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  explicit operator bool() const noexcept { return data_ != nullptr; }
  std::uint8_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::span<std::uint8_t> bytes() const noexcept { return {data_, size_}; }
  char* chars() const noexcept { return reinterpret_cast<char*>(data_); }

 private:
  void Release() noexcept;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Budget of the calling thread in bytes; negative is unlimited.
void SetScratchBudget(std::int64_t bytes) noexcept;
std::int64_t ScratchBudget() noexcept;
// Blocks and bytes the calling thread holds now.
std::int32_t ScratchBlocksInUse() noexcept;
std::int64_t ScratchBytesInUse() noexcept;

}  // namespace orbeline::frame

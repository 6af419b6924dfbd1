// The scratch heap: zero-filled working blocks of at most 65,535 bytes, each held by a guard that
// frees it on every path. The bytes a thread may hold at once are a per-thread budget (no limit
// by default) so that tests can make any request fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "frame/hot_thread_local.h"
#include "frame/kept_blocks.h"
#include "frame/limits.h"

namespace orbeline::frame {

// Block sizes are 16-bit, as host string lengths are.
inline constexpr std::size_t kMaxScratchBlock = kMaxHostString;

namespace scratch_detail {

// Short blocks are kept for the thread's next calls (a short string routine otherwise spent
// about a third of its time in the allocator); taking and giving back one is inline.
inline constexpr std::size_t kShortBlockSize = 64;

// The calling thread's heap, reached without a guard: constant-initialised and trivially
// destroyed (the kept blocks are freed by a thread_local made when the first one is kept).
struct ThreadScratch {
  std::int64_t budget = -1;  // negative: no limit
  std::int64_t bytes_in_use = 0;
  std::int32_t blocks_in_use = 0;
  bool sweeper_made = false;
  KeptBlocks<kShortBlockSize, 8> short_blocks;
};
ORB_HOT_THREAD_LOCAL extern constinit ThreadScratch t_scratch;
static_assert(sizeof(ThreadScratch) <= 96, "hot per-thread state: see hot_thread_local.h");

// A zero-filled block of size bytes that is not a kept short one; null when memory is exhausted.
std::uint8_t* TakeOther(std::size_t size) noexcept;
// Gives back a block that did not find a place among the kept short ones, or any longer block.
void GiveBackOther(std::uint8_t* block, std::size_t size) noexcept;

}  // namespace scratch_detail

class ScratchBlock {
 public:
  ScratchBlock() = default;
  // Takes a zero-filled block of size bytes; empty (false) when size is 0 or above 65,535, when
  // the thread's budget would be passed, or when memory is exhausted.
  explicit ScratchBlock(std::size_t size) noexcept {
    scratch_detail::ThreadScratch& t = scratch_detail::t_scratch;
    if (size == 0 || size > kMaxScratchBlock) return;
    const auto wanted = static_cast<std::int64_t>(size);
    if (t.budget >= 0 && t.bytes_in_use + wanted > t.budget) return;
    void* kept = size <= scratch_detail::kShortBlockSize ? t.short_blocks.Take() : nullptr;
    if (kept != nullptr) {
      // The whole block at once: a fixed size is zeroed in a few stores, without a call.
      std::memset(kept, 0, scratch_detail::kShortBlockSize);
      data_ = static_cast<std::uint8_t*>(kept);
    } else {
      data_ = scratch_detail::TakeOther(size);
      if (data_ == nullptr) return;
    }
    size_ = size;
    t.bytes_in_use += wanted;
    ++t.blocks_in_use;
  }
  ~ScratchBlock() { Release(); }
  ScratchBlock(ScratchBlock&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  ScratchBlock& operator=(ScratchBlock&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      size_ = other.size_;
      other.data_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  explicit operator bool() const noexcept { return data_ != nullptr; }
  std::uint8_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::span<std::uint8_t> bytes() const noexcept { return {data_, size_}; }
  char* chars() const noexcept { return reinterpret_cast<char*>(data_); }

 private:
  void Release() noexcept {
    if (data_ == nullptr) return;
    scratch_detail::ThreadScratch& t = scratch_detail::t_scratch;
    if (size_ > scratch_detail::kShortBlockSize || !t.sweeper_made || !t.short_blocks.Keep(data_)) {
      scratch_detail::GiveBackOther(data_, size_);
    }
    t.bytes_in_use -= static_cast<std::int64_t>(size_);
    --t.blocks_in_use;
    data_ = nullptr;
    size_ = 0;
  }

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Whether the calling thread's budget leaves room to take bytes more now (memory itself may still
// run out). A routine that takes some of its blocks only when its input needs them asks this for
// all of them first, so that a budget refuses it exactly where taking every block would.
inline bool ScratchRoomFor(std::size_t bytes) noexcept {
  const scratch_detail::ThreadScratch& t = scratch_detail::t_scratch;
  return t.budget < 0 || t.bytes_in_use + static_cast<std::int64_t>(bytes) <= t.budget;
}

// Budget of the calling thread in bytes; negative is unlimited.
void SetScratchBudget(std::int64_t bytes) noexcept;
std::int64_t ScratchBudget() noexcept;
// Blocks and bytes the calling thread holds now.
std::int32_t ScratchBlocksInUse() noexcept;
std::int64_t ScratchBytesInUse() noexcept;

}  // namespace orbeline::frame

#include "frame/scratch_heap.h"

#include <cstdlib>
#include <cstring>

#include "frame/kept_blocks.h"
#include "orbeline/environment.h"

namespace orbeline::frame {
namespace {

thread_local std::int64_t t_budget = -1;  // negative: no limit
thread_local std::int64_t t_bytes_in_use = 0;
thread_local std::int32_t t_blocks_in_use = 0;

// Short blocks are kept for the thread's next calls: a short string routine otherwise spent
// about a third of its time in the allocator, and a routine whose description gives it a
// 256-byte area (numerals, proper names) as much again. A kept block is zero-filled again when
// taken.
constexpr std::size_t kShortBlockSize = 64;
constexpr std::size_t kAreaBlockSize = 256;
thread_local KeptBlocks<kShortBlockSize, 8> t_kept_short;
thread_local KeptBlocks<kAreaBlockSize, 4> t_kept_areas;

std::uint8_t* TakeBlock(std::size_t size) noexcept {
  void* block = nullptr;
  if (size <= kShortBlockSize) {
    block = t_kept_short.TakeOrAllocate();
  } else if (size <= kAreaBlockSize) {
    block = t_kept_areas.TakeOrAllocate();
  } else {
    return static_cast<std::uint8_t*>(std::calloc(1, size));
  }
  if (block != nullptr) std::memset(block, 0, size);
  return static_cast<std::uint8_t*>(block);
}

void GiveBack(std::uint8_t* block, std::size_t size) noexcept {
  if (size <= kShortBlockSize) {
    t_kept_short.GiveBack(block);
  } else if (size <= kAreaBlockSize) {
    t_kept_areas.GiveBack(block);
  } else {
    std::free(block);
  }
}

}  // namespace

ScratchBlock::ScratchBlock(std::size_t size) noexcept {
  if (size == 0 || size > kMaxScratchBlock) return;
  const auto wanted = static_cast<std::int64_t>(size);
  if (t_budget >= 0 && t_bytes_in_use + wanted > t_budget) return;
  data_ = TakeBlock(size);
  if (data_ == nullptr) return;
  size_ = size;
  t_bytes_in_use += wanted;
  ++t_blocks_in_use;
}

ScratchBlock::~ScratchBlock() {
  Release();
}

ScratchBlock::ScratchBlock(ScratchBlock&& other) noexcept : data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

ScratchBlock& ScratchBlock::operator=(ScratchBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

void ScratchBlock::Release() noexcept {
  if (data_ == nullptr) return;
  GiveBack(data_, size_);
  t_bytes_in_use -= static_cast<std::int64_t>(size_);
  --t_blocks_in_use;
  data_ = nullptr;
  size_ = 0;
}

void SetScratchBudget(std::int64_t bytes) noexcept {
  t_budget = bytes;
}
std::int64_t ScratchBudget() noexcept {
  return t_budget;
}
std::int32_t ScratchBlocksInUse() noexcept {
  return t_blocks_in_use;
}
std::int64_t ScratchBytesInUse() noexcept {
  return t_bytes_in_use;
}

}  // namespace orbeline::frame

extern "C" {
void OrbSetScratchBudget(std::int64_t bytes) noexcept {
  orbeline::frame::SetScratchBudget(bytes);
}
std::int32_t OrbScratchBlocksInUse(void) noexcept {
  return orbeline::frame::ScratchBlocksInUse();
}
}

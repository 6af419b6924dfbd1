#include "frame/scratch_heap.h"

#include <cstdlib>
#include <cstring>

#include "frame/kept_blocks.h"
#include "orbeline/environment.h"

namespace orbeline::frame {
namespace scratch_detail {

ORB_HOT_THREAD_LOCAL constinit ThreadScratch t_scratch;

namespace {

// Routines whose description gives them a 256-byte area (numerals, proper names) take one at
// every call: those are kept too.
constexpr std::size_t kAreaBlockSize = 256;

// Frees the thread's kept blocks when it ends; made with the first block given back.
struct Sweeper {
  bool made = false;
  KeptBlocks<kAreaBlockSize, 4> areas;
  ~Sweeper() {
    t_scratch.short_blocks.Close();
    areas.Close();
  }
};
thread_local Sweeper t_sweeper;

}  // namespace

std::uint8_t* TakeOther(std::size_t size) noexcept {
  void* block = nullptr;
  if (size <= kShortBlockSize) {
    block = std::malloc(kShortBlockSize);
  } else if (size <= kAreaBlockSize) {
    block = t_sweeper.areas.TakeOrAllocate();
  } else {
    return static_cast<std::uint8_t*>(std::calloc(1, size));
  }
  if (block != nullptr) std::memset(block, 0, size);
  return static_cast<std::uint8_t*>(block);
}

void GiveBackOther(std::uint8_t* block, std::size_t size) noexcept {
  if (size <= kShortBlockSize) {
    if (!t_scratch.sweeper_made) {
      // The first short block given back on this thread: make the sweeper that frees the kept
      // ones when the thread ends, then keep this one.
      t_sweeper.made = true;  // reaching the sweeper makes it
      t_scratch.sweeper_made = true;
    }
    t_scratch.short_blocks.GiveBack(block);
  } else if (size <= kAreaBlockSize) {
    t_sweeper.areas.GiveBack(block);
  } else {
    std::free(block);
  }
}

}  // namespace scratch_detail

using scratch_detail::t_scratch;

void SetScratchBudget(std::int64_t bytes) noexcept {
  t_scratch.budget = bytes;
}
std::int64_t ScratchBudget() noexcept {
  return t_scratch.budget;
}
std::int32_t ScratchBlocksInUse() noexcept {
  return t_scratch.blocks_in_use;
}
std::int64_t ScratchBytesInUse() noexcept {
  return t_scratch.bytes_in_use;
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
